#pragma once
// The PAD cache: "Cache/PADCache/<bank>/<wave>/" (or "Cache/PADCacheEco/..." in eco mode) holds a
// wave's rendered zones and the map "ps.sfz" that lists them. A wave is rendered once per mode;
// later loads read the cache, until the user deletes it.

#include "waves/CWaveSet.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// Renders the PAD set of source into folder (which exists), writing its map last; true when the
// map was written.
using PadGenerateFn = std::function<bool(const juce::File& folder, const Wave& source, bool eco)>;

// "Cache/PADCacheEco" or "Cache/PADCache" in the user data folder.
juce::File padCacheRoot(const juce::File& dataFolder, bool eco);

// True for a name that may become one folder of the cache: not empty, not "." or "..", valid UTF-8
// without separators or control characters.
bool isPadCacheLeafName(const juce::String& name);

// The wave's folder inside a bank's cache folder (the cache root's child named after the bank), or
// a default File when either name is not a plain leaf or the folder would lie outside a cache root.
juce::File padWaveFolder(const juce::File& bankCacheFolder, const juce::String& waveName);

// True when the bank's cache folder lies in the eco cache.
bool isEcoPadCache(const juce::File& bankCacheFolder);

// The set a layer plays for a freshly read WAV. Without padMode: just the wave. In PAD mode: the
// zones from the wave's cache folder, rendered by generate first when its map is missing. A set in
// the cache is played as it is, whoever rendered it; only a map that fails to load is rendered
// again, once. The source is released. Failures give an empty set.
std::unique_ptr<CWaveSet> loadPadWaves(std::unique_ptr<Wave> source, const juce::File& bankCacheFolder,
                                       const juce::String& waveName, bool padMode, const PadGenerateFn& generate);

// The same, rendering on the threaded runner (generatePadWaves).
std::unique_ptr<CWaveSet> loadPadWaves(std::unique_ptr<Wave> source, const juce::File& bankCacheFolder,
                                       const juce::String& waveName, bool padMode);
