// What the knobs and wheels write into the program and report to the host, the readouts they show,
// and the User Morph Assign mode that decides which half of a pair the knobs edit.

#include "editor/CHalvexaEditor.h"
#include "editor/DisplayValue.h"
#include "editor/KnobBindings.h"
#include "processor/HostParameterTable.h"

#include <cmath>

namespace
{
using halvexa::KnobBinding;
using halvexa::ReadoutRule;

// The wheels are layer A's discrete items 32 and 33 (host parameters 328 and 329).
constexpr int kPitchBendIndex = hostParameterIndex(0, 32, true);
constexpr int kModWheelIndex = hostParameterIndex(0, 33, true);
static_assert(kPitchBendIndex == kPitchBendParameter && kModWheelIndex == 329);
constexpr int kWaveformNoise = 3;

int editLayerOf(CHalvexa& synth)
{
    return juce::jlimit(0, kNumLayers - 1, int(synth.getBank().globals.editLayer));
}

// The host parameters that one edit or touch of a knob reaches: the edited layer's, or all four.
struct LayerIndices
{
    std::array<int, kNumLayers> index {};
    int count = 0;
};

LayerIndices indicesOf(const KnobBinding& b, bool sense, bool allLayers, int editLayer)
{
    LayerIndices out;
    for (int layer = 0; layer < kNumLayers; ++layer)
        if (allLayers || layer == editLayer)
            out.index[size_t(out.count++)] = sense ? b.senseIndex(layer) : b.valueIndex(layer);
    return out;
}

// Through the parameter object, as the framework's indexed call would, so the host hears of it.
void setNotifyingHost(CHalvexa& synth, int index, float storedValue)
{
    if (auto* parameter = synth.getParameters()[index])
        parameter->setValueNotifyingHost(hostValueOf(index, storedValue));
}

juce::String percentText(float fraction)
{
    return juce::String::formatted("%.1f%%", double(fraction * 100.0f));
}

// The name a knob's readout shows; three rows name what the layer's modes make of them.
juce::String readoutNameOf(const KnobBinding& b, const CLayer& layer)
{
    if (b.rule == ReadoutRule::lfo2Amount && layer.Lfo2_Arp_Hold != 0)
        return "Arpeggiator range";
    if (b.rule == ReadoutRule::fmOrTune && (layer.Osc_Mode & 2) != 0)
        return "Osc1 Tune";
    if (b.rule == ReadoutRule::coarse && layer.Osc2_Waveform == kWaveformNoise)
        return (layer.Osc_Mode & 1) == 0 ? "Osc2 Noise Colour" : "Osc2 Sync Wave";
    return b.readoutName;
}

juce::String semitonesOfCoarse(float shown)
{
    return juce::String::formatted("%.0f Semitone(s)", double(std::floor((shown - 0.5f) * 120.0f)));
}

// The value readout. v: the knob's value; x: the half being edited, as now stored; m: the pair
// as shown (at full morph while the sensitivity is edited).
juce::String readoutValueOf(CHalvexa& synth, const KnobBinding& b, const CLayer& layer, float v, float x, float m)
{
    const float rate = synth.getInternalSampleRate();
    switch (b.rule)
    {
        case ReadoutRule::percent: return percentText(v);
        case ReadoutRule::invertedPercent: return percentText(1.0f - x);
        case ReadoutRule::period:
        {
            const bool sync = b.syncFlag != nullptr && layer.*(b.syncFlag) != 0;
            const float period = synth.getLfoPeriodSamples(m, sync);
            if (sync)
                return juce::String::formatted("%.1f Tick(s)", double(period / synth.getSixteenthSamples()));
            return juce::String::formatted("%.3f Hz (%.3f S)", double(rate / period), double(period / rate));
        }
        case ReadoutRule::lfo2Amount:
            if (layer.Lfo2_Arp_Hold != 0)
                return juce::String::formatted("%d Octave(s)", 1 - int(x * -4.0f));
            return percentText(x);
        case ReadoutRule::seconds: return formatDisplayValue(CHalvexa::getEnvelopeSeconds(x)) + " Seconds";
        case ReadoutRule::bipolar: return juce::String::formatted("%.1f%%", double((m - 0.5f) * 200.0f));
        case ReadoutRule::fmOrTune:
            if ((layer.Osc_Mode & 2) != 0)
                return juce::String::formatted("%.1f Semitone(s)", double(m * 12.0f));
            return percentText(x);
        case ReadoutRule::coarse:
            if (layer.Osc2_Waveform == kWaveformNoise)
            {
                if ((layer.Osc_Mode & 1) == 0)
                    return percentText(x);
                return juce::String::formatted("%.0f", double(std::floor(m * 8.0f)));
            }
            return semitonesOfCoarse(m);
        case ReadoutRule::fine: return juce::String::formatted("%.3f Semitone(s)", double(x - 0.5f));
        case ReadoutRule::mix:
            return juce::String::formatted("OSC1 %.1f%% : %.1f%% OSC2", double((1.0f - x) * 100.0f), double(x * 100.0f));
        case ReadoutRule::pan: return juce::String::formatted("%.2f", double((x - 0.5f) * 2.0f));
        case ReadoutRule::delayTime:
        {
            const float samples = float(synth.getDelaySamples(x, layer));
            if (layer.Delay_Sync == 0)
                return juce::String::formatted("%.3f Seconds", double(samples / rate));
            return juce::String::formatted("%.1f Tick(s)", double(samples / synth.getSixteenthSamples()));
        }
        case ReadoutRule::waveCoarse: return semitonesOfCoarse(m);
    }
    return {};
}

// The signed aftertouch amount in percent: 127 and -128 are the two full ends.
juce::String aftertouchText(int amount)
{
    const float a = float(amount);
    return percentText(amount >= 0 ? a / 127.0f : a / 128.0f);
}
} // namespace

