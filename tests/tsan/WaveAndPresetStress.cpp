// Where the editor, the wave loaders, the audio thread and a host meet: the audio thread plays notes
// and sends program changes and the controllers that switch PAD mode (119), pick a layer's wave (47)
// and wave bank (48) and select a bank (0); the message thread changes programs, banks, wave banks
// and waves, toggles PAD mode, saves and restores the state, pastes section presets and rescans the
// banks; a host thread sets parameters, saves the state and program chunks and reads program names.
// Built and run by scripts/tsan.sh in a data folder of its own; any report of the sanitizer fails
// the run.

#include "processor/CHalvexa.h"
#include "processor/DataFolder.h"
#include "processor/HostParameterTable.h"
#include "processor/PresetManager.h"
#include "patches/StarterContent.h"
#include "waves/WaveBankList.h"
#include "waves/pad/PadGenerator.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <thread>

namespace
{
constexpr int kBlock = 256;
constexpr int kRounds = 60;
// A bound on the whole run, so that a slow machine still finishes in CI's time.
constexpr auto kMaxRunTime = std::chrono::seconds(40);

// A fresh data folder under a new HOME: the processor lays out the starter bank and wave bank in it,
// and the PAD cache starts empty, so the first PAD loads generate their sets.
juce::File useFreshHome()
{
    const auto home = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("halvexa-stress", "");
    home.getChildFile("Documents").createDirectory();
    ::setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv("XDG_CONFIG_HOME", home.getChildFile(".config").getFullPathName().toRawUTF8(), 1);
    return home;
}

void play(CHalvexa& synth, const std::atomic<bool>& stop)
{
    juce::AudioBuffer<float> buffer(synth.getTotalNumOutputChannels(), kBlock);
    std::mt19937 random(3);
    for (int block = 0; !stop.load(); ++block)
    {
        juce::MidiBuffer midi;
        const int note = 48 + block % 24;
        const int channel = 1 + block % 4;
        midi.addEvent(juce::MidiMessage::noteOn(channel, note, uint8_t(100)), 0);
        if (block % 7 == 0)
            midi.addEvent(juce::MidiMessage::controllerEvent(channel, 119, int(random() % 2)), 4);
        if (block % 11 == 0)
            midi.addEvent(juce::MidiMessage::controllerEvent(channel, 47, int(random() % 4)), 8);
        if (block % 13 == 0)
            midi.addEvent(juce::MidiMessage::controllerEvent(channel, 48, int(random() % 3)), 12);
        if (block % 17 == 0)
            midi.addEvent(juce::MidiMessage::controllerEvent(channel, 0, int(random() % 2)), 16);
        if (block % 19 == 0)
            midi.addEvent(juce::MidiMessage::programChange(channel, int(random() % 20)), 20);
        midi.addEvent(juce::MidiMessage::noteOff(channel, note), kBlock / 2);
        synth.processBlock(buffer, midi);
        std::this_thread::yield();
    }
}

void host(CHalvexa& synth, const std::atomic<bool>& stop)
{
    std::mt19937 random(5);
    std::uniform_int_distribution<int> index(0, kNumHostParameters - 1);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    juce::MemoryBlock state, chunk;
    for (int round = 0; !stop.load(); ++round)
    {
        for (int i = 0; i < 50; ++i)
            synth.setParameter(index(random), value(random));
        if (round % 4 == 0)
            synth.getStateInformation(state);
        if (round % 4 == 2)
            synth.getCurrentProgramStateInformation(chunk);
        for (int program = 0; program < kNumPrograms; program += 9)
            (void) synth.getProgramName(program);
        std::this_thread::yield();
    }
}

void pasteSectionPresets(CHalvexa& synth, std::mt19937& random)
{
    auto& manager = synth.getPresetManager();
    auto& target = manager.getTarget();
    for (const auto& preset : manager.getPresets())
        preset->pasteToLayer(target, int(random() % kNumLayers));
    // A section copied from one layer to another, as the section menu does it.
    const auto copy = PresetManager::createPreset(int(random() % 11));
    if (const auto element = copy->createSettingsXml(target, int(random() % kNumLayers)))
    {
        copy->loadFromXml(*element);
        copy->pasteToLayer(target, int(random() % kNumLayers));
    }
}

// The message thread's round: the editor's commands, then the audio thread's requests are served.
void editorRound(CHalvexa& synth, std::mt19937& random)
{
    const int layer = int(random() % kNumLayers);
    switch (random() % 8)
    {
        case 0: synth.setCurrentProgram(int(random() % 20)); break;
        case 1: synth.loadBank(int(random() % 2)); break;
        case 2: synth.selectLayerWaveBank(synth.getCurrentProgramRecord(), layer, int(random() % 3)); break;
        case 3: synth.selectLayerWave(synth.getCurrentProgramRecord(), layer, int(random() % 4)); break;
        case 4:
            synth.toggleLayerPadMode(layer);
            synth.loadProgramWaves();
            break;
        case 5:
        {
            juce::MemoryBlock state;
            synth.getStateInformation(state);
            synth.setStateInformation(state.getData(), int(state.getSize()));
            juce::MemoryBlock chunk;
            synth.getCurrentProgramStateInformation(chunk);
            synth.setCurrentProgramStateInformation(chunk.getData(), int(chunk.getSize()));
            break;
        }
        case 6: pasteSectionPresets(synth, random); break;
        default: synth.rescanBanks(); break;
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
}

int run()
{
    CHalvexa synth(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    synth.prepareToPlay(44100.0, kBlock);
    // A second bank beside the starter bank, for bank changes.
    const auto banks = getUserDataFolder().getChildFile("Banks");
    banks.getChildFile(kStarterBankFileName).copyFileTo(banks.getChildFile("Second.fxb"));
    synth.rescanBanks();
    if (getNumWaveBanks() < 2)
    {
        std::puts("the starter wave bank is missing");
        return 1;
    }

    std::atomic<bool> stop { false };
    std::thread audio(play, std::ref(synth), std::cref(stop));
    std::thread hostThread(host, std::ref(synth), std::cref(stop));
    std::mt19937 random(7);
    const auto start = std::chrono::steady_clock::now();
    int rounds = 0;
    for (; rounds < kRounds && std::chrono::steady_clock::now() - start < kMaxRunTime; ++rounds)
        editorRound(synth, random);
    stop = true;
    audio.join();
    hostThread.join();
    synth.waitForWaveLoads();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    synth.waitForWaveLoads();
    std::printf("wave and preset stress finished: %d rounds\n", rounds);
    return 0;
}
} // namespace

int main()
{
    // With TZ unset the C library frees and copies its zone name on every mktime (the archive
    // reader's file times, on several loader threads) under a lock the sanitizer cannot see; a
    // fixed zone, read once here, keeps that out of the way.
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const auto home = useFreshHome();
    const juce::ScopedJuceInitialiser_GUI juce;
    const int result = run();
    home.deleteRecursively();
    return result;
}
