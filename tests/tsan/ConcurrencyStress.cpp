// Host-style concurrency under ThreadSanitizer: an audio thread renders notes block by block while
// the host's threads write parameters, change programs, apply unison records and save and restore
// the state; before that, two processors are built at once on two threads. Built and run by
// scripts/tsan.sh; any report of the sanitizer fails the run.

#include "processor/CHalvexa.h"
#include "processor/HostParameterTable.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>

namespace
{
constexpr int kBlock = 256;

void renderUntil(CHalvexa& synth, const std::atomic<bool>& stop)
{
    juce::AudioBuffer<float> buffer(synth.getTotalNumOutputChannels(), kBlock);
    int block = 0;
    while (!stop.load())
    {
        juce::MidiBuffer midi;
        const int note = 48 + block % 24;
        midi.addEvent(juce::MidiMessage::noteOn(1, note, uint8_t(100)), 0);
        // Controllers store into the same parameter fields as the host's threads: the mod wheel,
        // filter cutoff, LFO 1 rate and the arpeggiator choice.
        for (const int controller : { 1, 74, 19, 24 })
            midi.addEvent(juce::MidiMessage::controllerEvent(1, controller, (block * 7 + controller) % 9), 8);
        midi.addEvent(juce::MidiMessage::noteOff(1, note), kBlock / 2);
        synth.processBlock(buffer, midi);
        ++block;
    }
}

void writeParameters(CHalvexa& synth, uint32_t seed, int rounds)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> index(0, kNumHostParameters - 1);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    for (int i = 0; i < rounds; ++i)
    {
        const int p = index(random);
        // Half through the host parameter, as a host hands values over (it checks them for
        // echoes of values reported before a state restore).
        if (i % 2 == 0)
            synth.setParameter(p, value(random));
        else
            synth.getParameters()[p]->setValue(value(random));
        (void) synth.getParameter(p);
    }
}

// Two processors built at once on two threads, as a host may build them, both set up what every
// processor in the process shares (clipboards, settings, tables), then play.
void buildTwoAtOnce()
{
    std::unique_ptr<CHalvexa> first, second;
    const auto build = [](std::unique_ptr<CHalvexa>& synth) {
        synth = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    };
    std::thread a(build, std::ref(first));
    std::thread b(build, std::ref(second));
    a.join();
    b.join();
    for (auto* synth : { first.get(), second.get() })
    {
        synth->prepareToPlay(44100.0, kBlock);
        juce::AudioBuffer<float> buffer(synth->getTotalNumOutputChannels(), kBlock);
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 0);
        synth->processBlock(buffer, midi);
        synth->releaseResources();
    }
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    buildTwoAtOnce();
    CHalvexa synth(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    synth.prepareToPlay(44100.0, kBlock);

    std::atomic<bool> stop { false };
    std::thread audio(renderUntil, std::ref(synth), std::cref(stop));
    std::thread background(writeParameters, std::ref(synth), 7u, 20000);

    // The host's own thread: parameters, programs, unison records and state round trips.
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round)
    {
        writeParameters(synth, uint32_t(round), 200);
        synth.setCurrentProgram(int(random() % 8));
        synth.applyUnisonConfig(int(random() % 4));
        juce::MemoryBlock state;
        synth.getStateInformation(state);
        synth.setStateInformation(state.getData(), int(state.getSize()));
        juce::MemoryBlock chunk;
        synth.getCurrentProgramStateInformation(chunk);
        synth.setCurrentProgramStateInformation(chunk.getData(), int(chunk.getSize()));
    }
    background.join();
    stop = true;
    audio.join();
    std::puts("concurrency stress finished");
    return 0;
}
