/*
 * Builds the image table by calling each family's add function in turn, panels first. scaledLength
 * turns a 1.0× length into pixels at step ÷ 10.
 */
#include "controls/RoundHalfEven.h"
#include "tools/artwork/Artwork.h"

namespace artwork
{
int scaledLength(int length, int step) { return roundHalfEven(double(length) * step / 10.0); }

std::vector<ImageEntry> imageTable()
{
    std::vector<ImageEntry> entries;
    addPanelImages(entries);
    addKnobImages(entries);
    addWheelImages(entries);
    addDisplayImages(entries);
    addGateImage(entries);
    addButtonImages(entries);
    return entries;
}
} // namespace artwork
