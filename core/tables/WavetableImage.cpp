/*
 * Supplies the shared zero table, views a flat buffer in the file's layout as an image, and copies
 * an image back into that layout.
 */
#include "core/tables/WavetableImage.h"

#include <cstring>

const float* silentWaveTable()
{
    static const float zeros[kWaveCycle] {};
    return zeros;
}

WavetableImage WavetableImage::ofFlat(const float* flat)
{
    WavetableImage image;
    image.singleCycle = flat;
    for (size_t n = 0; n < image.levels.size(); ++n)
        image.levels[n] = flat + kWaveCycle * (n + 1);
    return image;
}

void copyToFlat(const WavetableImage& image, float* flat)
{
    image.forEachTableInFileOrder([&flat](const float* table) {
        std::memcpy(flat, table, kWaveTableBytes);
        flat += kWaveCycle;
    });
}
