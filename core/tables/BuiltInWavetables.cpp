#include "core/tables/BuiltInWavetables.h"

bool loadBuiltInWavetables(const juce::File& waveDat)
{
    return waveDat.getSize() == kWaveDatSize;
}
