// Offline (non-realtime) processing waits for the loads that an event starts before it renders what
// follows the event: a program change or a bank select at the start of a song plays its program's
// waves from the first note, and two renders of one song are the same to the last bit.

#include "core/bank/ProgramBankOps.h"
#include "core/util/Random15.h"
#include "patches/ProgramFiles.h"
#include "patches/StarterContent.h"
#include "processor/CHalvexa.h"
#include "support/TestHome.h"
#include "support/ToneMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{
constexpr double kRate = 44100.0;
constexpr int kBlock = 512;
constexpr int kWaveOrgan = 8;           // a starter program that plays a wave alone
constexpr int kFirstNote = 2205;        // 0.05 s
constexpr int kSecondNote = 44100;      // 1 s
constexpr int kLength = 66150;          // 1.5 s
constexpr int kWindow = 4410;           // the first 0.1 s of a note

// Bank "A" holds initialised programs, bank "B" the starter programs.
void writeBanks(const juce::File& data)
{
    const auto banks = data.getChildFile("Banks");
    banks.createDirectory();
    auto bank = std::make_unique<CProgramBank>();
    initBank(*bank);
    ASSERT_EQ(writeBankFile(banks.getChildFile("A.fxb"), *bank), PatchFileResult::ok);
    makeStarterBank(*bank);
    ASSERT_EQ(writeBankFile(banks.getChildFile("B.fxb"), *bank), PatchFileResult::ok);
}

std::unique_ptr<CHalvexa> offlineSynth()
{
    auto synth = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    synth->setNonRealtime(true);
    synth->setRateAndBufferSizeDetails(kRate, kBlock);
    synth->prepareToPlay(kRate, kBlock);
    return synth;
}

using Song = std::vector<std::pair<int, juce::MidiMessage>>;  // sample, message

// The song with two notes after its own first events, the left channel.
std::vector<float> render(CHalvexa& synth, Song song)
{
    song.emplace_back(kFirstNote, juce::MidiMessage::noteOn(1, 60, uint8_t(100)));
    song.emplace_back(kSecondNote - 100, juce::MidiMessage::noteOff(1, 60));
    song.emplace_back(kSecondNote, juce::MidiMessage::noteOn(1, 64, uint8_t(100)));
    std::vector<float> out;
    for (int start = 0; start < kLength; start += kBlock)
    {
        juce::MidiBuffer midi;
        for (const auto& [sample, message] : song)
            if (sample >= start && sample < start + kBlock)
                midi.addEvent(message, sample - start);
        juce::AudioBuffer<float> buffer(synth.getTotalNumOutputChannels(), kBlock);
        buffer.clear();
        synth.processBlock(buffer, midi);
        out.insert(out.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + kBlock);
    }
    return out;
}

double windowDb(const std::vector<float>& x, int from)
{
    return toDecibels(std::max(rms(x, from, from + kWindow), 1e-9));
}
} // namespace

TEST(OfflineProcessing, TheNewProgramPlaysFromTheFirstNoteAndRepeatsExactly)
{
    ScopedTestHome home;
    writeBanks(home.dataFolder());

    struct Case
    {
        const char* what;
        Song song;
        std::function<void(CHalvexa&)> chooseDirectly;  // the same program, chosen before the render
    };
    const auto cc0 = juce::MidiMessage::controllerEvent(1, 0, 1);
    const auto pc = juce::MidiMessage::programChange(1, kWaveOrgan);
    const auto bankB = [](CHalvexa& s) {
        s.loadBank(1);
        s.setCurrentProgram(kWaveOrgan);
    };
    const Case cases[] = {
        { "a program change first", { { 0, pc } }, bankB },
        { "bank select, then program change, at one instant", { { 0, cc0 }, { 0, pc } }, bankB },
        { "program change, then bank select, at one instant", { { 0, pc }, { 0, cc0 } }, bankB },
        { "bank select and program change in two blocks", { { 0, cc0 }, { kBlock + 7, pc } }, bankB },
    };
    // Bank B plays by default for the first case: its song changes the program only.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const bool bankSelect = c.song.size() > 1;
        auto reference = offlineSynth();
        c.chooseDirectly(*reference);
        reference->waitForWaveLoads();
        processRandom().seed(7);
        const auto expected = render(*reference, {});
        ASSERT_GT(windowDb(expected, kFirstNote), -40.0) << "the program sounds";

        std::vector<std::vector<float>> renders;
        for (int run = 0; run < 2; ++run)
        {
            auto synth = offlineSynth();
            if (!bankSelect)
                synth->loadBank(1);
            synth->waitForWaveLoads();
            processRandom().seed(7);
            renders.push_back(render(*synth, c.song));
            EXPECT_EQ(synth->getCurrentProgram(), kWaveOrgan);
            EXPECT_EQ(int(synth->currentBank), 1);
        }
        const auto& heard = renders[0];
        EXPECT_NEAR(windowDb(heard, kFirstNote), windowDb(expected, kFirstNote), 0.5) << "the first note";
        EXPECT_NEAR(windowDb(heard, kSecondNote), windowDb(expected, kSecondNote), 0.5) << "the second note";
        EXPECT_TRUE(renders[0] == renders[1]) << "two renders of one song";
    }
}
