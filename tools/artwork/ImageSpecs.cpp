/*
 * Gathers every family's image specs into one list, panels first. scaledLength scales a 1.0×
 * length by step ÷ 10, rounding half to even.
 */
#include "controls/RoundHalfEven.h"
#include "tools/artwork/Artwork.h"

namespace artwork
{
int scaledLength(int length, int step) { return roundHalfEven(double(length) * step / 10.0); }

std::vector<ImageSpec> imageSpecs()
{
    std::vector<ImageSpec> specs;
    addPanelImages(specs);
    addKnobImages(specs);
    addWheelImages(specs);
    addDisplayImages(specs);
    addGateImage(specs);
    addButtonImages(specs);
    return specs;
}
} // namespace artwork
