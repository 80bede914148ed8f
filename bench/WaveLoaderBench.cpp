// Wave loaders: time from a MIDI program change to the new set playing (the audio thread's request
// as the message thread hands it on, then the layer's loader thread), for a single-cycle wave from
// the generated ZIP bank and for a whole SoundFont instrument; and the worst audio block while a
// load runs in the background, against the same blocks with no load.

#include "BenchHome.h"
#include "processor/CHalvexa.h"
#include "core/util/FixedName.h"
#include "waves/HalvexaWaveBank.h"
#include "waves/WaveBankReader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace
{
const juce::File gmSoundFont("/usr/share/sounds/sf2/TimGM6mb.sf2");

struct LoaderRig
{
    TemporaryHome home;
    std::unique_ptr<CHalvexa> processor;
    juce::AudioBuffer<float> buffer { 10, 256 };
    juce::String firstInstrument;

    LoaderRig()
    {
        const auto waves = home.folder.getChildFile("Documents/Quorvane/Halvexa Pro/Waves");
        waves.createDirectory();
        if (gmSoundFont.existsAsFile())
            gmSoundFont.copyFileTo(waves.getChildFile("GM.sf2"));
        processor = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_Standalone,
                                               juce::PluginHostType::UnknownHost);
        processor->prepareToPlay(44100.0, 256);
        auto& programs = processor->getBank().programs;
        for (int p : { 0, 1 })
            writeFixedName(programs[p].layers[0].wave_bank_name, p == 0 ? kHalvexaWaveBankName : "GM");
        writeFixedName(programs[0].layers[0].wave_name, "Saw");
        const auto instruments = listSoundFontBank(gmSoundFont);
        firstInstrument = instruments.empty() ? juce::String() : instruments.front().name;
        writeFixedName(programs[1].layers[0].wave_name, firstInstrument.toRawUTF8());
        for (auto& l : programs[2].layers)
            l = programs[1].layers[0];
    }

    void block(const juce::MidiBuffer& midi)
    {
        juce::MidiBuffer copy = midi;
        processor->processBlock(buffer, copy);
    }
};

// One processor for the whole run: the data folder is scanned once per process.
LoaderRig& sharedRig()
{
    static LoaderRig rig;
    return rig;
}

void programChangeToPlaying(benchmark::State& state, int program)
{
    auto& rig = sharedRig();
    if (program == 1 && !gmSoundFont.existsAsFile())
    {
        state.SkipWithError("TimGM6mb.sf2 is not installed");
        return;
    }
    juce::MidiBuffer change;
    for (auto _ : state)
    {
        state.PauseTiming();
        rig.processor->getWaveLoader(0).setWaveSet(nullptr, rig.processor->getRenderLock());
        change.clear();
        change.addEvent(juce::MidiMessage::programChange(1, program == 0 ? 3 : 4), 0);
        rig.block(change);  // away, then back: every round is a real change
        change.clear();
        change.addEvent(juce::MidiMessage::programChange(1, program), 0);
        state.ResumeTiming();
        rig.block(change);
        rig.processor->requestProgramWaves();  // what the message thread does with the request
        rig.processor->waitForWaveLoads();
        if (rig.processor->getWaveLoader(0).getWaveSet() == nullptr)
        {
            const auto& l = rig.processor->getWaveLoader(0);
            static std::string why;
            why = ("nothing loaded: bank '" + l.getBankName() + "', " + juce::String(l.getNumWaves()) + " waves, at "
                   + juce::String(l.getWaveIndex())).toStdString();
            state.SkipWithError(why.c_str());
            break;
        }
    }
}

void BM_ProgramChangeToSingleCyclePlaying(benchmark::State& state) { programChangeToPlaying(state, 0); }
void BM_ProgramChangeToSoundFontInstrumentPlaying(benchmark::State& state) { programChangeToPlaying(state, 1); }

// Worst and mean block time (ms) of 256-sample blocks with eight notes held; with range(0) = 1 the
// four layers of program 2 keep loading a SoundFont instrument on their loader threads meanwhile.
void BM_WorstBlockWhileLoading(benchmark::State& state)
{
    auto& rig = sharedRig();
    const bool loading = state.range(0) != 0;
    if (loading && !gmSoundFont.existsAsFile())
    {
        state.SkipWithError("TimGM6mb.sf2 is not installed");
        return;
    }
    rig.processor->setCurrentProgram(0);
    juce::MidiBuffer notes;
    notes.addEvent(juce::MidiMessage::allNotesOff(1), 0);
    for (int n = 0; n < 8; ++n)
        notes.addEvent(juce::MidiMessage::noteOn(1, 48 + n * 3, uint8_t(100)), 0);
    rig.block(notes);

    std::atomic<bool> done { false };
    std::atomic<int> loads { 0 };
    std::thread loader;
    if (loading)
        loader = std::thread([&] {
            auto& l = rig.processor->getWaveLoader(1);
            while (!done.load())
            {
                l.loadWave("GM", rig.firstInstrument, 44100, rig.processor->getRenderLock(), false);
                ++loads;
            }
        });
    double worst = 0.0, total = 0.0;
    int64_t blocks = 0;
    const juce::MidiBuffer none;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        rig.block(none);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, ms);
        total += ms;
        ++blocks;
    }
    done = true;
    if (loader.joinable())
        loader.join();
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = blocks > 0 ? total / double(blocks) : 0.0;
    state.counters["block_budget_ms"] = 256.0 / 44.1;
    state.counters["loads"] = loads.load();
}
} // namespace

BENCHMARK(BM_ProgramChangeToSingleCyclePlaying)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramChangeToSoundFontInstrumentPlaying)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorstBlockWhileLoading)->Arg(0)->Arg(1)->Iterations(4000)->Unit(benchmark::kMicrosecond);
