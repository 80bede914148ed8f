#pragma once
// The PAD button: dark ("pad_off") until pressed or on, then lit ("pad_on", or "pad_on_eco" in
// eco mode). Hidden until the editor shows its panel section.

#include "controls/HalvexaImageButton.h"

class HalvexaPadButton : public HalvexaImageButton
{
public:
    explicit HalvexaPadButton(HalvexaWidgetOwner* widgetOwner);

    void setEcoMode(bool eco);
    bool isEcoMode() const { return ecoMode; }

    void scaleChanged() override;

private:
    bool ecoMode = false;
    juce::Image onImage, ecoImage, offImage;
};
