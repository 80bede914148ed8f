#pragma once
// One voice of the pool of 128 shared by all layers: a sounding note of one layer with its two
// oscillators, wave oscillator, filter, waveshaper, amplifier and three envelopes. Parameters are
// read live from the layer record each block; the voice keeps only its running state.

#include "core/bank/ProgramBank.h"
#include "core/engine/EngineData.h"
#include "core/util/RelaxedAtomic.h"
#include "core/util/SafeClamp.h"
#include "core/voice/CEnvelope.h"
#include "core/voice/PitchCaches.h"
#include "core/voice/VoiceFilters.h"
#include "core/voice/VoiceSetup.h"
#include "core/voice/WaveOscillator.h"
#include "core/voice/Waveshaper.h"

#include <cstdint>
#include <limits>

class VoiceWaveSet;
struct LayerSnapshot;
struct VoiceBlock;

// What the voices of one layer share in a block: the rates and the layer's per-sample buffers
// (lfo1, lfo2, gate and modSeq are n long); rateScale = 44100 / sampleRate; waveSet may be null.
struct VoiceBlockInputs
{
    int n;
    float sampleRate;
    const float* lfo1;
    const float* lfo2;
    const float* gate;
    float rateScale;
    const float* modSeq;
    const VoiceWaveSet* waveSet;
    float aftertouch;
    // The voices' layer as last read, kept by the caller from block to block (null: one kept per
    // thread, for voices rendered on their own).
    LayerSnapshot* layerSnapshot = nullptr;
    // The engine data the block reads (wavetable image, noise, soft filter, shaper quality).
    VoiceEngineView engine = currentVoiceEngine();
};

// How a voice starts on a note. sampleRate is the internal rate; randomSeed places the wave
// oscillator's start; side is the unison side (-1 centre); setLastNote records the note as the
// layer's last for portamento.
struct NoteStart
{
    uint8_t note = 0;
    uint8_t velocity = 0;
    uint8_t layerIndex = 0;
    CLayer* layer = nullptr;
    bool retrigger = false;
    bool legato = false;
    float sampleRate = 44100.0f;
    int32_t randomSeed = 0;
    float aftertouch = 0.0f;
    float detune = 0.0f;
    int32_t side = -1;
    bool setLastNote = true;
};

// A current value moving linearly to its target by step per sample.
struct LinearRamp
{
    float value = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
};
inline void updateGlide(LinearRamp& ramp)
{
    if (ramp.step == 0.0f)
        return;
    ramp.value += ramp.step;
    if ((ramp.step > 0.0f && ramp.value >= ramp.target) || (ramp.step < 0.0f && ramp.value <= ramp.target))
    {
        ramp.value = ramp.target;
        ramp.step = 0.0f;
    }
}

struct CVoice
{
    CVoice();

    uint8_t note = 0;
    uint8_t velocity = 0;
    uint8_t layerIndex = 0;
    CLayer* layer = nullptr;

    CEnvelope ampEnv, filterEnv, modEnv;  // ampEnv.stage != 0: the voice sounds

    ClassicStages classic;        // the classic filter's main state
    ClassicStages formantBand;    // the formant type's second band
    ClassicStages noiseFilter;    // oscillator 2's noise low-pass
    NewFilterState newFilter;
    AllpassChainState allpass;
    LadderState ladder;
    DistortionFilters distortionFilters;
    float colouredNoiseState[3] {};

    float gain = 0.0f;
    uint8_t firstRender = 0;

    // The bank's wheel positions, read directly while the voice plays.
    const float* pitchBend = nullptr;
    const float* modWheel = nullptr;

    float osc1Phase = 0.0f, osc2Phase = 0.0f;
    float osc1Pitch = 0.0f, osc2Pitch = 0.0f, wavePitch = 0.0f;
    LinearRamp cutoffRamp;
    float fmDepth = 0.0f;
    // The zero-delay filter's gain for the cutoff filterGainCutoff at the rate filterGainRate: the
    // exp and tan are worked out again only when the cutoff or the rate moved, not every block.
    float filterGainCutoff = std::numeric_limits<float>::quiet_NaN();
    float filterGainRate = 0.0f;
    float filterGain = 0.0f;
    uint8_t latchGain = 0;
    uint8_t noiseIndex = 0;
    float glideSpan = 1.0f;
    WavePlayState wavePlay;

    uint32_t age = 0;
    float detune = 0.0f;
    int32_t side = -1;

    // The pitch functions of the last block, ready for the next while the pitches rest.
    PitchCaches pitchCaches;

    // The last block's set-up and routes and what they were worked out from: the stamp of the
    // layer snapshot (0: none yet) and the voice's own inputs.
    uint64_t setupStamp = 0;
    VoiceSetupInputs setupInputs {};
    VoiceSetup setup {};
    VoiceRoutes routes {};

    bool isSounding() const { return ampEnv.stage != CEnvelope::Idle; }

    // Starts (or, with retrigger, re-targets) the voice on a note.
    void noteOn(const NoteStart& start);

    // Releases the filter and amplifier envelopes (the modulation envelope runs on).
    void release();
    // Silences the voice at once.
    void stop();

    // The bend in octaves (the bank's wheel through the layer's ranges) plus the unison detune.
    float getPitchBendOffset() const;

    // Adds n samples into out. lfo1, lfo2, gate and modSeq are the layer's per-sample buffers (n
    // long); rateScale = 44100 / sampleRate; waveSet may be null.
    void render(float* out, int n, float sampleRate, const float* lfo1, const float* lfo2, const float* gate,
                float rateScale, const float* modSeq, const VoiceWaveSet* waveSet, float aftertouch);

    // Adds each voice into its output (outs[i] for voices[i]) as render does, working several
    // voices side by side; the result is the same as rendering them one after another. Voices that
    // are not sounding are skipped.
    static void renderVoices(CVoice* const* voices, float* const* outs, int count, const VoiceBlockInputs& inputs);

    // The wheel position (0..1), 0 while the voice is not wired to a bank.
    float wheel() const { return modWheel ? clampOrLow(loadRelaxed(*modWheel), 0.0f, 1.0f) : 0.0f; }

private:
    friend struct VoiceBlock;
    struct PitchTargets
    {
        float osc1, osc2, wave;
    };
    // The morphed values the pitches are worked out from.
    struct PitchPairs
    {
        float coarse, finetune, waveSemitones, waveFinetune;
    };
    PitchTargets computePitches(const CLayer& l, int pitchNote, float sampleRate, float aftertouch) const;
    static PitchTargets pitchTargets(const VoiceSettings& s, int pitchNote, float sampleRate, float bend, float wheel,
                                     const PitchPairs& pairs);
    // The bend wheel's position (0..1), the centre while the voice is not wired to a bank.
    float bendPosition() const { return pitchBend ? clampOrLow(loadRelaxed(*pitchBend), 0.0f, 1.0f) : 0.5f; }
    static float bendOffset(float position, const VoiceSettings& s, float detune);
    float morph(const MorphPair CLayer::*pair, float aftertouch) const;
    void clearFilterStates();
};
