#pragma once
// The modulation wheel: an image knob drawn from the "wheel" strip.

#include "controls/HalvexaImageKnob.h"

class HalvexaModWheelKnob : public HalvexaImageKnob
{
public:
    explicit HalvexaModWheelKnob(HalvexaWidgetOwner* widgetOwner);
};