void CHalvexaEditor::handleControlTouch(bool touched, int allLayers, juce::Component* control)
{
    // While any control is held both readouts stay up; they hide again after the last release.
    if (touched ? touches.hold(control) : touches.release(control))
    {
        for (auto* readout : { readoutNameText, readoutValueText })
            if (readout != nullptr)
                readout->setPinned(touched);
    }

    if (!touched)
    {
        // The release ends what this touch began, not what the edited layer would give now.
        touches.endGestures(control);
        // A held knob kept its value through program and layer changes; let go, it shows the
        // program and layer now edited again, so its next movement starts from there.
        refreshParameterKnobs();
        return;
    }

    const auto row = std::find(parameterKnobs.begin(), parameterKnobs.end(), control) - parameterKnobs.begin();
    if (control == nullptr || row >= std::ptrdiff_t(parameterKnobs.size()))
        return;
    const auto& binding = halvexa::knobBindings[size_t(row)];
    if (!binding.hasGestures())
        return;
    if (allLayers != 0 && allLayers != 1)
        return;
    const auto indices = indicesOf(binding, false, allLayers == 1, editLayerOf(synth));
    touches.beginGestures(control, indices.index.data(), indices.count);
}

void CHalvexaEditor::knobValueChanged(HalvexaAfterTouchSenseKnob* knob, int what, bool allLayers)
{
    const auto row = std::find(parameterKnobs.begin(), parameterKnobs.end(), knob) - parameterKnobs.begin();
    if (knob == nullptr || row >= std::ptrdiff_t(parameterKnobs.size()))
        return;
    if (what != HalvexaAfterTouchSenseKnob::editedValue && what != HalvexaAfterTouchSenseKnob::editedSense
        && what != HalvexaAfterTouchSenseKnob::editedIntValue)
        return;

    const auto& binding = halvexa::knobBindings[size_t(row)];
    const int editLayer = editLayerOf(synth);
    auto& layer = synth.getCurrentProgramRecord().layers[editLayer];
    const auto name = readoutNameOf(binding, layer);

    // The aftertouch amount belongs to the edited layer alone and is not a host parameter.
    if (what == HalvexaAfterTouchSenseKnob::editedIntValue)
    {
        layer.Aftertouch_Sense[binding.aftertouchIndex] = knob->getIntValue();
        showReadout("Aftertouch Amount", aftertouchText(layer.Aftertouch_Sense[binding.aftertouchIndex]));
        return;
    }

    const bool sense = what == HalvexaAfterTouchSenseKnob::editedSense;
    const float edited = float(sense ? knob->getSense() : knob->getValue());
    const auto indices = indicesOf(binding, sense, allLayers, editLayer);
    for (int i = 0; i < indices.count; ++i)
        setNotifyingHost(synth, indices.index[size_t(i)], edited);

    const auto& pair = layer.*(binding.pair);
    const float x = sense ? pair.depth : pair.value;
    const float m = displayPair(sense, &pair.value);
    auto valueText = readoutValueOf(synth, binding, layer, float(knob->getValue()), x, m);
    if (sense)
    {
        const auto senseText = percentText(edited);
        valueText = valueText.isEmpty() ? senseText : senseText + " > " + valueText;
        showReadout(name + " Sense", valueText);
    }
    else
    {
        showReadout(name, valueText);
    }

    // The whole-octave LEDs follow their coarse knobs at once.
    if (binding.pair == &CLayer::Osc2_Coarse)
        refreshOsc2OctaveLed();
    else if (binding.pair == &CLayer::Wave_Semitones)
        refreshWaveOctaveLed();
}

void CHalvexaEditor::imageKnobValueChanged(HalvexaImageKnob* knob)
{
    if (knob == nullptr)
        return;
    auto& globals = synth.getBank().globals;
    const float value = float(knob->getValue());

    // The master volume is the bank's own and no host parameter.
    if (knob == masterVolumeKnob)
    {
        globals.masterVolume = value;
        showReadout("Master Volume", percentText(globals.masterVolume));
        return;
    }

    // Each wheel movement is a complete gesture of its own.
    const bool bend = knob == pitchWheelKnob;
    if (!bend && knob != modWheelKnob)
        return;
    const int index = bend ? kPitchBendIndex : kModWheelIndex;
    auto* parameter = synth.getParameters()[index];
    if (parameter != nullptr)
        parameter->beginChangeGesture();
    float& stored = bend ? globals.pitchBend : globals.modWheel;
    stored = value;
    setNotifyingHost(synth, index, stored);
    if (parameter != nullptr)
        parameter->endChangeGesture();

    if (bend)
        showReadout("Pitchbend Stick", juce::String::formatted("%.1f%%", double((globals.pitchBend - 0.5f) * 200.0f)));
    else
        showReadout("Modulation Wheel", percentText(globals.modWheel));
}

void CHalvexaEditor::setMorphAssignMode(bool on)
{
    synth.morphAssign = on ? 1 : 0;
    for (auto* knob : parameterKnobs)
        if (knob != nullptr)
            knob->setMorphAssign(on);
}

bool CHalvexaEditor::isMorphAssignMode() const
{
    return synth.morphAssign == 1;
}
