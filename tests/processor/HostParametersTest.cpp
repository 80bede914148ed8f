// The 456 host parameters over the bank: layout, names, byte rounding, MIDI out, listeners and
// gestures.

#include "processor/CHalvexa.h"
#include "processor/HostParameterTable.h"
#include "support/HostEventSpy.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// SetUp prepares each test's processor at 44.1 kHz with 64-sample blocks. renderOneBlock runs one
// block with empty MIDI in and returns what the processor wrote into that buffer, which is how
// controller output is observed.
class HostParameters : public ::testing::Test
{
protected:
    ScopedTestHome home;
    CHalvexa synth { juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost };

    CLayer& layer(int i) { return synth.getCurrentProgramRecord().layers[i]; }

    void SetUp() override { synth.prepareToPlay(44100.0, 64); }

    // The MIDI the processor returns from one block with no input.
    juce::MidiBuffer renderOneBlock()
    {
        juce::AudioBuffer<float> audio(synth.getTotalNumOutputChannels(), 64);
        juce::MidiBuffer midi;
        synth.processBlock(audio, midi);
        return midi;
    }
};

// Each entry carries the listener's tag, so one shared log shows which listener heard what and in
// which order. Values are formatted by juce::String, so 0.5 logs as "0.5".
struct RecordingListener final : CHalvexa::Listener
{
    std::vector<std::string>& log;
    std::string tag;
    RecordingListener(std::vector<std::string>& l, std::string t) : log(l), tag(std::move(t)) {}
    void parameterChanged(int index, float value) override
    {
        log.push_back(tag + ":param " + std::to_string(index) + " " + juce::String(value).toStdString());
    }
    void programChanged() override { log.push_back(tag + ":program"); }
    void morphAssignChanged() override { log.push_back(tag + ":morph"); }
    void padModeChanged() override { log.push_back(tag + ":pad"); }
    void octaveShiftChanged() override { log.push_back(tag + ":octave"); }
    void layerActivationChanged() override { log.push_back(tag + ":layers"); }
};

// Copies each outgoing message's raw bytes for direct comparison with {status, controller, value}
// triples, and fails if any message is not at sample 0.
std::vector<std::vector<uint8_t>> controllerMessages(const juce::MidiBuffer& buffer)
{
    std::vector<std::vector<uint8_t>> out;
    for (const auto m : buffer)
    {
        EXPECT_EQ(m.samplePosition, 0);
        out.emplace_back(m.data, m.data + m.numBytes);
    }
    return out;
}
} // namespace

