/*
 * Picture button that reloads its normal and pressed images at construction and whenever the scale
 * changes.
 */
#include "controls/HalvexaHorizontalButton.h"

HalvexaHorizontalButton::HalvexaHorizontalButton(HalvexaWidgetOwner* widgetOwner) : HalvexaImageButton(widgetOwner)
{
    scaleChanged();
    setVisible(true);
}

void HalvexaHorizontalButton::scaleChanged()
{
    showImages(load("btn_horz_normal"), load("btn_horz_pressed"));
}
