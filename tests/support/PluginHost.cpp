/*
 * Finds the VST3 bundle at the HALVEXA_VST3_BUNDLE_PATH path through JUCE's VST3PluginFormat, then
 * instantiates its first type; an empty description becomes an error message instead of an
 * instance.
 */
#include "support/PluginHost.h"

namespace
{
juce::File bundle()
{
    return juce::File(HALVEXA_VST3_BUNDLE_PATH);
}
} // namespace

juce::PluginDescription describeHalvexaVst3()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, bundle().getFullPathName());
    // The first type found; with none, an empty description, whose empty name loadHalvexaVst3
    // tests.
    return found.isEmpty() ? juce::PluginDescription() : *found[0];
}

std::unique_ptr<juce::AudioPluginInstance> loadHalvexaVst3(double sampleRate, int blockSize, juce::String& error)
{
    const auto description = describeHalvexaVst3();
    if (description.name.isEmpty())
    {
        error = "no plug-in found in " + bundle().getFullPathName();
        return nullptr;
    }
    juce::VST3PluginFormat format;
    return format.createInstanceFromDescription(description, sampleRate, blockSize, error);
}
