#pragma once
// The base of the picture buttons: a framework image button whose pictures come from the scaled
// image loader. The normal picture also serves the mouse-over state; the down picture shows while
// pressed or toggled on. Pictures are stretched into the button with their proportions kept.

#include "controls/HalvexaScalableObject.h"

class HalvexaImageButton : public juce::ImageButton, public HalvexaScalableObject
{
public:
    explicit HalvexaImageButton(HalvexaWidgetOwner* widgetOwner);

    const juce::Image& getShownNormalImage() const { return shownNormal; }
    const juce::Image& getShownDownImage() const { return shownDown; }

protected:
    void showImages(const juce::Image& normal, const juce::Image& down);
    juce::Image load(const juce::String& name) const { return loadImage(name, getScale(), isHiRes()); }

private:
    juce::Image shownNormal, shownDown;
};
