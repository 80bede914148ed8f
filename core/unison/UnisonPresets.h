#pragma once
// The process-wide unison table read from "Config/Unison.txt".

#include <juce_core/juce_core.h>

// Reads configFolder/"Unison.txt" into the process-wide table, once per process. A missing file
// is first installed from the built-in table; when it still does not open the table stays empty.
void loadUnisonPresets(const juce::File& configFolder);
