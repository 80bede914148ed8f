/*
 * Loads the named image at the owner's scale on construction and on each scale change, and
 * stretches it over the whole component when painting.
 */
#include "controls/HalvexaStaticImageComponent.h"

HalvexaStaticImageComponent::HalvexaStaticImageComponent(HalvexaWidgetOwner* widgetOwner, const juce::String& name)
    : HalvexaScalableObject(widgetOwner), imageName(name)
{
    // False for the component itself and true for its children, so only child components can still
    // receive clicks.
    setInterceptsMouseClicks(false, true);
    scaleChanged();
    setVisible(true);
}

void HalvexaStaticImageComponent::paint(juce::Graphics& g)
{
    if (image.isValid())
        g.drawImage(image, getLocalBounds().toFloat());
}

void HalvexaStaticImageComponent::scaleChanged()
{
    image = loadImage(imageName, getScale(), isHiRes());
    // Without alpha the picture covers everything under it.
    setOpaque(image.isValid() && !image.hasAlphaChannel());
    repaint();
}
