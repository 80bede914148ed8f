// What MIDI asks for happens without the message thread, which a host may stop serving for a
// while: a program change sounds its program's waves, a bank select loads its bank at once and the
// program change after it chooses in the new bank. And two processors built at once on two
// threads both sound right from their first block.

#include "core/bank/ProgramBankOps.h"
#include "processor/CHalvexa.h"
#include "core/util/FixedName.h"
#include "patches/ProgramFiles.h"
#include "support/LetterBanks.h"
#include "support/TestHome.h"
#include "support/ToneMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr double kRate = 44100.0;
constexpr int kBlock = 256;
constexpr int kWaveOrgan = 8;  // a starter program that plays a wave alone

std::unique_ptr<CHalvexa> preparedSynth()
{
    auto synth = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    synth->setRateAndBufferSizeDetails(kRate, kBlock);
    synth->prepareToPlay(kRate, kBlock);
    return synth;
}

void process(CHalvexa& synth, juce::MidiBuffer& midi, std::vector<float>* out = nullptr)
{
    juce::AudioBuffer<float> buffer(synth.getTotalNumOutputChannels(), kBlock);
    buffer.clear();
    synth.processBlock(buffer, midi);
    if (out != nullptr)
        out->insert(out->end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + kBlock);
}

// Half a second of note 60, the left channel.
std::vector<float> renderNote(CHalvexa& synth)
{
    std::vector<float> out;
    for (int block = 0; block < int(kRate) / 2 / kBlock; ++block)
    {
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent(juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 0);
        process(synth, midi, &out);
    }
    juce::MidiBuffer off;
    off.addEvent(juce::MidiMessage::allSoundOff(1), 0);
    process(synth, off);
    return out;
}

double levelDb(const std::vector<float>& x)
{
    return 20.0 * std::log10(std::max(rms(x, 0, int(x.size())), 1e-9));
}

std::string nameOf(const char (&field)[kNameLength])
{
    return readFixedName(field);
}

} // namespace

TEST(MidiWithoutMessageThread, AProgramChangeSoundsItsWaves)
{
    ScopedTestHome home;
    auto reference = preparedSynth();
    reference->setCurrentProgram(kWaveOrgan);
    const auto expected = renderNote(*reference);
    ASSERT_GT(levelDb(expected), -40.0) << "the program plays its wave";

    // No message is dispatched from here on: only the loader threads can bring the waves in.
    auto synth = preparedSynth();
    juce::MidiBuffer change;
    change.addEvent(juce::MidiMessage::programChange(1, kWaveOrgan), 0);
    process(*synth, change);
    EXPECT_EQ(synth->getCurrentProgram(), kWaveOrgan);
    synth->waitForWaveLoads();
    const auto heard = renderNote(*synth);
    EXPECT_NEAR(levelDb(heard), levelDb(expected), 0.5);
    EXPECT_NEAR(toneAmplitude(heard, 261.63, kRate, 4096, int(heard.size())),
                toneAmplitude(expected, 261.63, kRate, 4096, int(expected.size())), 0.02);
}

TEST(MidiWithoutMessageThread, BankSelectLoadsAtOnceAndTheNextProgramIsChosenInIt)
{
    ScopedTestHome home;
    writeLetterBanks(home.dataFolder());
    auto synth = preparedSynth();
    ASSERT_EQ(nameOf(synth->getCurrentProgramRecord().name), "A0");

    // Select and program change in one block: the program is the new bank's.
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 0, 1), 0);
    midi.addEvent(juce::MidiMessage::programChange(1, 3), 1);
    process(*synth, midi);
    synth->waitForWaveLoads();
    EXPECT_EQ(int(synth->currentBank), 1);
    EXPECT_EQ(synth->getCurrentProgram(), 3);
    EXPECT_EQ(nameOf(synth->getCurrentProgramRecord().name), "B3");

    // With the bank in, a program change switches at once again.
    juce::MidiBuffer next;
    next.addEvent(juce::MidiMessage::programChange(1, 7), 0);
    process(*synth, next);
    EXPECT_EQ(synth->getCurrentProgram(), 7);
    synth->waitForWaveLoads();
    EXPECT_EQ(nameOf(synth->getCurrentProgramRecord().name), "B7");
}

TEST(MidiWithoutMessageThread, AStateSavedAfterABankSelectHoldsTheNewBank)
{
    // The host saves the state, or the program, right after the block that selected bank B: what
    // it saves is bank B's program 5 (the number chosen last), though the bank loads on the
    // program thread.
    ScopedTestHome home;
    writeLetterBanks(home.dataFolder());
    for (const bool wholeState : { true, false })
    {
        SCOPED_TRACE(wholeState ? "state" : "program");
        auto synth = preparedSynth();
        ASSERT_EQ(nameOf(synth->getCurrentProgramRecord().name), "A0");
        synth->setCurrentProgram(5);
        juce::MidiBuffer select;
        select.addEvent(juce::MidiMessage::controllerEvent(1, 0, 1), 0);
        process(*synth, select);

        juce::MemoryBlock saved;
        if (wholeState)
            synth->getStateInformation(saved);
        else
            synth->getCurrentProgramStateInformation(saved);
        auto reader = preparedSynth();
        if (wholeState)
            reader->setStateInformation(saved.getData(), int(saved.getSize()));
        else
            reader->setCurrentProgramStateInformation(saved.getData(), int(saved.getSize()));
        if (wholeState)
        {
            EXPECT_EQ(reader->getCurrentProgram(), 5);
        }
        EXPECT_EQ(nameOf(reader->getCurrentProgramRecord().name), "B5");
    }
}

TEST(MidiWithoutMessageThread, TwoProcessorsBuiltAtOnceBothSoundFromTheFirstBlock)
{
    ScopedTestHome home;
    // Each test runs in a process of its own: the built-in tables are not filled yet.
    std::unique_ptr<CHalvexa> first, second;
    std::thread a([&] { first = preparedSynth(); });
    std::thread b([&] { second = preparedSynth(); });
    a.join();
    b.join();
    const auto one = renderNote(*first);
    const auto two = renderNote(*second);
    ASSERT_GT(levelDb(one), -40.0);
    EXPECT_NEAR(levelDb(two), levelDb(one), 0.5);
    EXPECT_NEAR(levelDb({ two.begin(), two.begin() + kBlock }), levelDb({ one.begin(), one.begin() + kBlock }), 1.0)
        << "the first block";
}
