// Every event applies to what it was sent for, in the order it came: wave controllers choose among
// the waves of the program they were sent for, a MIDI bank select keeps the program number that
// MIDI or the host chose last (before or after it), and a host's program call or state restore
// supersedes a bank select still loading. Each order is played in real time and, where nothing is
// held back, offline, where every block waits for the loads its events started.

#include "DispatchFixture.h"
#include "support/LetterBanks.h"

#include "core/bank/ProgramBankOps.h"
#include "core/util/FixedName.h"
#include "patches/ProgramFiles.h"
#include "waves/WaveBankList.h"
#include "waves/WaveBankFiles.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace
{
constexpr double kRate = 44100.0;
constexpr int kBlock = 256;

std::string nameOf(const char (&field)[kNameLength])
{
    return readFixedName(field);
}

// Two banks "A" and "B" whose programs are named A0.., B0..; in both, program 2's layer A plays
// wave bank "One" (w1, w2, w3) and program 3's wave bank "Two" (x1, x2, x3).
void writeBanksAndWaves(const juce::File& data)
{
    writeLetterBanks(data, [](CProgram& program, int p) {
        if (p == 2 || p == 3)
        {
            writeFixedName(program.layers[0].wave_bank_name, p == 2 ? "One" : "Two", false);
            writeFixedName(program.layers[0].wave_name, p == 2 ? "w1" : "x1", false);
        }
    });
    const auto waves = data.getChildFile("Waves");
    for (const char* name : { "w1", "w2", "w3" })
        wavebank::write(waves.getChildFile("One.hwb").getChildFile(juce::String(name) + ".wav"), wavebank::sineCycle(64));
    for (const char* name : { "x1", "x2", "x3" })
        wavebank::write(waves.getChildFile("Two.hwb").getChildFile(juce::String(name) + ".wav"), wavebank::sineCycle(32));
}

int waveBankIndex(const juce::String& name)
{
    for (int i = 0; i < getNumWaveBanks(); ++i)
        if (getWaveBankName(i) == name)
            return i;
    return -1;
}

// Holds the program thread in a job of its own until released, so that what the audio thread asks
// meanwhile waits behind it.
class ProgramThreadHold
{
public:
    void hold(CHalvexa& synth)
    {
        CHalvexaTestAccess::programQueue(synth).post([this] {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [this] { return released; });
        });
    }
    void release()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            released = true;
        }
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
};

struct Step
{
    enum Kind { block, hostProgram, restoreState, holdProgramThread, releaseProgramThread } kind;
    std::vector<juce::MidiMessage> events;  // block: at positions 0, 1, 2...
    int program = 0;                        // hostProgram
};

Step block(std::vector<juce::MidiMessage> events) { return { Step::block, std::move(events), 0 }; }
Step hostProgram(int n) { return { Step::hostProgram, {}, n }; }
Step restoreState() { return { Step::restoreState, {}, 0 }; }
Step hold() { return { Step::holdProgramThread, {}, 0 }; }
Step release() { return { Step::releaseProgramThread, {}, 0 }; }
juce::MidiMessage cc(int controller, int value) { return juce::MidiMessage::controllerEvent(1, controller, value); }
juce::MidiMessage pc(int program) { return juce::MidiMessage::programChange(1, program); }

struct Case
{
    const char* what;
    std::function<std::vector<Step>()> steps;
    int bank;                  // 0 "A", 1 "B"
    int program;
    const char* programName;
    // Layer A's wave bank and wave in programs 2 and 3, and what the layer's loader lists and plays.
    const char* bank2;
    const char* wave2;
    const char* bank3;
    const char* wave3;
    const char* loaderBank;
    const char* loadedWave;
    bool holdsTheProgramThread;
};

// The state restored by restoreState(): bank A at program 5, saved before any step.
juce::MemoryBlock savedState;

void play(CHalvexa& synth, const std::vector<Step>& steps)
{
    ProgramThreadHold holder;
    for (const auto& step : steps)
    {
        switch (step.kind)
        {
            case Step::block:
            {
                juce::MidiBuffer midi;
                int position = 0;
                for (const auto& event : step.events)
                    midi.addEvent(event, position++);
                juce::AudioBuffer<float> buffer(synth.getTotalNumOutputChannels(), kBlock);
                synth.processBlock(buffer, midi);
                break;
            }
            case Step::hostProgram: synth.setCurrentProgram(step.program); break;
            case Step::restoreState: synth.setStateInformation(savedState.getData(), int(savedState.getSize())); break;
            case Step::holdProgramThread: holder.hold(synth); break;
            case Step::releaseProgramThread: holder.release(); break;
        }
    }
    holder.release();
    synth.waitForWaveLoads();
}
} // namespace

