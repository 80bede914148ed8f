#pragma once
// A fixed-width text in the bitmap font "fixed_font" (95 glyph cells for the characters 32 to 126,
// the last pixel column of each cell blank). Always shows maxLength cells; a button, so that clicks
// on it can open menus.

#include "controls/HalvexaScalableObject.h"

class HalvexaStaticTextComponent : public juce::Button, public HalvexaScalableObject
{
public:
    static constexpr int firstGlyph = 32, numGlyphs = 95;

    HalvexaStaticTextComponent(HalvexaWidgetOwner* widgetOwner, int maximumLength);

    // A different text is stored and its first maxLength characters shown.
    virtual void setText(const juce::String& newText);
    const juce::String& getText() const { return text; }
    const juce::String& getDisplayText() const { return displayText; }
    int getMaxLength() const { return maxLength; }

    // The glyph cell of a character: its place from the space on, the space for any other.
    static int glyphIndex(juce::juce_wchar character);

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    void scaleChanged() override;

private:
    juce::Image image;
    juce::String text, displayText;
    const int maxLength;
};
