// The layer renderer: sequencers, LFOs or arpeggiator, the layer's voices and its effect chain.

#include "core/processor/CHalvexa.h"

#include "core/processor/ProcessWide.h"
#include "core/render/Arpeggiator.h"
#include "core/render/AutoPan.h"
#include "core/render/GateSequencer.h"
#include "core/render/LayerLfos.h"
#include "core/render/StereoDelay.h"
#include "core/render/TempoMath.h"
#include "core/voice/CEnvelope.h"
#include "core/voice/MorphPair.h"

namespace
{
// The arpeggiator's steps act on the layer's voices through the processor's note handling.
class LayerArpeggiatorVoices final : public ArpeggiatorVoices
{
public:
    LayerArpeggiatorVoices(CHalvexa& owner, int layerIndex) : processor(owner), layer(layerIndex) {}
    // Ending a step releases every sounding voice of this layer at once, whatever its note.
    void releaseArpeggiatedVoices() override { processor.releaseLayerVoices(layer); }
    void startArpeggiatedNote(int note) override { processor.startArpeggiatedNote(note, layer); }

private:
    CHalvexa& processor;
    int layer;
};
} // namespace

// Voices of other layers are untouched, so one layer's arpeggiator never cuts another layer's
// notes.
void CHalvexa::releaseLayerVoices(int layer)
{
    for (auto& voice : *voices)
        if (voice.isSounding() && voice.layerIndex == layer)
            voice.release();
}

// Arpeggiated notes reuse the velocity of the last key played. Passing false as othersHeld makes
// each one start as a non-legato note.
void CHalvexa::startArpeggiatedNote(int note, int layer)
{
    startVoice(note, lastVelocity, layer, false);
}

const CWaveSet* CHalvexa::layerWaveSet(int layer) const
{
    // Masking with 3 maps any layer number onto one of the loaders 0..3.
    return waveLoaders[size_t(layer & 3)].getWaveSet();
}

void CHalvexa::clearEffectTails(int layer)
{
    // Empties both the chorus lines and the delay of the layer, so signal stored in them stops
    // carrying on.
    choruses[size_t(layer)].clearLines();
    layerDelays[layer].clear();
}

double CHalvexa::getHostTempo() const
{
    // Every tempo-derived length goes through sanitizeTempo, since processBlock stores a bpm of 0
    // when the host reports none.
    return sanitizeTempo(positionInfo.bpm);
}

float CHalvexa::getSixteenthSamples() const
{
    // These lengths are computed at the internal rate rather than the host rate, so they follow
    // the render quality.
    return sixteenthSamples(getInternalSampleRate(), getHostTempo());
}

float CHalvexa::getLfoPeriodSamples(float v, bool sync) const
{
    return lfoPeriodSamples(v, sync, getInternalSampleRate(), getHostTempo());
}

int CHalvexa::getDelaySamples(float v, const CLayer& layer) const
{
    // Delay_Sync selects the tempo-synced reading of the delay time value.
    return delaySamples(v, layer.Delay_Sync != 0, getInternalSampleRate(), getHostTempo());
}

float CHalvexa::getEnvelopeSeconds(float p)
{
    return ::getEnvelopeSeconds(p);
}

