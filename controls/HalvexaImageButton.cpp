/*
 * Keeps copies of the pictures it last handed to the framework button, so callers can read back
 * what is shown.
 */
#include "controls/HalvexaImageButton.h"

HalvexaImageButton::HalvexaImageButton(HalvexaWidgetOwner* widgetOwner) : HalvexaScalableObject(widgetOwner)
{
    // Marked non-opaque so the parent is painted behind the pictures.
    setOpaque(false);
}

void HalvexaImageButton::showImages(const juce::Image& normal, const juce::Image& down)
{
    shownNormal = normal;
    shownDown = down;
    setImages(false, true, true, normal, 1.0f, juce::Colours::transparentBlack, normal, 1.0f,
              juce::Colours::transparentBlack, down, 1.0f, juce::Colours::transparentBlack, 0.0f);
    repaint();
}
