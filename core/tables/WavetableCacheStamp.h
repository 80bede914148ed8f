#pragma once
// A small record beside "Cache/Wave.dat" that says which file was last read and found sound, and
// what its content hashed to. While the file is unchanged (same device, inode, size and times)
// its content is known without reading 32 MiB again: when it hashes like the generated tables,
// a start computes them instead of reading.

#include "core/tables/WavetableImage.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

struct WavetableCacheStamp
{
    char magic[8];
    uint64_t device;
    uint64_t inode;
    uint64_t size;
    int64_t modifiedSeconds;
    int64_t modifiedNanoseconds;
    int64_t changedSeconds;
    int64_t changedNanoseconds;
    uint64_t contentHash;
};
static_assert(sizeof(WavetableCacheStamp) == 72);
static_assert(offsetof(WavetableCacheStamp, device) == 8);
static_assert(offsetof(WavetableCacheStamp, contentHash) == 64);

// "Wave.stamp" beside the cache file.
juce::File wavetableStampFile(const juce::File& waveDat);

// The stamp of the file as it is now with the given content hash; nothing when it is not a regular
// file.
std::optional<WavetableCacheStamp> stampOf(const juce::File& waveDat, uint64_t contentHash);

// The stamp written beside waveDat; nothing when it is missing or not exactly a stamp.
std::optional<WavetableCacheStamp> readWavetableStamp(const juce::File& waveDat);

// True when the stamp names the file as it is now (its content hash is not compared).
bool stampNamesFile(const WavetableCacheStamp& stamp, const juce::File& waveDat);

bool writeWavetableStamp(const juce::File& waveDat, const WavetableCacheStamp& stamp);

// A fast 64-bit hash of a whole image, the same as of its file's bytes; not cryptographic, it only
// tells one table content from another.
uint64_t wavetableImageHash(const WavetableImage& image);
uint64_t wavetableImageHash(const float* flatImage);
