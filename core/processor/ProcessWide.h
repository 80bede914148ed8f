#pragma once
// Data that exists once per process and is shared by every processor (and editor) in it.
// Constructors and the editor's menus write the settings and names on the message thread; the
// audio thread only reads them.

#include "core/processor/Settings.h"
#include "core/unison/CUnisonPreset.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

constexpr int kMaxBanks = 256;

// Coefficients of the soft tone filter, recomputed from the rate by whichever instance changes it last.
struct SoftFilterCoefficients
{
    float p1 = 0, oneMinusP1 = 1, g1 = 1;
    float p2 = 0, oneMinusP2 = 1, g2 = 1;
    float p3 = 0, oneMinusP3 = 1, g3 = 1;
};

struct ProcessWideData
{
    HalvexaSettings settings;

    // ".fxb" file names of "Banks", with extension, sorted; numBanks of them are in use.
    std::array<juce::String, kMaxBanks> bankNames;
    int numBanks = 0;
    juce::String currentBankName;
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

// Tests that build processors against different data folders in one process start from scratch.
void resetProcessWideForTesting();
