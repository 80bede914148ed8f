// Whole-program changes reach the host's parameter values: after each, once the message thread has
// run, a host listener has heard every parameter whose value changed (with its new value) and no
// other.
#include "processor/CHalvexa.h"
#include "processor/HostParameterTable.h"
#include "support/HostEventSpy.h"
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

void runMessageThread(CHalvexa& synth)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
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
