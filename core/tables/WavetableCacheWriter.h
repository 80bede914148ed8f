#pragma once
// Writing "Cache/Wave.dat" after the tables were generated costs a first start tens of
// milliseconds (32 MiB through the page cache, more on a busy disk) that nothing waits for: the
// image is complete and only read from then on, so one background thread writes it while the
// processor goes on being built.

#include "core/tables/WavetableImage.h"
#include "core/util/StdFile.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// The file's bytes of an image: its 4,097 tables in the file's order.
std::vector<ConstBytes> wavetableFilePieces(const WavetableImage& image);

// Starts writing the image (whose tables must stay unchanged until the write is finished) to the
// file through a temporary. onFailure runs on the writing thread when the file could not be
// written. A write still running is finished first.
void startWavetableCacheWrite(const juce::File& waveDat, const WavetableImage& image, std::function<void()> onFailure);

// Waits for the write started last, if it still runs; false when that write failed. Called before
// the image changes again and before the code that runs a write may be unloaded (the plug-in's
// last processor finishes the write as it goes).
bool finishWavetableCacheWrite();

