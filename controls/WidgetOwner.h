#pragma once
// What the editor's widgets need from the window that owns them. The editor implements it; tests
// use small fakes, so every widget can be built and exercised on its own. Everything but the skin
// path has a neutral default, so a fake implements only what its test looks at.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace halvexa
{
class DialogRunner;
}

class HalvexaWidgetOwner
{
public:
    virtual ~HalvexaWidgetOwner() = default;

    // Full path of the selected skin folder; empty for the built-in images.
    virtual juce::String getSkinPath() const = 0;

    // A knob was touched (mouse down, first wheel event) or released. allLayers: 1 when Alt was
    // held at the touch, 0 otherwise, −1 for knobs that edit no layer parameter. Every touch is
    // followed by exactly one release.
    virtual void handleControlTouch(bool /*touched*/, int /*allLayers*/, juce::Component* /*control*/) {}

    // The processor's held-note indicator: −1 while no key is held.
    virtual int getNotesHeld() const { return -1; }
    // The gate sequencer step now playing in the edited layer.
    virtual int getGateStep() const { return 0; }

    // Shows a popup menu without a nested modal loop; done receives the chosen item id, 0 when the
    // menu was dismissed. It may be called at once (tests) or later (the real menu).
    virtual void showPopupMenu(juce::PopupMenu menu, std::function<void(int result)> done)
    {
        menu.showMenuAsync(juce::PopupMenu::Options(), std::move(done));
    }

    // Where the widgets' own dialogs go; null when dialogs cannot be shown.
    virtual halvexa::DialogRunner* getDialogRunner() { return nullptr; }
};
