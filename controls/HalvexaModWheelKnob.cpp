/*
 * An image knob built with the wheel strip instead of the default knob strip.
 */
#include "controls/HalvexaModWheelKnob.h"

HalvexaModWheelKnob::HalvexaModWheelKnob(HalvexaWidgetOwner* widgetOwner) : HalvexaImageKnob(widgetOwner, "wheel") {}
