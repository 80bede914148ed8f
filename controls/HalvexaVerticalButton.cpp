/*
 * Loads the normal and pressed images at the current scale on construction and on each scale
 * change, then shows the button.
 */
#include "controls/HalvexaVerticalButton.h"

HalvexaVerticalButton::HalvexaVerticalButton(HalvexaWidgetOwner* widgetOwner) : HalvexaImageButton(widgetOwner)
{
    scaleChanged();
    setVisible(true);
}

void HalvexaVerticalButton::scaleChanged()
{
    showImages(load("btn_vert_normal"), load("btn_vert_pressed"));
}