// The steps run in a fixed order: gate and modulation sequencer, LFO 2 or arpeggiator, LFO 1,
// voices, effects. The voices read the buffers the earlier steps filled, and the finished layer is
// added onto the master pair.
void CHalvexa::renderLayer(float* masterL, float* masterR, int n, int layerIndex)
{
    // renderBlock advances these pointers after each segment, so they point at the current segment
    // of this layer's output.
    float* left = layerOutputs[size_t(2 * layerIndex)];
    float* right = layerOutputs[size_t(2 * layerIndex + 1)];
    juce::FloatVectorOperations::clear(left, n);
    juce::FloatVectorOperations::clear(right, n);

    CLayer& layer = bank->programs[currentProgram].layers[layerIndex];
    auto& pool = *voices;
    // An inactive layer stops its voices outright instead of releasing them and adds nothing to
    // the master.
    if (layer.Layer_Active == 0)
    {
        for (auto& voice : pool)
            if (voice.isSounding() && voice.layerIndex == layerIndex)
                voice.stop();
        return;
    }

    const float rate = getInternalSampleRate();
    const double tempo = getHostTempo();
    const float wheel = bank->globals.modWheel;
    // Evaluates a morph pair of this layer from the last velocity, the mod wheel and aftertouch.
    auto morph = [&](const MorphPair CLayer::*pair) {
        return evaluateLayerPair(layer, pair, lastVelocity, wheel, aftertouch);
    };

    // The scratch buffers are shared by all layers and reused in turn, since layers render one
    // after another.
    float* gate = blockBuffers.layerScratch[0].data();
    float* lfo1 = blockBuffers.layerScratch[1].data();
    float* lfo2 = blockBuffers.layerScratch[2].data();
    float* modSeq = blockBuffers.layerScratch[3].data();
    // The LFO buffers must be zero because the LFO calls below are skipped at zero depth, yet the
    // voices still read both buffers.
    juce::FloatVectorOperations::clear(lfo1, n);
    juce::FloatVectorOperations::clear(lfo2, n);

    // Gate and modulation sequencer.
    const float gateLevel = morph(&CLayer::Gat_Level);
    // The gate level is squared: a level of 0.5 gives 0.25. Bypass bit 4 is passed as the gate's
    // bypass flag.
    const GateSequencerSettings gateSettings { gateStepSamples(rate, tempo, layer.Gate_Speed), gateLevel * gateLevel,
                                               morph(&CLayer::Mod_Level), rate, (fxBypass & 4) != 0 };
    // The counters, levels and smoothing state are per layer and carry over from block to block.
    const int step = runGateSequencer(layer, gateSettings,
                                      { gateCounters[size_t(layerIndex)], gateLevels[size_t(layerIndex)],
                                        gateSmoothing[size_t(layerIndex)] },
                                      gate, modSeq, n);
    // Only the edit layer's current step is kept in gateStep.
    if (layerIndex == bank->globals.editLayer)
        gateStep = step;

    // LFO 2, or the arpeggiator.
    if (layer.Lfo2_Arp_Hold != 0)
    {
        // The key split flag is read from layer 0, as keyInLayerRange does for the whole program.
        const CLayer& programLayer = bank->programs[currentProgram].layers[0];
        // The step count is 1 + int(4 × amount): an amount of 0.5 gives 3 and 1.0 gives 5. While
        // the arpeggiator runs, LFO 2 does not, so lfo2 stays zero.
        const ArpeggiatorSettings arp { 1 + int(4.0f * morph(&CLayer::Lfo2_Amt)),
                                        getLfoPeriodSamples(morph(&CLayer::Lfo2_Rate), layer.Lfo2_Sync != 0),
                                        programLayer.Key_Split != 0 };
        LayerArpeggiatorVoices arpVoices(*this, layerIndex);
        runArpeggiator(layer, arp, keyDown.data(), sustained.data(), n, arpVoices, processRandom());
    }
    else if (const float depth = morph(&CLayer::Lfo2_Amt); depth > 0.0f)
    {
        runLfo2(layer, lfoAmplitude(depth),
                getLfoPeriodSamples(morph(&CLayer::Lfo2_Rate), layer.Lfo2_Sync != 0), lfo2, n);
    }

    // LFO 1.
    float depth1 = morph(&CLayer::Lfo1_Amt);
    // In wheel mode 3 the wheel adds its square to the depth, capped at 1. For example, depth 0.3
    // with wheel 0.5 gives 0.55.
    if (layer.Misc_Wheel_Mode == 3)
        depth1 = std::min(1.0f, depth1 + wheel * wheel);
    if (depth1 > 0.0f)
    {
        const Lfo1Settings lfo1Settings { lfoAmplitude(depth1),
                                          getLfoPeriodSamples(morph(&CLayer::Lfo1_Rate), layer.Lfo1_Sync != 0), rate };
        runLfo1(layer, lfo1Settings, lfo1, n, processRandom());
    }

    // Voices: with unison the sides go left and right, the centre voices to both.
    bool stereo = false;
    // The layer is treated as stereo as soon as any of its sounding voices has a side of 1 or
    // more.
    for (const auto& voice : pool)
        if (voice.isSounding() && voice.layerIndex == layerIndex && voice.side >= 1)
            stereo = true;
    float* centre = blockBuffers.spare.data();
    if (stereo)
        juce::FloatVectorOperations::clear(centre, n);
    // The pool's size is taken from its array type, so the local arrays below match it.
    constexpr int kNumVoices = int(std::tuple_size_v<std::remove_reference_t<decltype(pool)>>);
    CVoice* layerVoices[kNumVoices];
    float* targets[kNumVoices];
    int count = 0;
    for (auto& voice : pool)
    {
        // The count check keeps the local arrays from overflowing.
        if (!voice.isSounding() || voice.layerIndex != layerIndex || count == kNumVoices)
            continue;
        layerVoices[count] = &voice;
        // Without stereo every voice goes to left. With stereo, side below 0 goes to centre, side
        // 0 to left and anything higher to right. The centre is then added to both sides.
        targets[count++] = !stereo ? left : voice.side < 0 ? centre : voice.side == 0 ? left : right;
    }
    CVoice::renderVoices(layerVoices, targets, count,
                         { n, rate, lfo1, lfo2, gate, rateScale, modSeq, layerWaveSet(layerIndex), aftertouch });
    if (stereo)
    {
        juce::FloatVectorOperations::add(left, centre, n);
        juce::FloatVectorOperations::add(right, centre, n);
    }

    // The effects run on the mixed pair, after the centre voices have been added.
    renderLayerEffects(layer, layerIndex, left, right, n, stereo);

    // The master pair was cleared by renderAllLayers, so the layers sum into it.
    juce::FloatVectorOperations::add(masterL, left, n);
    juce::FloatVectorOperations::add(masterR, right, n);
}

