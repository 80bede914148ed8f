#pragma once
// Who holds a control of the editor, and which host gestures each touch opened. A touch's release
// ends exactly the gestures its begin opened, whatever the edited layer is by then, and gestures
// still open when this goes away (the editor closed mid-drag) are ended here, so the host never
// keeps a gesture that was begun and not ended.

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class CHalvexa;

namespace halvexa
{
class ControlTouches
{
public:
    explicit ControlTouches(CHalvexa& processor) : synth(processor) {}
    ~ControlTouches();

    // A control was touched: true when no control was held before (the readouts get pinned).
    bool hold(const juce::Component* control);
    // A control was released: true when it was held and no other control is held now (the
    // readouts get unpinned). A release without a touch changes nothing.
    bool release(const juce::Component* control);
    bool isAnyHeld() const { return !held.isEmpty(); }

    // Opens a gesture on each host parameter of indices for this control. An earlier touch of the
    // same control that was never released is ended first.
    void beginGestures(const juce::Component* control, const int* indices, int count);
    // Sends each index begun by this control's touch its current value once more and ends its
    // gesture; nothing when the control has no open touch.
    void endGestures(const juce::Component* control);
    void endAllGestures();
    // The indices that this control's open touch began (empty when none).
    juce::Array<int> openGestures(const juce::Component* control) const;

private:
    struct Touch
    {
        const juce::Component* control = nullptr;  // identity only, never dereferenced
        std::array<int, 4> indices {};
        int count = 0;
    };

    void endTouch(const Touch& touch);

    CHalvexa& synth;
    juce::Array<const juce::Component*> held;
    juce::Array<Touch> touches;

    JUCE_DECLARE_NON_COPYABLE(ControlTouches)
};
} // namespace halvexa
