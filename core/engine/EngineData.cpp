#include "core/engine/EngineData.h"

#include "core/tables/BuiltInWavetables.h"

EngineData& engineData()
{
    // Never destroyed: loader and PAD threads may still read it while the process exits.
    static auto& data = *new EngineData;
    return data;
}

void resetEngineDataForTesting()
{
    engineData() = EngineData {};
}

float* noiseTable()
{
    static float table[kNoiseTableSize];
    return table;
}

VoiceEngineView currentVoiceEngine()
{
    const EngineData& data = engineData();
    return { &builtInWavetables(), noiseTable(), &data.softFilter, data.settings.hqDistortion != 0 };
}
