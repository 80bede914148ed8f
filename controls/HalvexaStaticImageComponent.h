#pragma once
// One fixed picture (a section or key-split overlay) drawn over the whole component. It takes no
// clicks itself, so they reach what lies under it.

#include "controls/HalvexaScalableObject.h"

class HalvexaStaticImageComponent : public juce::Component, public HalvexaScalableObject
{
public:
    HalvexaStaticImageComponent(HalvexaWidgetOwner* widgetOwner, const juce::String& name);

    const juce::String& getImageName() const { return imageName; }

    void paint(juce::Graphics& g) override;
    void scaleChanged() override;

private:
    const juce::String imageName;
    juce::Image image;
};
