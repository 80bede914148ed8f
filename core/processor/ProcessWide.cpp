#include "core/processor/ProcessWide.h"

#include "core/tables/BuiltInWavetables.h"

ProcessWideData& processWide()
{
    static ProcessWideData data;
    return data;
}

void resetProcessWideForTesting()
{
    processWide() = ProcessWideData {};
}

float* waveTableImage()
{
    static float image[kWaveImageFloats];
    return image;
}

float* noiseTable()
{
    static float table[kNoiseTableSize];
    return table;
}
