#pragma once
// Engine data that exists once per process and is shared by every processor in it: the settings
// bytes, the oscillators' noise table, the soft filter's coefficients, the unison table, and the
// wave subsystem's shared state. It sits below the voices and effects, so
// they read it without knowing the processor.
//
// Threads: processor constructors, prepareToPlay and the settings menu write it on the message
// thread; the audio thread only reads it (a voice block takes what it needs through its inputs).

#include "core/engine/Settings.h"
#include "core/fx/SoftFilter.h"
#include "core/tables/WavetableImage.h"
#include "core/unison/CUnisonPreset.h"

#include <juce_core/juce_core.h>

#include <memory>

// The wave subsystem's process-wide state: the wave banks found in the data folder, and the PAD
// render requests waiting for the background renderer.
//
// The bank list is shared by every processor and read from several threads while the bank menu,
// an install or another instance rescans: a scan builds a new list and replaces the pointer
// (waves/WaveBankList.cpp guards the exchange); readers keep the list they took.
struct WaveBankNames
{
    std::shared_ptr<const juce::StringArray> names;  // "---" first; null before the first scan
    juce::String dataFolder;                         // where "Waves" lies (set by the wave loaders)
};

struct PadRenderQueue
{
    int pending = 0;           // requests waiting; the renderer takes them in order
};

struct EngineData
{
    HalvexaSettings settings;

    bool builtInWavetablesLoaded = false;
    bool unisonTableLoaded = false;
    UnisonTable unisonTable {};

    SoftFilterCoefficients softFilter;

    WaveBankNames waveBanks;
    PadRenderQueue padQueue;
};

EngineData& engineData();

// Back to the defaults (the wavetable image and noise table stay as they are).
void resetEngineDataForTesting();

// The oscillators' noise table (kNoiseTableSize floats: eight segments of 256); it survives
// resetEngineDataForTesting, as the built-in wavetables do.
constexpr int kNoiseTableSize = 2048;
float* noiseTable();

// What a voice block reads of the engine data, taken once per block.
struct VoiceEngineView
{
    const WavetableImage* waveImage;
    const float* noise;
    const SoftFilterCoefficients* softFilter;
    bool highQualityShaper;
};
VoiceEngineView currentVoiceEngine();
