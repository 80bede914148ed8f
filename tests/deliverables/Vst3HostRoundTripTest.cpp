// What hosts and validators do with the built VST3: every automatable parameter set to a random
// value, the state saved, other values set, the state restored, and every value required back;
// also after a burst of concurrent parameter changes from an audio and a background thread.

#include "core/processor/HostParameterTable.h"
#include "support/PluginHost.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace
{
// A random value this parameter stores unchanged: a step of a discrete byte, the host value of
// any depth from -1 to 1 (the host sees depths on its 0..1 scale), any float otherwise.
float randomStoredValue(int index, std::mt19937& random)
{
    const auto& p = kHostParameters[size_t(index)];
    if (p.slot == HostSlot::Byte)
        return float(std::uniform_int_distribution<int>(0, int(p.byteScale))(random)) / p.byteScale;
    if (p.slot == HostSlot::PairDepth)
        return hostValueFromStored(p.slot, std::uniform_real_distribution<float>(-1.0f, 1.0f)(random));
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
}

std::vector<juce::AudioProcessorParameter*> automatableParameters(juce::AudioPluginInstance& plugin)
{
    std::vector<juce::AudioProcessorParameter*> found;
    const auto& all = plugin.getParameters();
    for (int i = 0; i < kNumHostParameters && i < all.size(); ++i)
        if (all[i]->isAutomatable())
            found.push_back(all[i]);
    return found;
}

// Two threads set every parameter to random values concurrently, one of them rendering blocks
// between its rounds as an audio thread does.
void concurrentBurst(juce::AudioPluginInstance& plugin, const std::vector<juce::AudioProcessorParameter*>& params,
                     uint32_t seed)
{
    std::atomic<int> ready { 0 };
    const auto setter = [&](uint32_t threadSeed, bool renders) {
        std::mt19937 random(threadSeed);
        juce::AudioBuffer<float> buffer(plugin.getTotalNumOutputChannels(), 256);
        ++ready;
        while (ready < 2) {}
        for (int round = 0; round < 4; ++round)
        {
            for (auto* p : params)
                p->setValue(randomStoredValue(p->getParameterIndex(), random));
            if (renders)
            {
                juce::MidiBuffer midi;
                midi.addEvent(juce::MidiMessage::noteOn(1, 60 + round, uint8_t(90)), 0);
                plugin.processBlock(buffer, midi);
            }
        }
    };
    std::thread audio(setter, seed * 2 + 1, true);
    std::thread background(setter, seed * 2 + 2, false);
    audio.join();
    background.join();
}

void renderBlock(juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> buffer(plugin.getTotalNumOutputChannels(), 256);
    juce::MidiBuffer midi;
    plugin.processBlock(buffer, midi);
}

// What a running host does between two of its calls: JUCE's host hands values set off the message
// thread to the plug-in's controller from its message thread (a state save flushes them at once),
// and values set anywhere to the processor with the next block.
void letTheHostDeliver(juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock flushed;
    plugin.getStateInformation(flushed);
    renderBlock(plugin);
}

void stateRoundTrip(uint32_t seed, bool afterConcurrentBurst)
{
    ScopedTestHome home;
    juce::String error;
    auto plugin = loadHalvexaVst3(44100.0, 256, error);
    ASSERT_NE(plugin, nullptr) << error;
    plugin->prepareToPlay(44100.0, 256);
    const auto params = automatableParameters(*plugin);
    ASSERT_EQ(params.size(), size_t(kNumHostParameters - 22));

    if (afterConcurrentBurst)
        concurrentBurst(*plugin, params, seed);
    letTheHostDeliver(*plugin);

    std::mt19937 random(seed);
    std::vector<float> expected;
    for (auto* p : params)
    {
        expected.push_back(randomStoredValue(p->getParameterIndex(), random));
        p->setValue(expected.back());
    }
    renderBlock(*plugin);
    juce::MemoryBlock state;
    plugin->getStateInformation(state);

    for (auto* p : params)
        p->setValue(randomStoredValue(p->getParameterIndex(), random));
    plugin->setStateInformation(state.getData(), int(state.getSize()));

    // As the host sees it, and as the plug-in renders it after the next block.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (size_t i = 0; i < params.size(); ++i)
            EXPECT_EQ(params[i]->getValue(), expected[i])
                << params[i]->getName(64) << ", seed " << seed << ", pass " << pass;
        renderBlock(*plugin);
    }
    plugin->releaseResources();
}
} // namespace

TEST(Vst3HostRoundTrip, EveryAutomatableValueComesBack)
{
    for (uint32_t seed : { 1u, 7u, 42u, 1234u })
        stateRoundTrip(seed, false);
}

TEST(Vst3HostRoundTrip, EveryAutomatableValueComesBackAfterConcurrentChanges)
{
    for (uint32_t seed : { 3u, 11u, 99u, 2027u })
        stateRoundTrip(seed, true);
}
