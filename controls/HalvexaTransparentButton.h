#pragma once
// A click area over a label printed in the background picture: a button that draws nothing.

#include "controls/HalvexaScalableObject.h"

class HalvexaTransparentButton : public juce::Button, public HalvexaScalableObject
{
public:
    explicit HalvexaTransparentButton(HalvexaWidgetOwner* widgetOwner);

    void paintButton(juce::Graphics&, bool, bool) override {}
};
