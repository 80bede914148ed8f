// The layer renderer: sequencers, LFOs or arpeggiator, the layer's voices and its effect chain.

#include "core/render/LayerEngine.h"

#include "core/fx/FxBypass.h"
#include "core/render/Arpeggiator.h"
#include "core/render/AutoPan.h"
#include "core/render/GateSequencer.h"
#include "core/render/LayerLfos.h"
#include "core/render/TempoMath.h"
#include "core/util/RelaxedAtomic.h"
#include "core/voice/CEnvelope.h"
#include "core/voice/MorphPair.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

namespace
{
// The arpeggiator's steps act on the layer's voices through the owner's note handling.
class LayerArpeggiatorVoices final : public ArpeggiatorVoices
{
public:
    // Binds the layer index, so the arpeggiator's calls reach the owner's note handling for this
    // layer only.
    LayerArpeggiatorVoices(LayerNoteSink& sink, int layerIndex) : notes(sink), layer(layerIndex) {}
    void releaseArpeggiatedVoices() override { notes.releaseLayerVoices(layer); }
    void startArpeggiatedNote(int note) override { notes.startArpeggiatedNote(note, layer); }

private:
    LayerNoteSink& notes;
    int layer;
};
} // namespace

LayerEngine::LayerEngine()
{
    for (int layer = 0; layer < kNumLayers; ++layer)
    {
        // Each layer gets two modulated choruses with different settings: the even slot for the
        // left channel and the odd slot for the right.
        modChoruses[size_t(2 * layer)] = std::make_unique<CFxModChorus>(68, 230, 0.0f);
        modChoruses[size_t(2 * layer + 1)] = std::make_unique<CFxModChorus>(83, 247, 0.5f);
    }
    // Gate levels start fully open at 1, which is one condition of the gate sequencer's constant
    // fast path.
    std::fill(gateLevels.begin(), gateLevels.end(), 1.0f);
}

void LayerEngine::setSampleRate(int internalRate)
{
    for (auto& chorus : modChoruses)
        chorus->setSampleRate(internalRate);
}

void LayerEngine::clearEffectTails(int layer)
{
    choruses[size_t(layer)].clearLines();
    layerDelays[layer].clear();
}

