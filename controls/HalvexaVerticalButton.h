#pragma once
// The vertical push button ("btn_vert_normal", pressed "btn_vert_pressed").

#include "controls/HalvexaImageButton.h"

class HalvexaVerticalButton : public HalvexaImageButton
{
public:
    explicit HalvexaVerticalButton(HalvexaWidgetOwner* widgetOwner);
    void scaleChanged() override;
};
