/*
 * Sets up a visible, non-opaque button that needs no images, so a scale change has nothing to
 * reload.
 */
#include "controls/HalvexaTransparentButton.h"

HalvexaTransparentButton::HalvexaTransparentButton(HalvexaWidgetOwner* widgetOwner)
    : juce::Button({}), HalvexaScalableObject(widgetOwner)
{
    setOpaque(false);
    setVisible(true);
}