int LayerEngine::renderLayer(const LayerBlock& block, int layerIndex, const VoiceWaveSet* waveSet, float* masterL,
                             float* masterR, float* left, float* right, int n)
{
    // These buffers are cleared before the active check, so an inactive layer still leaves silence
    // in left and right.
    juce::FloatVectorOperations::clear(left, n);
    juce::FloatVectorOperations::clear(right, n);

    CLayer& layer = block.program->layers[layerIndex];
    CVoice* pool = block.voices->data();
    if (loadRelaxed(layer.Layer_Active) == 0)
    {
        // Voices still marked on an inactive layer are stopped here, and nothing is added to the
        // mix.
        block.sounding->forEachOnLayer(pool, layerIndex, [](CVoice& voice) { voice.stop(); });
        return -1;
    }

    const float rate = block.sampleRate;
    const double tempo = block.tempo;
    const float wheel = loadRelaxed(block.globals->modWheel);
    auto morph = [&](const MorphPair CLayer::*pair) {
        return evaluateLayerPair(layer, pair, block.lastVelocity, wheel, block.aftertouch);
    };

    float* gate = block.scratch[0];
    float* lfo1 = block.scratch[1];
    float* lfo2 = block.scratch[2];
    float* modSeq = block.scratch[3];
    // LFO 1 and LFO 2 are written only when their depth is above zero, and LFO 2 is also skipped
    // under the arpeggiator, so otherwise the voices read zeros. Gate and modSeq need no clear
    // because the sequencer fills all n samples.
    juce::FloatVectorOperations::clear(lfo1, n);
    juce::FloatVectorOperations::clear(lfo2, n);

    // Gate and modulation sequencer.
    const float gateLevel = morph(&CLayer::Gat_Level);
    // The floor is the squared morphed level: 0.5 gives 0.25.
    const GateSequencerSettings gateSettings { gateStepSamples(rate, tempo, loadRelaxed(layer.Gate_Speed)),
                                               gateLevel * gateLevel, morph(&CLayer::Mod_Level), rate,
                                               (block.fxBypass & fx_bypass::kGate) != 0 };
    // The state refers to this engine's per-layer arrays, so counter, level and smoothing carry
    // over to the next segment.
    const int step = runGateSequencer(layer, gateSettings,
                                      { gateCounters[size_t(layerIndex)], gateLevels[size_t(layerIndex)],
                                        gateSmoothing[size_t(layerIndex)] },
                                      gate, modSeq, n);

    // LFO 2, or the arpeggiator.
    const bool lfo2Sync = loadRelaxed(layer.Lfo2_Sync) != 0;
    if (loadRelaxed(layer.Lfo2_Arp_Hold) != 0)
    {
        // Key split is program-wide and is read from layer 0, as the allocator does.
        const CLayer& programLayer = block.program->layers[0];
        // The first field is 1 + int(4·amount): amount 0 gives 1, 0.5 gives 3, and 1 gives 5.
        const ArpeggiatorSettings arp { 1 + int(4.0f * morph(&CLayer::Lfo2_Amt)),
                                        lfoPeriodSamples(morph(&CLayer::Lfo2_Rate), lfo2Sync, rate, tempo),
                                        loadRelaxed(programLayer.Key_Split) != 0 };
        LayerArpeggiatorVoices arpVoices(*block.notes, layerIndex);
        runArpeggiator(layer, arp, block.keyDown, block.sustained, n, arpVoices, processRandom());
    }
    else if (const float depth = morph(&CLayer::Lfo2_Amt); depth > 0.0f)
    {
        // With depth 0 the phase is not advanced and lfo2 stays zero.
        runLfo2(layer, lfoAmplitude(depth),
                lfoPeriodSamples(morph(&CLayer::Lfo2_Rate), lfo2Sync, rate, tempo), lfo2, n);
    }

    // LFO 1.
    float depth1 = morph(&CLayer::Lfo1_Amt);
    // Wheel mode 3 adds the wheel's square, capped at 1: depth 0.2 with wheel 0.5 gives 0.45.
    if (loadRelaxed(layer.Misc_Wheel_Mode) == 3)
        depth1 = std::min(1.0f, depth1 + wheel * wheel);
    if (depth1 > 0.0f)
    {
        const bool sync = loadRelaxed(layer.Lfo1_Sync) != 0;
        const Lfo1Settings lfo1Settings { lfoAmplitude(depth1),
                                          lfoPeriodSamples(morph(&CLayer::Lfo1_Rate), sync, rate, tempo), rate };
        runLfo1(layer, lfo1Settings, lfo1, n, processRandom());
    }

    // Voices: with unison the sides go left and right, the centre voices to both. The pool is
    // walked once: the layer's voices and whether any of them is a side.
    bool stereo = false;
    // Both arrays are sized for the whole pool: forEachOnLayer visits at most kCapacity voices,
    // and the static_assert ties kCapacity to kNumVoices.
    CVoice* layerVoices[kNumVoices];
    float* targets[kNumVoices];
    int count = 0;
    block.sounding->forEachOnLayer(pool, layerIndex, [&](CVoice& voice) {
        stereo = stereo || voice.side >= 1;
        layerVoices[count++] = &voice;
    });
    float* centre = block.spare;
    if (stereo)
        juce::FloatVectorOperations::clear(centre, n);
    for (int i = 0; i < count; ++i)
    {
        const int side = layerVoices[i]->side;
        // In mono, every voice goes to left. In stereo, a side below 0 goes to the centre buffer,
        // 0 to left, and 1 or more to right, and the centre is then added to both.
        targets[i] = !stereo ? left : side < 0 ? centre : side == 0 ? left : right;
    }
    CVoice::renderVoices(layerVoices, targets, count,
                         { n, rate, lfo1, lfo2, gate, block.rateScale, modSeq, waveSet, block.aftertouch,
                           &layerSnapshots[size_t(layerIndex)] });
    if (stereo)
    {
        juce::FloatVectorOperations::add(left, centre, n);
        juce::FloatVectorOperations::add(right, centre, n);
    }

    // Effects run on the layer's own buffers before these are added to the master, so the master
    // receives the processed layer.
    renderEffects(block, layer, layerIndex, left, right, n, stereo);

    juce::FloatVectorOperations::add(masterL, left, n);
    juce::FloatVectorOperations::add(masterR, right, n);
    return step;
}

