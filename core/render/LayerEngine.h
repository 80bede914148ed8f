#pragma once
// The layer engine: the per-layer effect state (limiters, phasers, choruses, soft filters, stereo
// delay lines, gate sequencer counters) and the layer renderer that runs a layer's sequencers,
// LFOs or arpeggiator, its voices and its effect chain. The processor owns one and hands it, each
// block, the layer records, the voices and the block's values.

#include "core/bank/ProgramBank.h"
#include "core/fx/LayerEffects.h"
#include "core/fx/StereoDelay.h"
#include "core/render/SoundingVoices.h"
#include "core/voice/CVoice.h"
#include "core/voice/LayerSnapshot.h"

#include <array>
#include <cstdint>
#include <memory>

class VoiceWaveSet;

// What the arpeggiator's steps do to the voices of a layer (the owner's note handling).
class LayerNoteSink
{
public:
    virtual ~LayerNoteSink() = default;
    virtual void releaseLayerVoices(int layer) = 0;
    // The note (it may lie above 127) on its layer with the last velocity.
    virtual void startArpeggiatedNote(int note, int layer) = 0;
};

constexpr int kNumVoices = 128;
using VoicePool = std::array<CVoice, kNumVoices>;
static_assert(SoundingVoices::kCapacity == kNumVoices);

// One block's values, the same for every layer.
struct LayerBlock
{
    CProgram* program;             // the current program
    const CBankGlobals* globals;
    VoicePool* voices;
    SoundingVoices* sounding;      // the voices of the pool that may sound
    const uint8_t* keyDown;        // 128 keys
    const uint8_t* sustained;      // 128 keys
    LayerNoteSink* notes;
    float sampleRate;              // internal rate
    double tempo;                  // beats per minute
    float rateScale;               // 44100 / sampleRate
    uint8_t lastVelocity;
    float aftertouch;
    uint8_t fxBypass;              // fx_bypass bits
    std::array<float*, 4> scratch; // the renderer's gate, lfo1, lfo2 and modSeq buffers
    float* spare;                  // the unison centre mix
};

class LayerEngine
{
public:
    LayerEngine();

    // Renders one layer for n samples into left and right (cleared first) and adds it into the mix.
    // The wave set may be null. Returns the gate sequencer's step of the layer (0..31), or -1 when
    // the layer is inactive (its voices are stopped and nothing is added).
    int renderLayer(const LayerBlock& block, int layerIndex, const VoiceWaveSet* waveSet, float* masterL,
                    float* masterR, float* left, float* right, int n);

    // Message thread, render lock held: the modulated choruses follow the internal rate.
    void setSampleRate(int internalRate);
    // The layer's classic-chorus lines and stereo delay line back to silence.
    void clearEffectTails(int layer);
    // A new key on a layer with no other key down restarts its gate sequencer.
    void restartGate(int layer) { gateCounters[size_t(layer)] = 0; }
    int32_t gateCounter(int layer) const { return gateCounters[size_t(layer)]; }
    void setGateCounter(int layer, int32_t samples) { gateCounters[size_t(layer)] = samples; }

private:
    void renderEffects(const LayerBlock& block, CLayer& layer, int layerIndex, float* left, float* right, int n,
                       bool stereo);

    std::array<float, kNumLayers> gateSmoothing {};
    std::array<CFxChorus, kNumLayers> choruses;
    std::array<PhaserState, 2 * kNumLayers> phaserStates {};
    std::array<CFxLimiter, 2 * kNumLayers> limiters;
    std::array<std::unique_ptr<CFxModChorus>, 2 * kNumLayers> modChoruses;
    std::array<SoftFilterState, 2 * kNumLayers> softFilterStates {};
    std::array<int32_t, kNumLayers> gateCounters {};
    std::array<float, kNumLayers> gateLevels {};
    LayerDelayLines layerDelays;
    // What each layer's voices last read of it, kept for their set-ups from block to block.
    std::array<LayerSnapshot, kNumLayers> layerSnapshots {};
};
