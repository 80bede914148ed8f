#pragma once
// Filling the built-in wavetables as a start does, then waiting for the cache write it started, so
// that a test finds the file written.

#include "core/tables/BuiltInWavetables.h"
#include "core/tables/WavetableCacheWriter.h"

// How the image was filled; with generatedWriting the write has ended when this returns, and
// written (when given) says whether it reached the file.
inline WavetableSource fillBuiltInWavetablesAndWait(const juce::File& waveDat, bool* written = nullptr)
{
    bool failed = false;
    const auto source = fillBuiltInWavetablesWritingInBackground(waveDat, [&failed] { failed = true; });
    finishWavetableCacheWrite();
    if (written != nullptr)
        *written = source != WavetableSource::generatedWriting || !failed;
    return source;
}

// As fillBuiltInWavetablesAndWait; false only when the file could neither be read nor written.
inline bool fillBuiltInWavetablesFromOrIntoTheFile(const juce::File& waveDat)
{
    bool written = false;
    fillBuiltInWavetablesAndWait(waveDat, &written);
    return written;
}
