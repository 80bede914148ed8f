#pragma once
// Data that exists once per process and is shared by every processor (and editor) in it.
// Constructors and the editor's menus write the settings and names on the message thread; the
// audio thread only reads them.

#include "core/fx/SoftFilter.h"
#include "core/processor/Settings.h"
#include "core/unison/CUnisonPreset.h"
#include "core/util/LockedString.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

constexpr int kMaxBanks = 256;

struct ProcessWideData
{
    HalvexaSettings settings;

    // ".fxb" file names of "Banks", with extension, sorted; numBanks of them are in use.
    std::array<juce::String, kMaxBanks> bankNames;
    int numBanks = 0;
    // Read by hosts' state calls on any thread while another thread may replace it.
    LockedString currentBankName;
    bool dataFoldersScanned = false;

    bool builtInWavetablesLoaded = false;
    bool unisonTableLoaded = false;
    UnisonTable unisonTable {};

    SoftFilterCoefficients softFilter;

    // Start folders of the program and bank file dialogs (empty until first used).
    juce::File importProgramFolder, exportProgramFolder, exportBankFolder;

    // The editor's clipboards for gate steps and modulation-sequencer values.
    std::array<uint8_t, 32> gateClipboard {};
    std::array<float, 32> modValuesClipboard {};
};

ProcessWideData& processWide();

// The built-in wavetable image (kWaveImageFloats floats, zero until loaded or generated) and the
// oscillators' noise table (kNoiseTableSize floats: eight segments of 256). Both are large and
// survive resetProcessWideForTesting.
constexpr int kNoiseTableSize = 2048;
float* waveTableImage();
float* noiseTable();

// Tests that build processors against different data folders in one process start from scratch.
void resetProcessWideForTesting();