TEST(EventOrder, EveryEventAppliesToWhatItWasSentFor)
{
    ScopedTestHome home;
    writeBanksAndWaves(home.dataFolder());

    const auto makeSynth = [](bool offline) {
        auto synth = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
        synth->setRateAndBufferSizeDetails(kRate, kBlock);
        synth->prepareToPlay(kRate, kBlock);
        synth->setNonRealtime(offline);
        return synth;
    };
    {
        auto synth = makeSynth(false);
        synth->setCurrentProgram(5);
        synth->getStateInformation(savedState);
    }
    const int one = waveBankIndex("One");
    const int factory = waveBankIndex("Halvexa Waves");
    ASSERT_GT(one, 0);
    ASSERT_GT(factory, 0);
    const auto firstFactoryWave = [&] {
        CWaveLoader loader;
        return loader.listWavesOfBank("Halvexa Waves")[1].name.toStdString();
    }();

    const Case cases[] = {
        { "a wave controller, then a program change, in one block",
          [] { return std::vector<Step> { hostProgram(2), block({ cc(47, 2), pc(3) }) }; },
          0, 3, "A3", "One", "w2", "Two", "x1", "Two", "x1", false },
        { "a wave-bank controller, then a program change, then a wave controller",
          [&] { return std::vector<Step> { hostProgram(2), block({ cc(48, factory), pc(3) }), block({ cc(47, 2) }) }; },
          0, 3, "A3", "Halvexa Waves", firstFactoryWave.c_str(), "Two", "x2", "Two", "x2", false },
        { "bank select, program change and a wave controller in one block",
          [] { return std::vector<Step> { block({ cc(0, 1), pc(3), cc(47, 3) }) }; },
          1, 3, "B3", "One", "w1", "Two", "x3", "Two", "x3", false },
        { "program change, then bank select, in one block",
          [] { return std::vector<Step> { block({ pc(3), cc(0, 1) }) }; },
          1, 3, "B3", "One", "w1", "Two", "x1", "Two", "x1", false },
        { "bank select and program change in two blocks",
          [] { return std::vector<Step> { block({ cc(0, 1) }), block({ pc(2) }) }; },
          1, 2, "B2", "One", "w1", "Two", "x1", "One", "w1", false },
        { "the host's program call, then a bank select",
          [] { return std::vector<Step> { hostProgram(3), block({ cc(0, 1) }) }; },
          1, 3, "B3", "One", "w1", "Two", "x1", "Two", "x1", false },
        { "a state restore, then a bank select",
          [] { return std::vector<Step> { restoreState(), block({ cc(0, 1) }) }; },
          1, 5, "B5", "One", "w1", "Two", "x1", "", "", false },
        { "a bank select, then a state restore while the bank loads",
          [] { return std::vector<Step> { hold(), block({ cc(0, 1) }), restoreState(), release() }; },
          0, 5, "A5", "One", "w1", "Two", "x1", "", "", true },
        { "a bank select, then the host's program call while the bank loads",
          [] { return std::vector<Step> { hold(), block({ cc(0, 1), pc(6) }), hostProgram(3), release() }; },
          0, 3, "A3", "One", "w1", "Two", "x1", "Two", "x1", true },
        { "a wave controller for a program, then a program change while it waits",
          [&] { return std::vector<Step> { hostProgram(2), hold(), block({ cc(47, 3), pc(3), cc(47, 2) }), release() }; },
          0, 3, "A3", "One", "w3", "Two", "x2", "Two", "x2", true },
    };

    for (const bool offline : { false, true })
        for (const auto& c : cases)
        {
            if (offline && c.holdsTheProgramThread)
                continue;  // an offline block waits for the program thread: nothing can be held back
            SCOPED_TRACE(testing::Message() << c.what << (offline ? " (offline)" : " (real time)"));
            auto synth = makeSynth(offline);
            play(*synth, c.steps());
            const auto& bank = synth->getBank();
            EXPECT_EQ(int(synth->currentBank), c.bank);
            EXPECT_EQ(synth->getCurrentProgram(), c.program);
            EXPECT_EQ(nameOf(synth->getCurrentProgramRecord().name), c.programName);
            EXPECT_EQ(nameOf(bank.programs[2].layers[0].wave_bank_name), c.bank2);
            EXPECT_EQ(nameOf(bank.programs[2].layers[0].wave_name), c.wave2);
            EXPECT_EQ(nameOf(bank.programs[3].layers[0].wave_bank_name), c.bank3);
            EXPECT_EQ(nameOf(bank.programs[3].layers[0].wave_name), c.wave3);
            EXPECT_EQ(synth->getWaveLoader(0).getBankName().toStdString(), c.loaderBank);
            EXPECT_EQ(CHalvexaTestAccess::loadedWaveName(*synth, 0).toStdString(), c.loadedWave);
        }
}
