// A value reported and then replaced by a state restore is recognised when the host hands it back,
// until the host has handed it back or saved the state, however many process calls come between;
// anything else the host hands over passes, and its own value ends the watch.

#include "processor/CHalvexa.h"
#include "processor/HostEchoGuard.h"
#include "processor/HostParameterTable.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

namespace
{
// What happens to parameter 2 before the host hands over `handedOver` while it plays `current`,
// one letter an event: R the host is told 0.8, B it hands 0.8 back, E a wrapper's copy takes the
// report straight back, X a state restore, S a state save.
struct EchoCase
{
    const char* what;
    const char* events;
    float handedOver;
    float current;
    bool stale;
};

const EchoCase kCases[] = {
    { "the reported value after a restore", "RX", 0.8f, 0.03f, true },
    { "a value of the host's own", "RX", 0.5f, 0.03f, false },
    { "the reported value that still plays", "RX", 0.8f, 0.8f, false },
    { "no restore since the report", "R", 0.8f, 0.03f, false },
    { "the report came back before the restore", "RBX", 0.8f, 0.03f, false },
    { "the report came straight back", "REX", 0.8f, 0.03f, false },
    { "never reported", "X", 0.0f, 0.03f, false },
    { "a state save after the restore", "RXS", 0.8f, 0.03f, false },
    { "a state save before the restore", "RSX", 0.8f, 0.03f, false },
};

void play(HostEchoGuard& guard, const std::string& events)
{
    for (const char event : events)
        switch (event)
        {
            case 'R': guard.reported(2, 0.8f); break;
            case 'B': EXPECT_FALSE(guard.isStaleEcho(2, 0.8f, 0.8f)); break;
            case 'E': guard.reportHandedBack(2); break;
            case 'X': guard.restoreBegins(); break;
            case 'S': guard.hostHasSettled(); break;
            default: ADD_FAILURE() << "unknown event " << event;
        }
}
} // namespace

TEST(HostEchoGuard, RecognisesOnlyAReportedValueThatARestoreReplacedUntilTheHostHasHandedItBack)
{
    for (const auto& c : kCases)
    {
        HostEchoGuard guard(4);
        play(guard, c.events);
        EXPECT_EQ(guard.isStaleEcho(2, c.handedOver, c.current), c.stale) << c.what;
        // Other parameters are never affected.
        EXPECT_FALSE(guard.isStaleEcho(1, 0.8f, 0.03f)) << c.what;
    }
}

TEST(HostEchoGuard, TheFirstValueHandedOverEndsTheWatch)
{
    // One echo is recognised; the same value handed over again is the host's own.
    HostEchoGuard guard(1);
    guard.reported(0, 0.8f);
    guard.restoreBegins();
    EXPECT_TRUE(guard.isStaleEcho(0, 0.8f, 0.03f));
    EXPECT_FALSE(guard.isStaleEcho(0, 0.8f, 0.03f));

    // A value of the host's own first: the report coming back after it is the host's, too.
    guard.reported(0, 0.6f);
    guard.restoreBegins();
    EXPECT_FALSE(guard.isStaleEcho(0, 0.2f, 0.03f));
    EXPECT_FALSE(guard.isStaleEcho(0, 0.6f, 0.03f));

    // The restore's own report leaves the armed value armed.
    guard.reported(0, 0.4f);
    guard.restoreBegins();
    guard.reported(0, 0.03f);
    EXPECT_TRUE(guard.isStaleEcho(0, 0.4f, 0.03f));

    // A second restore arms only what was reported since the first was handed over.
    guard.restoreBegins();
    EXPECT_FALSE(guard.isStaleEcho(0, 0.6f, 0.03f));

    // Indices outside the table are ignored.
    guard.reported(-1, 0.5f);
    guard.reported(1, 0.5f);
    guard.restoreBegins();
    EXPECT_FALSE(guard.isStaleEcho(-1, 0.5f, 0.0f));
    EXPECT_FALSE(guard.isStaleEcho(1, 0.5f, 0.0f));
}

TEST(HostEchoGuard, AHostWriteOfTheReplacedValueIsTakenOnceTheHostHasSavedTheState)
{
    // Through the processor: the message thread tells the host program 5's values, a restore brings
    // program 0 back, and the host then writes program 5's value of a parameter. Before a state
    // save that is the echo of the report and changes nothing, however many process calls came
    // between (JUCE's host hands it back on its own timer); after a save it is the host's own
    // write and is taken.
    struct HostWriteCase
    {
        const char* what;
        int blocks;
        bool save;
        bool taken;
    };
    const HostWriteCase cases[] = {
        { "right after the restore", 0, false, false },
        { "after one process call", 1, false, false },
        { "after forty process calls", 40, false, false },
        { "after a state save", 0, true, true },
    };
    for (const auto& c : cases)
    {
        ScopedTestHome home;
        juce::MessageManager::getInstance();
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_VST3);
        CHalvexa synth(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
        synth.prepareToPlay(44100.0, 256);
        const auto& params = synth.getParameters();

        juce::MemoryBlock programZero;
        synth.getStateInformation(programZero);
        std::vector<float> zeroValues;
        for (int i = 0; i < kNumHostParameters; ++i)
            zeroValues.push_back(params[i]->getValue());

        // The host's program call, on its own thread with no handler: the message thread reports.
        std::thread([&] { synth.setCurrentProgram(5); }).join();
        synth.dispatchPendingMessages();
        int target = -1;
        for (int i = 0; i < kNumHostParameters && target < 0; ++i)
            if (params[i]->isAutomatable() && params[i]->getValue() != zeroValues[size_t(i)])
                target = i;
        ASSERT_GE(target, 0);
        const float programFiveValue = params[target]->getValue();

        std::thread([&] { synth.setStateInformation(programZero.getData(), int(programZero.getSize())); }).join();
        ASSERT_EQ(params[target]->getValue(), zeroValues[size_t(target)]) << c.what;
        juce::AudioBuffer<float> buffer(synth.getTotalNumOutputChannels(), 256);
        for (int block = 0; block < c.blocks; ++block)
        {
            juce::MidiBuffer midi;
            synth.processBlock(buffer, midi);
        }
        if (c.save)
        {
            juce::MemoryBlock saved;
            synth.getStateInformation(saved);
        }

        params[target]->setValue(programFiveValue);
        EXPECT_EQ(params[target]->getValue(), c.taken ? programFiveValue : zeroValues[size_t(target)])
            << c.what << ": " << params[target]->getName(64);
        synth.releaseResources();
    }
}
