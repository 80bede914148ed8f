// The VST3 plug-in's editor opened, used and closed again and again in a host while the audio
// thread renders: nothing crashes, and every editor is gone after its close.

#include "support/PluginHost.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(Vst3Editor, OpensAndClosesFiftyTimesWhileRendering)
{
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display (the test command starts one)";
    ScopedTestHome home;
    juce::String error;
    auto plugin = loadHalvexaVst3(48000.0, 256, error);
    ASSERT_NE(plugin, nullptr) << error;
    EXPECT_TRUE(plugin->hasEditor());
    plugin->prepareToPlay(48000.0, 256);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    // The audio thread renders 256-sample blocks until running turns false, so every editor below
    // opens and closes while processBlock runs concurrently.
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(plugin->getTotalNumOutputChannels(), 256);
        int n = 0;
        while (running)
        {
            buffer.clear();
            juce::MidiBuffer midi;
            // Notes and controllers, so the processor keeps notifying the editor.
            midi.addEvent(juce::MidiMessage::noteOn(1, 60 + (n % 12), uint8_t(100)), 0);
            midi.addEvent(juce::MidiMessage::controllerEvent(1, 1, n % 128), 8);
            midi.addEvent(juce::MidiMessage::noteOff(1, 60 + (n % 12)), 200);
            plugin->processBlock(buffer, midi);
            ++n;
            ++blocks;
        }
    });

    // JUCE's Array returns nullptr past its end, hence the check below for a plug-in with no
    // parameters.
    auto* parameter = plugin->getParameters()[0];
    for (int round = 0; round < 50; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr) << round;
        editor->addToDesktop(0);
        editor->setVisible(true);
        if (parameter != nullptr)
            parameter->setValueNotifyingHost(float(round % 10) / 10.0f);
        // Thirty milliseconds of message loop let the editor lay out and take queued notifications
        // before its size is checked.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
        EXPECT_GT(editor->getWidth(), 0) << round;
        EXPECT_GT(editor->getHeight(), 0) << round;
        editor.reset();
        EXPECT_EQ(plugin->getActiveEditor(), nullptr) << round;
    }
    // The loop stops and the thread is joined before releaseResources, so no block renders during
    // it.
    running = false;
    audio.join();
    EXPECT_GT(blocks.load(), 0);
    plugin->releaseResources();
}
