#pragma once
// The process-wide unison table read from "Config/Unison.txt".

#include <juce_core/juce_core.h>

// Reads the table once per process.
void loadUnisonPresets(const juce::File& configFolder);