void LayerEngine::renderEffects(const LayerBlock& block, CLayer& layer, int layerIndex, float* left, float* right,
                                int n, bool stereo)
{
    const float rate = block.sampleRate;
    const double tempo = block.tempo;
    const float wheel = loadRelaxed(block.globals->modWheel);
    const uint8_t fxBypass = block.fxBypass;
    auto morph = [&](const MorphPair CLayer::*pair) {
        return evaluateLayerPair(layer, pair, block.lastVelocity, wheel, block.aftertouch);
    };
    const size_t l = size_t(layerIndex);

    if (loadRelaxed(layer.Amp_Limiter) != 0)
    {
        // Left channels use slot l and right channels slot 4 + l, for limiters and phasers alike.
        limiters[l].process(left, n, rate);
        limiters[4 + l].process(right, n, rate);
    }
    const uint8_t unison = loadRelaxed(layer.Misc_Unison);
    if ((unison & misc_unison::kPhaser) != 0 && (fxBypass & fx_bypass::kPhaser) == 0)
    {
        processPhaser(phaserStates[l], left, n, rate);
        processPhaser(phaserStates[4 + l], right, n, rate);
    }

    const bool chorusOn = (unison & misc_unison::kChorus) != 0 && (fxBypass & fx_bypass::kChorus) == 0;
    if (chorusOn && loadRelaxed(block.globals->classicChorus) == 0)
    {
        // The right chorus runs first because in mono it reads left, which the in-place left
        // chorus below would otherwise have already overwritten.
        modChoruses[2 * l + 1]->process(stereo ? right : left, right, n);
        modChoruses[2 * l]->process(left, left, n);
    }
    else
        choruses[l].process(left, stereo ? right : nullptr, left, right, n, rate, chorusOn);

    if (loadRelaxed(layer.Soft_Filter) != 0)
    {
        // Soft filters use even slots for left and odd slots for right, unlike the limiters and
        // phasers.
        processSoftFilter(softFilterStates[2 * l], left, n);
        processSoftFilter(softFilterStates[2 * l + 1], right, n);
    }

    const float panAmount = morph(&CLayer::Pan_Lfo_Amt);
    const bool panSync = loadRelaxed(layer.Pad_Mode_Sync) != 0;
    // The position is doubled, and the amount goes through the LFO amplitude curve: amount 0.5
    // gives 0.1125.
    const AutoPanSettings pan { 2.0f * morph(&CLayer::Pan_Position), lfoAmplitude(panAmount),
                                lfoPeriodSamples(morph(&CLayer::Pan_Lfo_Rate), panSync, rate, tempo), rate,
                                (fxBypass & fx_bypass::kAutoPan) != 0 };
    runAutoPan(layer, pan, left, right, n);

    const bool delaySync = loadRelaxed(layer.Delay_Sync) != 0;
    const StereoDelaySettings delay { morph(&CLayer::Dly_Level),
                                      0.99f * morph(&CLayer::L_Dly_Fdbck),
                                      0.99f * morph(&CLayer::R_Dly_Fdbck),
                                      delaySamples(morph(&CLayer::L_Dly_Time), delaySync, rate, tempo),
                                      delaySamples(morph(&CLayer::R_Dly_Time), delaySync, rate, tempo),
                                      loadRelaxed(layer.Delay_Cross) != 0, (fxBypass & fx_bypass::kDelay) != 0 };
    runStereoDelay(layerDelays[layerIndex], delay, left, right, n);
}
