/*
 * Turns a left-button drag into an absolute wheel position, the pointer's place as a fraction of
 * the knob's width, clamped to 0..1.
 */
#include "controls/HalvexaPitchWheelKnob.h"

HalvexaPitchWheelKnob::HalvexaPitchWheelKnob(HalvexaWidgetOwner* widgetOwner) : HalvexaImageKnob(widgetOwner, "pitch")
{
    setDragVertical(false);
    setDefaultValue(0.5, true);
}

void HalvexaPitchWheelKnob::updateFromMouse(const juce::MouseEvent& e)
{
    // A zero width would divide by zero below, so such events are dropped.
    if (!e.mods.isLeftButtonDown() || getWidth() <= 0)
        return;
    const double position = isDragVertical() ? e.y : e.x;
    // Example: x 30 on a 120-pixel-wide knob gives 0.25; dragging past either edge pins the value
    // at 0 or 1.
    setValue(juce::jlimit(0.0, 1.0, position / getWidth()), true);
}