TEST_F(HostParameters, IndexLayoutNamesAndStorage)
{
    using Read = float (*)(const CProgramBank&, const CProgram&);
    // index, host value set, name, the bank field it lands in, what that field then holds, and
    // what the host reads back
    struct Case { int index; float set; const char* name; Read stored; float storedValue; float readBack; };
    // Continuous indices are layer × 74 + 2 × item, plus 1 for the depth half; discrete ones start
    // at 296 with 40 items a layer. Byte items store host × scale rounded half to even and read
    // back byte / scale. Filter_Type 0.55 gives 11 and reads 11 / 20 = 0.55. Lfo2_Destination 0.25
    // gives 2.5, so 2, read as 0.2; 0.35 gives 4, read as 0.4. Indices 303 and 325 share a name
    // but fill different fields.
    const Case cases[] = {
        { 0, 0.3f, "A:Lfo1_Rate", [](const CProgramBank&, const CProgram& p) { return p.layers[0].Lfo1_Rate.value; }, 0.3f, 0.3f },
        { 1, 0.7f, "A:Lfo1_Rate_S", [](const CProgramBank&, const CProgram& p) { return p.layers[0].Lfo1_Rate.depth; }, 0.7f, 0.7f },
        { 74 + 2 * 20, 0.25f, "B:Fil_Freq", [](const CProgramBank&, const CProgram& p) { return p.layers[1].Fil_Freq.value; }, 0.25f, 0.25f },
        { 295, 0.9f, "D:Wave_Finetune_S", [](const CProgramBank&, const CProgram& p) { return p.layers[3].Wave_Finetune.depth; }, 0.9f, 0.9f },
        { 359, 0.55f, "B:Filter_Type", [](const CProgramBank&, const CProgram& p) { return float(p.layers[1].Filter_Type); }, 11, 0.55f },
        { 300, 0.25f, "A:Lfo2_Destination", [](const CProgramBank&, const CProgram& p) { return float(p.layers[0].Lfo2_Destination); }, 2, 0.2f },
        { 300, 0.35f, "A:Lfo2_Destination", [](const CProgramBank&, const CProgram& p) { return float(p.layers[0].Lfo2_Destination); }, 4, 0.4f },
        { 296 + 80 + 14, 0.3f, "C:Osc1_Waveform", [](const CProgramBank&, const CProgram& p) { return float(p.layers[2].Osc1_Waveform); }, 3, 0.3f },
        { 296 + 7, 0.1f, "A:Modenv_Destination", [](const CProgramBank&, const CProgram& p) { return float(p.layers[0].Modenv_Destination); }, 1, 0.1f },
        { 296 + 29, 0.3f, "A:Modenv_Destination", [](const CProgramBank&, const CProgram& p) { return float(p.layers[0].mod_dst); }, 3, 0.3f },
        { 328, 0.3f, "A:Pitch_Bend", [](const CProgramBank& b, const CProgram&) { return b.globals.pitchBend; }, 0.3f, 0.3f },
        { 329, 0.3f, "A:Mod_Wheel", [](const CProgramBank& b, const CProgram&) { return b.globals.modWheel; }, 0.3f, 0.3f },
        { 296 + 34, 0.8f, "A:ModEnd_Amount", [](const CProgramBank&, const CProgram& p) { return p.layers[0].ModEnd_Amount.value; }, 0.8f, 0.8f },
        { 296 + 35, 0.2f, "A:ModEnd_Amount_S", [](const CProgramBank&, const CProgram& p) { return p.layers[0].ModEnd_Amount.depth; }, 0.2f, 0.2f },
        { 455, 0.6f, "D:*Reserved*", [](const CProgramBank&, const CProgram&) { return 0.0f; }, 0.0f, 0.6f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The processor's indexed call stores what it is given, so depth halves keep 0.7 and 0.2
        // as depths with no host mapping.
        synth.setParameter(c.index, c.set);
        EXPECT_EQ(synth.getParameterName(c.index), c.name);
        EXPECT_FLOAT_EQ(c.stored(synth.getBank(), synth.getCurrentProgramRecord()), c.storedValue);
        EXPECT_FLOAT_EQ(synth.getParameter(c.index), c.readBack);
        EXPECT_EQ(synth.getParameterText(c.index), juce::String(c.readBack));
    }
    EXPECT_EQ(synth.getNumParameters(), kNumHostParameters);
}

TEST_F(HostParameters, EveryNameFollowsTheLayerLetterPattern)
{
    for (int i = 0; i < kNumHostParameters; ++i)
    {
        const auto name = synth.getParameterName(i);
        // Continuous names take their letter from index / 74, discrete ones from (index −
        // kFirstDiscreteParameter) / 40. Among continuous slots every odd index, the depth half,
        // ends in "_S".
        const int layerOfIndex = i < kFirstDiscreteParameter ? i / 74 : (i - kFirstDiscreteParameter) / 40;
        EXPECT_EQ(name[0], juce::juce_wchar('A' + layerOfIndex)) << i;
        EXPECT_EQ(name[1], ':') << i;
        if (i < kFirstDiscreteParameter)
        {
            EXPECT_EQ(name.endsWith("_S"), (i & 1) == 1) << name;
        }
    }
    EXPECT_EQ(synth.getParameterName(455), "D:*Reserved*");
}

TEST_F(HostParameters, WheelsOfLayersBToDAreShadowOnly)
{
    const auto bankBefore = synth.getBank().globals;
    // 368 and 369 are 296 + 40 + 32 and + 33, layer B's bend and wheel. They hold what was
    // written, but the bank globals stay byte-identical and layer A's wheels (328, 329) keep their
    // defaults.
    synth.setParameter(369, 0.3f);  // layer B's Mod_Wheel
    synth.setParameter(368, 0.9f);  // layer B's Pitch_Bend
    EXPECT_FLOAT_EQ(synth.getParameter(369), 0.3f);
    EXPECT_FLOAT_EQ(synth.getParameter(368), 0.9f);
    EXPECT_EQ(std::memcmp(&bankBefore, &synth.getBank().globals, sizeof bankBefore), 0);
    EXPECT_FLOAT_EQ(synth.getParameter(329), 0.0f);
    EXPECT_FLOAT_EQ(synth.getParameter(328), 0.5f);
}

TEST_F(HostParameters, ByteConversionSaturatesAndRoundsHalfToEven)
{
    struct Case { float value; float scale; uint8_t byte; };
    const Case cases[] = {
        { 0.25f, 10, 2 }, { 0.35f, 10, 4 }, { 0.05f, 10, 0 }, { 0.15f, 10, 2 }, { 1.0f, 10, 10 },
        { 0.55f, 20, 11 }, { 0.525f, 20, 10 }, { -3.0f, 10, 0 }, { 1e9f, 10, 255 }, { 25.4f, 10, 254 },
        { std::numeric_limits<float>::infinity(), 10, 255 }, { std::numeric_limits<float>::quiet_NaN(), 10, 0 },
    };
    // The cases pin half-to-even rounding of value × scale and saturation to 0..255. 0.15 × 10 =
    // 1.5 gives 2, and 0.525 × 20 = 10.5 gives 10. 25.4 × 10 gives 254. −3 and NaN give 0, while
    // 1e9 and infinity give 255.
    for (const auto& c : cases)
        EXPECT_EQ(hostValueToByte(c.value, c.scale), c.byte) << c.value << " x " << c.scale;

    // 1e30 saturates Lfo1_Sync at 255, and the indexed read 255 / 10 = 25.5 is not clamped to 1,
    // unlike the framework object's value.
    synth.setParameter(296, 1e30f);
    EXPECT_EQ(layer(0).Lfo1_Sync, 255);
    EXPECT_FLOAT_EQ(synth.getParameter(296), 25.5f) << "a byte above 10 reads above 1";
}

TEST_F(HostParameters, IndicesOutsideTheTableDoNothing)
{
    std::vector<std::string> log;
    RecordingListener listener(log, "l");
    synth.addListener(&listener);
    const auto before = std::make_unique<CProgramBank>(synth.getBank());
    // The indices are negative, just past 455, and both int extremes. For each, writes change no
    // byte of the bank and notify no listener; reads give 0 and an empty name.
    for (int index : { -1, -456, 456, 457, 100000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
    {
        synth.setParameter(index, 0.5f);
        EXPECT_EQ(synth.getParameter(index), 0.0f);
        EXPECT_TRUE(synth.getParameterName(index).isEmpty());
    }
    EXPECT_EQ(std::memcmp(before.get(), &synth.getBank(), sizeof(CProgramBank)), 0);
    EXPECT_TRUE(log.empty());
    synth.removeListener(&listener);
}

TEST_F(HostParameters, MidiOutQueuesControllersOnChannelOne)
{
    struct Case { int index; float value; std::vector<std::vector<uint8_t>> sent; };
    const std::vector<Case> cases = {
        { 0, 1.0f, { { 0xB0, 19, 127 } } },
        { 1, 1.0f, {} },                                 // depth half
        { 74 + 2 * 15, 0.5f, { { 0xB0, 7, 63 } } },       // B:Amp_Gain
        { 296 + 23, 0.55f, { { 0xB0, 44, 69 } } },        // Filter_Type
        { 296 + 34, 1.0f, { { 0xB0, 29, 127 } } },        // ModEnd_Amount
        { 296 + 35, 1.0f, {} },                           // its depth half
        { 2 * 23, 0.5f, {} },                             // Pan_Position has none
        { 328, 1.0f, {} },
        { 0, 2.0f, { { 0xB0, 19, 254 & 0x7F } } },        // low seven bits of (int)(v x 127)
        { 0, -1e30f, { { 0xB0, 19, 0 } } },               // saturated, never undefined
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        // midiOut is reset to 1 before each case. A value half sends one controller on channel 1
        // (0xB0) with value × 127 truncated: 0.5 gives 63, 0.55 gives 69, and 2.0 gives 254, cut
        // to its low seven bits, 126. Depth halves, Pan_Position and Pitch_Bend send nothing.
        synth.midiOut = 1;
        synth.setParameter(c.index, c.value);
        EXPECT_EQ(controllerMessages(renderOneBlock()), c.sent);
    }
    // With midiOut at 0, the same write that sent controller 19 above produces no MIDI at all.
    synth.midiOut = 0;
    synth.setParameter(0, 1.0f);
    EXPECT_TRUE(renderOneBlock().isEmpty());
}

TEST_F(HostParameters, ListenersInRegistrationOrderWithoutDuplicates)
{
    std::vector<std::string> log;
    RecordingListener first(log, "1"), second(log, "2");
    synth.addListener(&first);
    synth.addListener(&second);
    // Adding the same listener twice leaves one registration, so each notice appears once per
    // listener.
    synth.addListener(&first);  // already there
    synth.setParameter(3, 0.5f);
    EXPECT_TRUE(log.empty()) << "a host's parameter call (maybe on its audio thread) only marks the change";
    // Marked parameter changes go out in registration order when delivered, and notifyListeners
    // then calls every listener directly. So both param entries precede both pad entries.
    synth.deliverPendingNotifications();
    synth.notifyListeners(&CHalvexa::Listener::padModeChanged);
    EXPECT_EQ(log, (std::vector<std::string> { "1:param 3 0.5", "2:param 3 0.5", "1:pad", "2:pad" }));
    synth.deliverPendingNotifications();
    EXPECT_EQ(log.size(), 4u) << "delivered once";

    log.clear();
    synth.removeListener(&first);
    // A program change made through setCurrentProgram reaches the remaining listener with no
    // delivery call.
    synth.setCurrentProgram(5);
    EXPECT_EQ(log, (std::vector<std::string> { "2:program" }));
    synth.removeListener(&second);
    synth.removeListener(&second);  // not there any more: nothing happens
    // With no listener left, a change delivered later adds nothing, so the log keeps its single
    // entry.
    synth.setParameter(3, 0.1f);
    synth.deliverPendingNotifications();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(HostParameters, GesturesBracketTheValueHalfOrTheDiscreteItem)
{
    hosttest::HostEventSpy host;
    synth.addListener(&host);
    struct Case { int layer, item; bool discrete; int index; };
    // Each case maps (layer, item, discrete) to its host index: continuous is 74 × layer + 2 ×
    // item (1, 20 gives 114), discrete is 296 + 40 × layer + item (2, 5 gives 381). The spy must
    // see begin, one set carrying the current value clamped to 0..1, then end.
    const Case cases[] = { { 0, 0, false, 0 }, { 1, 20, false, 114 }, { 3, 36, false, 294 },
                           { 0, 23, true, 319 }, { 2, 5, true, 381 }, { 3, 39, true, 455 } };
    for (const auto& c : cases)
    {
        host.events.clear();
        synth.beginParameterGesture(c.layer, c.item, c.discrete);
        synth.endParameterGesture(c.layer, c.item, c.discrete);
        const auto value = juce::String(juce::jlimit(0.0f, 1.0f, synth.getParameter(c.index))).toStdString();
        EXPECT_EQ(host.words(true), (std::vector<std::string> { "begin " + std::to_string(c.index),
                                                            "set " + std::to_string(c.index) + " " + value,
                                                            "end " + std::to_string(c.index) }));
    }
    host.events.clear();
    // Layer 4, continuous item 37, discrete item 40 and layer −1 each lie just past the table's
    // ends (four layers, items 0..36 continuous, 0..39 discrete).
    synth.beginParameterGesture(4, 0, false);
    synth.beginParameterGesture(0, 37, false);
    synth.endParameterGesture(0, 40, true);
    synth.beginParameterGesture(-1, 0, true);
    EXPECT_TRUE(host.events.empty()) << "items outside the table have no gesture";
    synth.removeListener(&host);
}

TEST_F(HostParameters, LearnTargetFollowsTheLastHostParameterButNotPitchBend)
{
    synth.learnTarget = 42;
    juce::AudioBuffer<float> audio(synth.getTotalNumOutputChannels(), 64);
    juce::MidiBuffer midi;
    // The pitch wheel value 96 << 7 sets the bend global to its upper seven bits over 127, 96 /
    // 127, while learnTarget stays at the 42 set above.
    midi.addEvent(juce::MidiMessage::pitchWheel(1, 96 << 7), 3);
    synth.processBlock(audio, midi);
    EXPECT_FLOAT_EQ(synth.getBank().globals.pitchBend, 96.0f / 127.0f);
    EXPECT_EQ(synth.learnTarget, 42) << "a pitch bend is not a parameter to learn";
    // index set last -> control id of its key in the map
    const std::pair<int, int> cases[] = {
        { 0, 19 },          // lfo1_rate
        { 1, 19 },          // its depth half: the same control
        { 296 + 23, 44 },   // filter_type
        { 329, 1 },         // mod_wheel
        { 296 + 8, 50 },    // misc_unison: the name was entered last with 50
        { 328, -1 },        // pitch_bend: no control
        { 296 + 36, -1 },   // reserved: no key
    };
    // Each write moves learnTarget to its slot's control id, the same for both halves of a pair.
    // Slots without a control or key set −1 rather than keeping the previous target.
    for (const auto& [index, id] : cases)
    {
        synth.setParameter(index, 0.5f);
        EXPECT_EQ(synth.learnTarget, id) << index << ": never bank select (0) for an unknown control";
    }
}

TEST_F(HostParameters, FrameworkParameterObjectsReadAndWriteTheBank)
{
    const auto& params = synth.getParameters();
    ASSERT_EQ(params.size(), kNumHostParameters);
    EXPECT_EQ(params[359]->getName(64), "B:Filter_Type");
    // The framework objects share the indexed call's byte rounding: 0.55 on B:Filter_Type stores
    // 11, reads back 0.55 and shows as "0.55".
    params[359]->setValue(0.55f);
    EXPECT_EQ(layer(1).Filter_Type, 11);
    EXPECT_FLOAT_EQ(params[359]->getValue(), 0.55f);
    EXPECT_EQ(params[359]->getCurrentValueAsText(), "0.55");
    EXPECT_EQ(params[300]->getText(0.25f, 16), "0.2") << "the text of the byte the value becomes";
    EXPECT_FLOAT_EQ(params[2 * 20]->getDefaultValue(), 1.0f) << "Fil_Freq";
    EXPECT_FLOAT_EQ(params[296 + 14]->getDefaultValue(), 0.1f) << "Osc1_Waveform 1";
    // Byte 30 is 30 / 10 = 3 on the indexed scale, yet the framework object reports it clamped to
    // 1.0.
    layer(0).Lfo1_Sync = 30;
    EXPECT_FLOAT_EQ(params[296]->getValue(), 1.0f) << "hosts get 0..1";
}

TEST_F(HostParameters, ShadowOnlyParametersAreNotAutomatableAndStartAtLayerAsWheelDefaults)
{
    const auto& params = synth.getParameters();
    ASSERT_EQ(params.size(), kNumHostParameters);
    int notAutomatable = 0;
    for (int i = 0; i < kNumHostParameters; ++i)
    {
        // k is the item within a discrete layer, or −1 for continuous slots. Items 36 to 39 of
        // every layer (16) and wheel items 32 and 33 of layers B to D (6) are shadow-only, 22 in
        // all.
        const int k = i < kFirstDiscreteParameter ? -1 : (i - kFirstDiscreteParameter) % 40;
        const int layerOfIndex = i < kFirstDiscreteParameter ? i / 74 : (i - kFirstDiscreteParameter) / 40;
        const bool shadowOnly = k >= 36 || (layerOfIndex > 0 && (k == 32 || k == 33));
        EXPECT_EQ(params[i]->isAutomatable(), !shadowOnly) << synth.getParameterName(i);
        notAutomatable += shadowOnly ? 1 : 0;
        if (k == 32 || k == 33)
        {
            // Every layer's wheels start as layer A's do: bend centred, mod wheel down.
            const float expected = k == 32 ? 0.5f : 0.0f;
            EXPECT_FLOAT_EQ(synth.getParameter(i), expected) << synth.getParameterName(i);
            EXPECT_FLOAT_EQ(params[i]->getDefaultValue(), expected) << synth.getParameterName(i);
        }
    }
    EXPECT_EQ(notAutomatable, 16 + 6);
}
