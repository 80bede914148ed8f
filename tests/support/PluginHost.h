#pragma once
// Loads the built VST3 bundle through JUCE's VST3 hosting, as a host would.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The plug-in instance, or null with the reason in error.
std::unique_ptr<juce::AudioPluginInstance> loadHalvexaVst3(double sampleRate, int blockSize, juce::String& error);

// The description the VST3 format reads from the bundle (empty name when none was found).
juce::PluginDescription describeHalvexaVst3();
