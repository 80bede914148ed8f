#pragma once
// The LED toggle that shows a switch: blue when on, dark when off, red on request, or blinking
// (dark and blue in turn) to show an edit mode. It remembers whether Alt was held at the click.

#include "controls/HalvexaScalableObject.h"

class HalvexaLedButton : public juce::ToggleButton, public HalvexaScalableObject, private juce::Timer
{
public:
    static constexpr int blinkIntervalMs = 250;

    explicit HalvexaLedButton(HalvexaWidgetOwner* widgetOwner);
    ~HalvexaLedButton() override;

    // Red overrides on and off; switching it on also turns the toggle state off, silently.
    void setRedState(bool red);
    bool isRedState() const { return redState; }
    // Blinking overrides every other state until stopped; a second start keeps the cycle going.
    void startBlinking();
    void stopBlinking();
    bool isBlinking() const { return isTimerRunning(); }
    // Whether Alt was held at the last mouse press.
    bool wasAltDown() const { return altDown; }

    void mouseDown(const juce::MouseEvent& e) override;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    void scaleChanged() override;
    // Flips the blink phase (every 250 ms while blinking).
    void timerCallback() override;

private:
    bool redState = false;
    bool blinkPhase = false;
    juce::Image blueImage, redImage, offImage;
    bool altDown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HalvexaLedButton)
};
