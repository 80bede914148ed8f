/*
 * Loads the three pad images at the current scale on construction and on each scale change,
 * showing the dark image as off and the lit or eco image as on.
 */
#include "controls/HalvexaPadButton.h"

HalvexaPadButton::HalvexaPadButton(HalvexaWidgetOwner* widgetOwner) : HalvexaImageButton(widgetOwner)
{
    scaleChanged();
    setVisible(false);
}

void HalvexaPadButton::setEcoMode(bool eco)
{
    ecoMode = eco;
    showImages(offImage, ecoMode ? ecoImage : onImage);
}

void HalvexaPadButton::scaleChanged()
{
    onImage = load("pad_on");
    ecoImage = load("pad_on_eco");
    offImage = load("pad_off");
    // Reapplies the stored mode so the freshly loaded images are the ones shown.
    setEcoMode(ecoMode);
}
