/*
 * Draws text with a bitmap font strip. setText stores the text and its shortened display copy,
 * paintButton cuts one glyph cell of the "fixed_font" image per column, and scaleChanged reloads
 * that image at the current scale.
 */
#include "controls/HalvexaStaticTextComponent.h"

HalvexaStaticTextComponent::HalvexaStaticTextComponent(HalvexaWidgetOwner* widgetOwner, int maximumLength)
    : juce::Button({}), HalvexaScalableObject(widgetOwner), maxLength(maximumLength)
{
    scaleChanged();
    setOpaque(false);
    setVisible(true);
}

void HalvexaStaticTextComponent::setText(const juce::String& newText)
{
    if (newText == text)
        return;
    text = newText;
    // A maxLength below 1 means no shortening here and, in paintButton, as many cells as
    // characters.
    displayText = maxLength < 1 ? text : text.substring(0, maxLength);
    repaint();
}

int HalvexaStaticTextComponent::glyphIndex(juce::juce_wchar character)
{
    // Example: 'A' (65) gives cell 33; a tab (9) gives -24, which is out of range, so it gets cell
    // 0, the space.
    const int index = int(character) - firstGlyph;
    return juce::isPositiveAndBelow(index, numGlyphs) ? index : 0;
}

void HalvexaStaticTextComponent::paintButton(juce::Graphics& g, bool, bool)
{
    // Cells past the end of the text are drawn with the space glyph.
    const int cells = maxLength < 1 ? displayText.length() : maxLength;
    if (!image.isValid() || cells < 1)
        return;
    // Example: a 950-pixel-wide strip gives glyph cells 10 pixels wide.
    const int glyphWidth = image.getWidth() / numGlyphs;
    const int glyphHeight = image.getHeight();
    const int columnWidth = getWidth() / cells;
    for (int i = 0; i < cells; ++i)
    {
        const int glyph = i < displayText.length() ? glyphIndex(displayText[i]) : 0;
        // The -1 widths leave out the last pixel column of both the source cell and the target
        // column.
        g.drawImage(image, i * columnWidth, 0, columnWidth - 1, getHeight(), glyph * glyphWidth, 0, glyphWidth - 1,
                    glyphHeight);
    }
}

void HalvexaStaticTextComponent::scaleChanged()
{
    image = loadImage("fixed_font", getScale(), isHiRes());
    repaint();
}
