#pragma once
// The readout: a 29-character text that shows itself when set and hides itself 850 ms later,
// unless pinned (the editor pins it while a control is held). Listeners hear when it shows or hides.

#include "controls/HalvexaStaticTextComponent.h"

class HalvexaVolatileTextComponent : public HalvexaStaticTextComponent, private juce::Timer
{
public:
    static constexpr int displayPeriodMs = 850;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void volatileTextVisibilityChanged(HalvexaVolatileTextComponent* text, bool visible) = 0;
    };

    explicit HalvexaVolatileTextComponent(HalvexaWidgetOwner* widgetOwner);
    ~HalvexaVolatileTextComponent() override;

    void addListener(Listener* listener) { listeners.addIfNotAlreadyThere(listener); }
    void removeListener(Listener* listener) { listeners.removeAllInstancesOf(listener); }

    // Shows the text and (re)starts the hide timer unless pinned; also for an unchanged text.
    void setText(const juce::String& newText) override;
    void setPinned(bool shouldPin);
    bool isPinned() const { return pinned; }
    bool isHideTimerRunning() const { return isTimerRunning(); }
    int getHideDelay() const { return getTimerInterval(); }

    void visibilityChanged() override;
    // Hides the readout.
    void timerCallback() override;

private:
    bool pinned = false;
    int period = displayPeriodMs;
    juce::Array<Listener*> listeners;
};
