#pragma once
// The pitch-bend wheel: dragged sideways to an absolute position, centred by default and springing
// back to the centre when released.

#include "controls/HalvexaImageKnob.h"

class HalvexaPitchWheelKnob : public HalvexaImageKnob
{
public:
    explicit HalvexaPitchWheelKnob(HalvexaWidgetOwner* widgetOwner);

protected:
    void updateFromMouse(const juce::MouseEvent& e) override;
};
