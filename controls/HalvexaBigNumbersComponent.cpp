/*
 * Draws the number one digit per column from a ten-cell strip. Digit d comes from cell d, a tenth
 * of the image width, and each column is the component width divided by the digit count.
 */
#include "controls/HalvexaBigNumbersComponent.h"

namespace
{
constexpr int digitCells = 10;
constexpr int maxDigits = 9; // nines that still fit an int
} // namespace

// Clamping digits to 1..9 keeps the all-nines maximum, 999,999,999, within int.
HalvexaBigNumbersComponent::HalvexaBigNumbersComponent(HalvexaWidgetOwner* widgetOwner, int numDigits)
    : juce::Button({}), HalvexaScalableObject(widgetOwner), digits(juce::jlimit(1, maxDigits, numDigits))
{
    scaleChanged();
    setOpaque(false);
    setVisible(true);
}

void HalvexaBigNumbersComponent::setNumber(int newNumber)
{
    if (newNumber == number)
        return;
    number = newNumber;
    repaint();
}

juce::String HalvexaBigNumbersComponent::getDisplayedText() const
{
    // Three digits give 999, so 1234 shows as 999 and −5 as 000.
    int maxValue = 0;
    for (int i = 0; i < digits; ++i)
        maxValue = maxValue * 10 + 9;
    return juce::String(juce::jlimit(0, maxValue, number)).paddedLeft('0', digits);
}

void HalvexaBigNumbersComponent::paintButton(juce::Graphics& g, bool, bool)
{
    if (!image.isValid())
        return;
    const int cellWidth = image.getWidth() / digitCells;
    const int columnWidth = getWidth() / digits;
    const auto shown = getDisplayedText();
    for (int i = 0; i < digits; ++i)
    {
        // Clamping and padding make the text exactly digits long, all 0 to 9.
        const int digit = shown[i] - '0';
        g.drawImage(image, i * columnWidth, 0, columnWidth, getHeight(), digit * cellWidth, 0, cellWidth,
                    image.getHeight());
    }
}

void HalvexaBigNumbersComponent::scaleChanged()
{
    image = loadImage("display_numbers", getScale(), isHiRes());
    repaint();
}
