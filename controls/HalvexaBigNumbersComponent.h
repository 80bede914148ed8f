#pragma once
// A number in big digits cut from "display_numbers" (ten cells, 0 to 9), shown with a fixed count
// of digits. A button, so that clicks on it can open menus.

#include "controls/HalvexaScalableObject.h"

class HalvexaBigNumbersComponent : public juce::Button, public HalvexaScalableObject
{
public:
    HalvexaBigNumbersComponent(HalvexaWidgetOwner* widgetOwner, int numDigits);

    void setNumber(int newNumber);
    int getNumber() const { return number; }
    int getDigits() const { return digits; }
    // The text shown: the number clamped to what the digits can show, padded with zeros.
    juce::String getDisplayedText() const;

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    void scaleChanged() override;

private:
    juce::Image image;
    int number = 0;
    const int digits;
};
