#pragma once
// Data that exists once per process and is shared by every processor (and editor) in it: the
// processor's own part (bank list, dialog folders, clipboards) beside views of the engine data
// (core/engine/EngineData.h), so both are reached through one name.
// Constructors and the editor's menus write the settings and names on the message thread; the
// audio thread only reads them.

#include "core/bank/ProgramBank.h"
#include "core/engine/EngineData.h"
#include "core/util/LockedString.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <mutex>

constexpr int kMaxBanks = 256;

// What only the processor and the editor use.
struct ProcessorWideData
{
    // ".fxb" file names of "Banks", with extension, sorted; numBanks of them are in use.
    std::array<juce::String, kMaxBanks> bankNames;
    int numBanks = 0;
    // Read by hosts' state calls on any thread while another thread may replace it.
    LockedString currentBankName;
    bool dataFoldersScanned = false;

    // Start folders of the program and bank file dialogs (empty until first used).
    juce::File importProgramFolder, exportProgramFolder, exportBankFolder;
    juce::File exportSysExProgramFolder, exportSysExBankFolder;

    // The editor's clipboards for gate steps and modulation-sequencer values.
    std::array<uint8_t, 32> gateClipboard {};
    std::array<float, 32> modValuesClipboard {};
    // The main menu's clipboards: a whole layer (key range included), a whole program (name
    // included) and a layer's delay bytes (Dly_Level through Delay_Sync). The flags enable pasting.
    CLayer layerClipboard {};
    bool layerClipboardValid = false;
    CProgram programClipboard {};
    bool programClipboardValid = false;
    std::array<uint8_t, 42> delayClipboard {};
};

struct ProcessWideData : ProcessorWideData
{
    // The engine's share, kept in core/engine.
    HalvexaSettings& settings = engineData().settings;
    bool& builtInWavetablesLoaded = engineData().builtInWavetablesLoaded;
    bool& unisonTableLoaded = engineData().unisonTableLoaded;
    UnisonTable& unisonTable = engineData().unisonTable;
    SoftFilterCoefficients& softFilter = engineData().softFilter;
};

ProcessWideData& processWide();

// Held by a processor's construction while it sets up the shared data and default files.
std::mutex& processWideSetUpMutex();

// Tests that build processors against different data folders in one process start from scratch.
void resetProcessWideForTesting();

// The processors alive in the process. A host may unload the plug-in as soon as its last processor
// is gone, so that one finishes the work its code still runs in the background (the wavetable
// cache write).
void processorCreated();
// Counts the processor out; true when it was the last one alive.
bool processorDestroyedWasLast();
