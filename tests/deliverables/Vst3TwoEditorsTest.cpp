// Two instances of the built VST3 in JUCE's hosting, their editors attached to the host's run loop
// under a display: once one editor has closed, JUCE 7.0.5's wrapper no longer serves the plug-in's
// messages until the last view is gone. A MIDI program change must still sound its program within
// 100 ms of audio, as the offline render tool plays it; the same with an editor view that was
// created but never shown while another instance's editor opens and closes.

#include "support/MessageLoopWait.h"
#include "support/PluginHost.h"
#include "support/RenderToolRun.h"
#include "support/TestHome.h"
#include "support/ToneMeasure.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kWaveOrgan = 8;

void pump(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

// Blocks paced as a host's audio thread paces them, the host's message loop running in between;
// the left channel of what they rendered.
std::vector<float> renderPaced(juce::AudioPluginInstance& plugin, int blocks, juce::MidiBuffer first)
{
    std::vector<float> out;
    juce::AudioBuffer<float> buffer(plugin.getTotalNumOutputChannels(), kBlock);
    const auto start = std::chrono::steady_clock::now();
    for (int block = 0; block < blocks; ++block)
    {
        buffer.clear();
        juce::MidiBuffer midi;
        if (block == 0)
            midi.swapWith(first);
        plugin.processBlock(buffer, midi);
        out.insert(out.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + kBlock);
        const auto due = start + std::chrono::microseconds(int64_t(1e6 * (block + 1) * kBlock / kRate));
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
        if (left.count() > 0)
            pump(int(left.count()));
    }
    return out;
}

double levelDb(const std::vector<float>& x, int from, int to)
{
    return 20.0 * std::log10(std::max(rms(x, from, to), 1e-9));
}

void programChangeAfterAnEditorClosed(bool firstEditorShown)
{
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display (the test command starts one)";
    {
        ScopedTestHome home;
        juce::String error;
        auto first = loadHalvexaVst3(kRate, kBlock, error);
        ASSERT_NE(first, nullptr) << error;
        auto second = loadHalvexaVst3(kRate, kBlock, error);
        ASSERT_NE(second, nullptr) << error;
        first->prepareToPlay(kRate, kBlock);
        second->prepareToPlay(kRate, kBlock);
        ASSERT_EQ(first->getProgramName(kWaveOrgan), "Wave Organ");

        const auto starter = home.dataFolder().getChildFile("Banks/Halvexa Starter.fxb");
        const auto wav = home.home().getChildFile("organ.wav");
        const auto offline = runRenderTool({ "--bank", starter.getFullPathName(), "--program-index", juce::String(kWaveOrgan),
                                             "--note", "60", "--velocity", "100", "--length", "0.5", "--seconds", "0.5",
                                             "--rate", juce::String(kRate), "--block", juce::String(kBlock) },
                                           wav);
        ASSERT_TRUE(offline.ok) << offline.error;
        const std::vector<float> expected(offline.audio.getReadPointer(0),
                                          offline.audio.getReadPointer(0) + offline.audio.getNumSamples());

        std::unique_ptr<juce::AudioProcessorEditor> firstEditor(first->createEditorIfNeeded());
        ASSERT_NE(firstEditor, nullptr);
        if (firstEditorShown)
        {
            firstEditor->addToDesktop(0);
            firstEditor->setVisible(true);
        }
        std::unique_ptr<juce::AudioProcessorEditor> secondEditor(second->createEditorIfNeeded());
        ASSERT_NE(secondEditor, nullptr);
        secondEditor->addToDesktop(0);
        secondEditor->setVisible(true);
        pump(500);
        secondEditor.reset();
        pump(300);

        // The program change, then 100 ms of audio, then the note.
        juce::MidiBuffer change;
        change.addEvent(juce::MidiMessage::programChange(1, kWaveOrgan), 0);
        renderPaced(*first, int(std::ceil(0.1 * kRate / kBlock)), change);
        juce::MidiBuffer note;
        note.addEvent(juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 0);
        const auto heard = renderPaced(*first, int(expected.size()) / kBlock, note);

        const int from = kBlock * 4, to = int(heard.size());
        ASSERT_GT(levelDb(expected, from, to), -40.0);
        EXPECT_NEAR(levelDb(heard, from, to), levelDb(expected, from, to), 1.0);
        EXPECT_NEAR(toneAmplitude(heard, 261.63, kRate, from, to), toneAmplitude(expected, 261.63, kRate, from, to),
                    0.1 * toneAmplitude(expected, 261.63, kRate, from, to));

        // The host's view waits for the plug-in's messages, which JUCE serves again once the last
        // view is gone: nothing was lost meanwhile.
        firstEditor.reset();
        EXPECT_TRUE(runMessagesUntil([&] { return first->getCurrentProgram() == kWaveOrgan; }))
            << "the host's program: " << first->getCurrentProgram();
        first->releaseResources();
        second->releaseResources();
    }
}
} // namespace

TEST(Vst3TwoEditors, AMidiProgramChangeSoundsAtOnceAfterAnotherEditorClosed)
{
    programChangeAfterAnEditorClosed(true);
}

TEST(Vst3TwoEditors, AMidiProgramChangeSoundsAtOnceBesideAHiddenView)
{
    programChangeAfterAnEditorClosed(false);
}
