#pragma once
// A temporary HOME for benchmarks that build processors, so the real data folder stays untouched.

#include "core/tables/WavetableCacheWriter.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

struct TemporaryHome
{
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("halvexa-bench-home", "", false);
    juce::String oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    TemporaryHome()
    {
        folder.createDirectory();
        ::setenv("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~TemporaryHome()
    {
        finishWavetableCacheWrite();  // a cache write may outlive the processor that started it
        ::setenv("HOME", oldHome.toRawUTF8(), 1);
        folder.deleteRecursively();
    }
};
