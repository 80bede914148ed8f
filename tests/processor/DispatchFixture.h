#pragma once
// A processor in a fresh HOME, prepared at 44.1 kHz for 256-sample blocks, with the internals the
// dispatch tests look at.

#include "processor/CHalvexa.h"
#include "processor/ProcessWide.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The few internals no public interface shows: MIDI map state, queued requests and MIDI output,
// and the listener list.
struct CHalvexaTestAccess
{
    static int32_t& ccTargetLayer(CHalvexa& p) { return p.ccTargetLayer; }
    static float& aftertouch(CHalvexa& p) { return p.aftertouch; }
    static uint8_t& notNordLeadMap(CHalvexa& p) { return p.notNordLeadMap; }
    static void setMapTables(CHalvexa& p, const CMidiMap::Tables& t) { p.midiMap.setTables(t); }
    static PendingRequests& pending(CHalvexa& p) { return p.messageThreadRequests.pending; }
    static void runMessageThreadRequests(CHalvexa& p) { p.messageThreadRequests.handleUpdateNowIfNeeded(); }
    static ControllerQueue& midiOutQueue(CHalvexa& p) { return p.midiOutQueue; }
    static void addListener(CHalvexa& p, CHalvexa::Listener* l) { p.listeners.add(l); }
    static void removeListener(CHalvexa& p, CHalvexa::Listener* l) { p.listeners.removeAllInstancesOf(l); }
    static bool loadedPadMode(CHalvexa& p, int layer) { return p.loadedWaves[size_t(layer)].padMode; }
    // The thread that serves the audio thread's requests, in order.
    static WaveLoadQueue& programQueue(CHalvexa& p) { return *p.programQueue; }
    // The wave name the layer's loader was last asked for.
    static juce::String loadedWaveName(CHalvexa& p, int layer)
    {
        const auto& wave = p.loadedWaves[size_t(layer)].wave;
        return juce::String::fromUTF8(wave, int(strnlen(wave, sizeof wave)));
    }
};

// Records the processor's notifications.
struct RecordingListener : CHalvexa::Listener
{
    std::vector<std::pair<int, float>> parameters;
    int morphAssign = 0, padMode = 0, octaveShift = 0, layerActivation = 0;

    void parameterChanged(int index, float value) override { parameters.emplace_back(index, value); }
    void programChanged() override {}
    void morphAssignChanged() override { ++morphAssign; }
    void padModeChanged() override { ++padMode; }
    void octaveShiftChanged() override { ++octaveShift; }
    void layerActivationChanged() override { ++layerActivation; }
};

class DispatchFixture : public ::testing::Test
{
protected:
    static constexpr int kBlock = 256;
    using Access = CHalvexaTestAccess;

    void SetUp() override
    {
        processor = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3,
                                               juce::PluginHostType::UnknownHost);
        processor->setRateAndBufferSizeDetails(44100.0, kBlock);
        processor->prepareToPlay(44100.0, kBlock);
    }
    void TearDown() override { processor.reset(); }

    // Renders one block with the given events into a buffer of the given channel count.
    juce::AudioBuffer<float> process(const juce::MidiBuffer& events, int samples = kBlock, int channels = 10)
    {
        juce::AudioBuffer<float> buffer(channels, samples);
        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(ch), 0.5f, samples);
        lastMidi = events;
        processor->processBlock(buffer, lastMidi);
        // What the audio thread marked reaches the listeners on the editor's next timer tick.
        processor->deliverPendingNotifications();
        return buffer;
    }
    void processMessages(std::initializer_list<std::pair<juce::MidiMessage, int>> messages, int samples = kBlock)
    {
        juce::MidiBuffer midi;
        for (const auto& [message, position] : messages)
            midi.addEvent(message, position);
        process(midi, samples);
    }
    void controller(int c, int v, int channel = 1) { processMessages({ { juce::MidiMessage::controllerEvent(channel, c, v), 0 } }); }

    CProgram& program() { return processor->getCurrentProgramRecord(); }
    CLayer& layer(int k) { return program().layers[k]; }
    CVoice& voice(int i) { return processor->getVoices()[size_t(i)]; }
    const VoiceAllocator& notes() { return processor->getVoiceAllocator(); }
    int64_t voiceStartSample(int i) { return notes().voiceStart(i).sample; }
    int64_t samplesRendered() { return processor->getBlockRenderer().samplesRendered(); }
    // A key's voice sounds until its release; a released voice may still fade out or be idle.
    static bool held(const CVoice& v) { return v.ampEnv.stage >= 1 && v.ampEnv.stage <= 3; }
    static bool released(const CVoice& v) { return v.ampEnv.stage == 0 || v.ampEnv.stage == 4; }
    std::vector<int> heldVoices()
    {
        std::vector<int> indices;
        for (int i = 0; i < 128; ++i)
            if (held(voice(i)))
                indices.push_back(i);
        return indices;
    }
    // Releases a key and keeps its voices in their release, as they are while they fade out.
    void releaseWithTail(int note)
    {
        std::vector<int> sounding;
        for (int i = 0; i < 128; ++i)
            if (voice(i).ampEnv.stage != 0 && voice(i).note == note)
                sounding.push_back(i);
        processor->noteOff(note);
        for (int i : sounding)
            voice(i).ampEnv.stage = 4;
    }
    int soundingCount()
    {
        int n = 0;
        for (int i = 0; i < 128; ++i)
            n += voice(i).ampEnv.stage != 0 ? 1 : 0;
        return n;
    }

    ScopedTestHome home;
    std::unique_ptr<CHalvexa> processor;
    juce::MidiBuffer lastMidi;
};
