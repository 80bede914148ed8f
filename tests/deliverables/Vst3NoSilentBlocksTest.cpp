// No work of another thread makes a block of the built VST3 silent: a note is held while the
// host's other thread saves the state over and over, while MIDI selects banks and programs every
// few blocks (each program plays waves of its own, so loads are swapped in all the time), and
// while both happen at once. Every block of the held note must carry sound.

#include "core/bank/ProgramBankOps.h"
#include "core/util/FixedName.h"
#include "patches/ProgramFiles.h"
#include "patches/StarterContent.h"
#include "support/LetterBanks.h"
#include "support/PluginHost.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 800;           // 8.5 s of audio
constexpr int kMidiEveryBlocks = 5;    // about every 50 ms at this rate
constexpr int kWaveOrgan = 8;          // starter programs that play waves
constexpr int kWaveChoir = 9;
constexpr int kWaveVowel = 11;

// Banks "A" and "B" in which every program sustains a held note on layer A (Init's oscillators)
// while layer B plays the wave of a starter program, a different one from program to program, so
// that every program change loads waves.
void writeSustainingBanks(const juce::File& data)
{
    auto starter = std::make_unique<CProgramBank>();
    makeStarterBank(*starter);
    writeLetterBanks(data, [&starter](CProgram& program, int p) {
        static constexpr int kWaves[] = { kWaveOrgan, kWaveChoir, kWaveVowel };
        auto& layerB = program.layers[1];
        layerB = starter->programs[kWaves[p % 3]].layers[0];
        layerB.Layer_Active = 1;
    });
}

// Plays the held note for kBlocks blocks on an audio thread of its own; returns how many blocks
// after the first came out all zeros. With midi set, a bank select and a program change come every
// kMidiEveryBlocks blocks; with saves set, another thread saves the state over and over meanwhile.
// JUCE's hosting asks the message thread for each save, so this thread serves it until the audio
// thread is done.
int silentBlocksWhile(juce::AudioPluginInstance& plugin, bool midi, bool saves)
{
    std::atomic<bool> done { false };
    std::atomic<int> savesMade { 0 };
    std::atomic<int> silent { 0 };
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(plugin.getTotalNumOutputChannels(), kBlock);
        int savesSeen = 0;
        for (int block = 0; block < kBlocks; ++block)
        {
            // Paced by the saves: each block starts once another save has been made, so that the
            // saves fall between and into the blocks all the way through.
            while (saves && savesMade.load() == savesSeen)
                std::this_thread::yield();
            savesSeen = savesMade.load();
            juce::MidiBuffer events;
            if (block == 0)
                events.addEvent(juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 0);
            if (midi && block > 0 && block % kMidiEveryBlocks == 0)
            {
                const int change = block / kMidiEveryBlocks;
                events.addEvent(juce::MidiMessage::controllerEvent(1, 0, change % 2), 10);
                events.addEvent(juce::MidiMessage::programChange(1, (change * 7) % 16), 11);
            }
            buffer.clear();
            plugin.processBlock(buffer, events);
            if (block > 0 && buffer.getMagnitude(0, 0, kBlock) == 0.0f && buffer.getMagnitude(1, 0, kBlock) == 0.0f)
                silent.fetch_add(1);
        }
        juce::MidiBuffer off;
        off.addEvent(juce::MidiMessage::allSoundOff(1), 0);
        plugin.processBlock(buffer, off);
        done = true;
    });
    std::thread saver;
    if (saves)
        saver = std::thread([&] {
            juce::MemoryBlock state;
            while (!done.load())
            {
                plugin.getStateInformation(state);
                savesMade.fetch_add(1);
            }
        });
    while (!done.load())
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    audio.join();
    if (saver.joinable())
        saver.join();
    if (saves)
    {
        EXPECT_GE(savesMade.load(), kBlocks) << "the state was saved while the note played";
    }
    return silent.load();
}
} // namespace

TEST(Vst3NoSilentBlocks, StateSavesAndMidiBankAndProgramChangesNeverSilenceABlock)
{
    ScopedTestHome home;
    writeSustainingBanks(home.dataFolder());
    juce::String error;
    auto plugin = loadHalvexaVst3(kRate, kBlock, error);
    ASSERT_NE(plugin, nullptr) << error;
    plugin->prepareToPlay(kRate, kBlock);

    struct Case { const char* what; bool midi, saves; };
    const Case cases[] = {
        { "state saves", false, true },
        { "MIDI bank selects and program changes", true, false },
        { "both at once", true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(silentBlocksWhile(*plugin, c.midi, c.saves), 0);
    }
    plugin->releaseResources();
}
