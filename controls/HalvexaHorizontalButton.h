#pragma once
// The horizontal push button ("btn_horz_normal", pressed "btn_horz_pressed").

#include "controls/HalvexaImageButton.h"

class HalvexaHorizontalButton : public HalvexaImageButton
{
public:
    explicit HalvexaHorizontalButton(HalvexaWidgetOwner* widgetOwner);
    void scaleChanged() override;
};
