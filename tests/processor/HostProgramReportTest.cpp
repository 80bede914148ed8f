// Whole-program changes reach the host's parameter values: after each, once the message thread has
// run, a host listener has heard every parameter whose value changed (with its new value) and no
// other.
#include "processor/CHalvexa.h"
#include "processor/HostParameterTable.h"
#include "support/HostEventSpy.h"
#include "support/MessageLoopWait.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace
{
std::vector<float> hostValues(CHalvexa& synth)
{
    std::vector<float> values;
    for (int i = 0; i < kNumHostParameters; ++i)
        values.push_back(synth.getParameters()[i]->getValue());
    return values;
}

// Serves the processor as its message thread does: every message posted so far is delivered.
void runMessageThread(CHalvexa& synth)
{
    synth.dispatchPendingMessages();
    ASSERT_TRUE(deliverPendingMessages());
    synth.dispatchPendingMessages();
}

struct WholeProgramChange
{
    const char* name;
    std::function<void(CHalvexa&)> apply;
};
} // namespace

TEST(HostProgramReport, EveryWholeProgramChangeReportsTheChangedValues)
{
    ScopedTestHome home;
    CHalvexa synth(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    // A second passes between the changes, so no program call meets the guard after a restore.
    int64_t now = 0;
    synth.setMillisecondClock([&now] { return now; });
    // A state and a program chunk taken at program 17, to be restored elsewhere.
    synth.setCurrentProgram(17);
    juce::MemoryBlock state, chunk;
    synth.getStateInformation(state);
    synth.getCurrentProgramStateInformation(chunk);
    synth.setCurrentProgram(0);
    runMessageThread(synth);

    const std::vector<WholeProgramChange> changes {
        { "program selected", [](CHalvexa& s) { s.setCurrentProgram(5); } },
        { "state restored", [&](CHalvexa& s) { s.setStateInformation(state.getData(), int(state.getSize())); } },
        { "another program", [](CHalvexa& s) { s.setCurrentProgram(3); } },
        { "program chunk restored",
          [&](CHalvexa& s) { s.setCurrentProgramStateInformation(chunk.getData(), int(chunk.getSize())); } },
        { "MIDI program change",
          [](CHalvexa& s) {
              juce::AudioBuffer<float> buffer(2, 64);
              juce::MidiBuffer midi;
              midi.addEvent(juce::MidiMessage::programChange(1, 9), 0);
              s.processBlock(buffer, midi);
              // The program thread reports it; the message thread then reports it once more.
              s.waitForWaveLoads();
          } },
        { "bank loaded", [](CHalvexa& s) { s.loadBank(0); } },
    };

    for (const auto& change : changes)
    {
        now += 1000;
        const auto before = hostValues(synth);
        hosttest::HostEventSpy spy([](int index) { return index < kNumHostParameters; });
        synth.addListener(&spy);
        change.apply(synth);
        runMessageThread(synth);
        synth.removeListener(&spy);
        const auto after = hostValues(synth);

        std::map<int, float> heard;
        for (const auto& e : spy.events)
            if (e.kind == 's')
                heard[e.index] = e.value;
        int changed = 0;
        for (int i = 0; i < kNumHostParameters; ++i)
        {
            if (after[size_t(i)] != before[size_t(i)])
            {
                ++changed;
                ASSERT_EQ(heard.count(i), 1u) << change.name << ": " << synth.getParameterName(i) << " not reported";
                EXPECT_EQ(heard[i], after[size_t(i)]) << change.name << ": " << synth.getParameterName(i);
            }
            else
                EXPECT_EQ(heard.count(i), 0u) << change.name << ": " << synth.getParameterName(i) << " unchanged";
        }
        EXPECT_GT(changed, 0) << change.name << " changed nothing; the case shows nothing";
    }
}

TEST(HostProgramReport, TheHostIsToldTheProgramNumberOnlyWhenItDidNotChooseTheProgram)
{
    // A wrapper records the number the host chose only once the call has returned; a notice sent
    // meanwhile makes it find a difference that is not there and restart the host's view.
    ScopedTestHome home;
    CHalvexa synth(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    int64_t now = 0;
    synth.setMillisecondClock([&now] { return now; });
    runMessageThread(synth);

    struct ProgramNotices final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override
        {
            count += details.programChanged ? 1 : 0;
        }
        int count = 0;
    };
    struct Case
    {
        const char* name;
        std::function<void(CHalvexa&)> apply;
        bool told;
    };
    const Case cases[] {
        { "the host's program call", [](CHalvexa& s) { s.setCurrentProgram(5); }, false },
        { "the editor's program selection", [](CHalvexa& s) { s.selectProgram(7); }, true },
        { "the host choosing again", [](CHalvexa& s) { s.setCurrentProgram(2); }, false },
        { "a bank loaded", [](CHalvexa& s) { s.loadBank(0); }, true },
        { "the host's call after the bank", [](CHalvexa& s) { s.setCurrentProgram(9); }, false },
        { "the editor choosing the host's program again", [](CHalvexa& s) {
              s.selectProgram(4);
              s.selectProgram(9);
          }, true },
    };
    for (const auto& c : cases)
    {
        now += 1000;
        ProgramNotices notices;
        synth.addListener(&notices);
        c.apply(synth);
        runMessageThread(synth);
        synth.removeListener(&notices);
        EXPECT_EQ(notices.count > 0, c.told) << c.name;
    }
}

namespace
{
// Records what the host hears, and whether any of it came off the message thread: a wrapper holds
// such a value for a later process call and hands it to the host then, whatever the host has
// chosen meanwhile.
struct ThreadAwareSpy final : juce::AudioProcessorListener
{
    std::map<int, float> lastHeard;
    int offMessageThread = 0;

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        if (!juce::MessageManager::existsAndIsCurrentThread())
            ++offMessageThread;
        if (index < kNumHostParameters)
            lastHeard[index] = value;
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
};
} // namespace

TEST(HostProgramReport, AReportNeverCarriesTheValuesOfAProgramReplacedSince)
{
    ScopedTestHome home;
    CHalvexa synth(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    synth.setRateAndBufferSizeDetails(44100.0, 64);
    synth.prepareToPlay(44100.0, 64);
    runMessageThread(synth);
    ThreadAwareSpy spy;
    synth.addListener(&spy);

    // MIDI chooses program 8; before the message thread runs, the host chooses program 4.
    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::programChange(1, 8), 0);
    synth.processBlock(buffer, midi);
    synth.waitForWaveLoads();
    synth.setCurrentProgram(4);
    runMessageThread(synth);
    synth.removeListener(&spy);

    EXPECT_EQ(spy.offMessageThread, 0) << "values reported where a wrapper would hand them over late";
    const auto now = hostValues(synth);
    for (const auto& [index, value] : spy.lastHeard)
        EXPECT_EQ(value, now[size_t(index)]) << synth.getParameterName(index);
}

TEST(HostProgramReport, AHostHandingBackAReportThatAMidiChangeOvertookChangesNothing)
{
    // JUCE's hosts flush their copy of the program parameter back to the controller on a timer: a
    // report of program 8 can come back as a program call after MIDI has chosen program 3, even
    // just after the host has been told 3.
    ScopedTestHome home;
    CHalvexa synth(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    synth.setRateAndBufferSizeDetails(44100.0, 64);
    synth.prepareToPlay(44100.0, 64);
    const auto programChange = [&](int program, bool withNote) {
        juce::AudioBuffer<float> buffer(2, 64);
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::programChange(1, program), 0);
        if (withNote)
            midi.addEvent(juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 1);
        synth.processBlock(buffer, midi);
        synth.waitForWaveLoads();
    };
    const auto blockLevel = [&] {
        juce::AudioBuffer<float> buffer(2, 64);
        juce::MidiBuffer none;
        synth.processBlock(buffer, none);
        return buffer.getMagnitude(0, 0, 64);
    };

    programChange(8, false);
    runMessageThread(synth);  // the host is told program 8
    programChange(3, true);   // MIDI moves on, a note sounds
    ASSERT_GT(blockLevel(), 0.0f);

    synth.setCurrentProgram(8);  // the host hands back what it was told
    EXPECT_EQ(synth.getCurrentProgram(), 3);
    EXPECT_GT(blockLevel(), 0.0f) << "nothing silenced the held note";

    // The host is told program 3, while a flush of its copy that read 8 just before is still on
    // its way: it arrives before the message thread has served again.
    synth.dispatchPendingMessages();
    synth.setCurrentProgram(8);
    EXPECT_EQ(synth.getCurrentProgram(), 3) << "the number told before the latest is an echo too";
    EXPECT_GT(blockLevel(), 0.0f) << "nothing silenced the held note";

    runMessageThread(synth);  // the message thread has served since program 3 was told ...
    synth.setCurrentProgram(8);  // ... and now program 8 is the host's own choice
    EXPECT_EQ(synth.getCurrentProgram(), 8);
    synth.setCurrentProgram(2);
    EXPECT_EQ(synth.getCurrentProgram(), 2) << "a choice of the host's";
}
