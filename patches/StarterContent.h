#pragma once
// The bank and default program a fresh installation starts with, generated here and written into
// the user data folder when missing.

#include "core/bank/ProgramBank.h"

#include <juce_core/juce_core.h>

constexpr const char* kStarterBankFileName = "Halvexa Starter.fxb";

// A bank of initialised programs with a few simple sounds at its start.
void makeStarterBank(CProgramBank& bank);

// "Banks"/"Halvexa Starter.fxb" when "Banks" holds no bank, and "Presets"/"Default.fxp" when it
// is missing. Existing files are never replaced.
void installStarterContent(const juce::File& dataFolder);
