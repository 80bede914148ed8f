#pragma once
// The process-wide unison table read from "Config/Unison.txt".

#include <juce_core/juce_core.h>

// A "Unison.txt" larger than this (64 records need about 16 KB) is not read.
constexpr int64_t kMaxUnisonFileBytes = 1024 * 1024;

// Reads configFolder/"Unison.txt" into the process-wide table, once per process. A missing file
// is first installed from the built-in table; when it still does not open, is not a regular file
// or is larger than kMaxUnisonFileBytes, the table stays empty.
void loadUnisonPresets(const juce::File& configFolder);