void CHalvexa::renderLayerEffects(CLayer& layer, int layerIndex, float* left, float* right, int n, bool stereo)
{
    const float rate = getInternalSampleRate();
    const double tempo = getHostTempo();
    const float wheel = bank->globals.modWheel;
    auto morph = [&](const MorphPair CLayer::*pair) {
        return evaluateLayerPair(layer, pair, lastVelocity, wheel, aftertouch);
    };
    const size_t l = size_t(layerIndex);

    // Each layer owns two limiters, index l for left and 4 + l for right. The phasers below use
    // the same split.
    if (layer.Amp_Limiter != 0)
    {
        limiters[l].process(left, n, rate);
        limiters[4 + l].process(right, n, rate);
    }
    // Misc_Unison bit 2 enables the phaser and bit 1 the chorus. In fxBypass, bit 16 bypasses the
    // phaser, 1 the chorus, 8 the pan and 2 the delay.
    if ((layer.Misc_Unison & 2) != 0 && (fxBypass & 16) == 0)
    {
        processPhaser(phaserStates[l], left, n, rate);
        processPhaser(phaserStates[4 + l], right, n, rate);
    }

    const bool chorusOn = (layer.Misc_Unison & 1) != 0 && (fxBypass & 1) == 0;
    if (chorusOn && bank->globals.classicChorus == 0)
    {
        // The right chorus runs first: with a mono layer it reads left as input, and left is
        // overwritten in place by the next line.
        modChoruses[2 * l + 1]->process(stereo ? right : left, right, n);
        modChoruses[2 * l]->process(left, left, n);
    }
    else
        choruses[l].process(left, stereo ? right : nullptr, left, right, n, rate, chorusOn);

    if (layer.Soft_Filter != 0)
    {
        processSoftFilter(softFilterStates[2 * l], left, n);
        processSoftFilter(softFilterStates[2 * l + 1], right, n);
    }

    const float panAmount = morph(&CLayer::Pan_Lfo_Amt);
    // The pan position value is doubled before it reaches the auto-panner.
    const AutoPanSettings pan { 2.0f * morph(&CLayer::Pan_Position), lfoAmplitude(panAmount),
                                lfoPeriodSamples(morph(&CLayer::Pan_Lfo_Rate), layer.Pad_Mode_Sync != 0, rate, tempo),
                                rate, (fxBypass & 8) != 0 };
    runAutoPan(layer, pan, left, right, n);

    // Feedback is scaled by 0.99, so a control at 1 gives 0.99.
    const StereoDelaySettings delay { morph(&CLayer::Dly_Level),
                                      0.99f * morph(&CLayer::L_Dly_Fdbck),
                                      0.99f * morph(&CLayer::R_Dly_Fdbck),
                                      getDelaySamples(morph(&CLayer::L_Dly_Time), layer),
                                      getDelaySamples(morph(&CLayer::R_Dly_Time), layer),
                                      layer.Delay_Cross != 0, (fxBypass & 2) != 0 };
    runStereoDelay(layerDelays[layerIndex], delay, left, right, n);
}
