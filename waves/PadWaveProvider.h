#pragma once
// How a wave loader turns a freshly read WAV into the set a layer plays. In PAD mode the set is
// rendered from the wave (and cached); the renderer installs itself here. Until one is installed
// (and whenever PAD mode is off) the set holds just the wave.
//
// Called on a wave loader's background thread, never with the render lock held. waveName has
// passed isAcceptableWaveName, so it may name a cache folder.

#include "waves/CWaveSet.h"

#include <juce_core/juce_core.h>

#include <memory>

class PadWaveProvider
{
public:
    virtual ~PadWaveProvider() = default;
    virtual std::unique_ptr<CWaveSet> loadPadWaves(std::unique_ptr<Wave> source, const juce::File& cacheFolder,
                                                   const juce::String& waveName, bool padMode) = 0;
};

// The set of just the wave.
std::unique_ptr<CWaveSet> plainWaveSet(std::unique_ptr<Wave> source);

// The provider in use (the plain one until another is installed); setPadWaveProvider(nullptr)
// restores the plain one. The provider must outlive every load that may use it.
PadWaveProvider& padWaveProvider();
void setPadWaveProvider(PadWaveProvider* provider);
