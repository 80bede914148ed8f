// A held voice works out the values it holds over a block only when their inputs moved. Whatever
// moves between two blocks (a layer field, a wheel, aftertouch, the rate, the voice's note or
// detune, where a modulation source is routed), its next block is exactly what a voice that works
// them out afresh renders, and the change is heard: for a voice rendered on its
// own and for voices whose layer snapshot is kept from block to block, as the layer engine keeps it.

#include "VoiceRig.h"
#include "core/voice/LayerSnapshot.h"
#include "core/voice/MorphPair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int kBlock = 64;

struct Inputs
{
    float aftertouch = 0.0f;
    float sampleRate = 48000.0f;
};

struct Change
{
    const char* name;
    std::function<void(VoiceRig&, Inputs&)> apply;
    // What moves on the voice itself (a note taken over, its detune), on both voices compared.
    std::function<void(CVoice&)> applyToVoice = [](CVoice&) {};
};

// kept: the snapshot of the layer kept between blocks (null: the voice is rendered on its own).
std::vector<float> renderBlock(CVoice& voice, const Inputs& inputs, uint32_t randomState, LayerSnapshot* kept)
{
    processRandom().seed(randomState);
    // The LFOs and the sequencer move, so that every route is heard.
    std::vector<float> out(kBlock, 0.0f), lfo(kBlock), gate(kBlock, 1.0f);
    for (int j = 0; j < kBlock; ++j)
        lfo[size_t(j)] = 0.5f * std::sin(0.05f * float(j));
    if (kept == nullptr)
        voice.render(out.data(), kBlock, inputs.sampleRate, lfo.data(), lfo.data(), gate.data(),
                     44100.0f / inputs.sampleRate, lfo.data(), nullptr, inputs.aftertouch);
    else
    {
        CVoice* voices[] = { &voice };
        float* outs[] = { out.data() };
        CVoice::renderVoices(voices, outs, 1,
                             { kBlock, inputs.sampleRate, lfo.data(), lfo.data(), gate.data(),
                               44100.0f / inputs.sampleRate, lfo.data(), nullptr, inputs.aftertouch, kept });
    }
    return out;
}

int8_t& aftertouchSense(CLayer& layer, const MorphPair CLayer::*pair)
{
    const auto offset = size_t(reinterpret_cast<const uint8_t*>(&(layer.*pair)) - reinterpret_cast<const uint8_t*>(&layer));
    return layer.Aftertouch_Sense[layerAftertouchSlots()[offset]];
}
} // namespace

TEST(VoiceSetup, AHeldVoiceFollowsEveryInputThatMovesBetweenBlocks)
{
    const std::vector<Change> changes {
        { "cutoff", [](VoiceRig& r, Inputs&) { r.layer().Fil_Freq.value = 0.3f; } },
        { "cutoff velocity depth", [](VoiceRig& r, Inputs&) { r.layer().Fil_Freq.depth = 0.1f; } },
        { "resonance", [](VoiceRig& r, Inputs&) { r.layer().Fil_Resonance.value = 0.9f; } },
        { "envelope depth", [](VoiceRig& r, Inputs&) { r.layer().Fil_Env_Amt.value = 0.9f; } },
        { "mix", [](VoiceRig& r, Inputs&) { r.layer().Osc_Mix.value = 0.9f; } },
        { "oscillator 1", [](VoiceRig& r, Inputs&) { r.layer().Osc1_Waveform = 1; } },
        { "pulse width", [](VoiceRig& r, Inputs&) { r.layer().Osc_PWidth.value = 0.8f; } },
        { "coarse", [](VoiceRig& r, Inputs&) { r.layer().Osc2_Coarse.value = 0.7f; } },
        { "fine", [](VoiceRig& r, Inputs&) { r.layer().Osc2_Finetune.value = 0.9f; } },
        { "FM", [](VoiceRig& r, Inputs&) { r.layer().Osc1_FM_Amt.value = 0.6f; } },
        { "layer gain", [](VoiceRig& r, Inputs&) { r.layer().Amp_Gain.value = 0.2f; } },
        { "octave", [](VoiceRig& r, Inputs&) { r.layer().Octave_Shift = 3; } },
        { "filter type", [](VoiceRig& r, Inputs&) { r.layer().Filter_Type = HighPass12; } },
        { "velocity mode", [](VoiceRig& r, Inputs&) { r.layer().Midi2Velocity_Mode = 1; } },
        { "modulation envelope amount", [](VoiceRig& r, Inputs&) { r.layer().ModEnd_Amount.value = 0.2f; } },
        { "modulation envelope destination", [](VoiceRig& r, Inputs&) { r.layer().Modenv_Destination = 1; } },
        { "LFO 1 destination", [](VoiceRig& r, Inputs&) { r.layer().Lfo1_Destination = 4; } },
        { "LFO 2 destination", [](VoiceRig& r, Inputs&) { r.layer().Lfo2_Destination = 2; } },
        { "sequencer destination", [](VoiceRig& r, Inputs&) { r.layer().mod_dst = 0; } },
        { "aftertouch",
          [](VoiceRig& r, Inputs& in) {
              aftertouchSense(r.layer(), &CLayer::Fil_Freq) = 100;
              in.aftertouch = 0.8f;
          } },
        { "wheel", [](VoiceRig& r, Inputs&) { r.modWheel = 0.7f; } },
        { "bend", [](VoiceRig& r, Inputs&) { r.pitchBend = 0.9f; } },
        { "rate", [](VoiceRig&, Inputs& in) { in.sampleRate = 96000.0f; } },
        { "note", [](VoiceRig&, Inputs&) {}, [](CVoice& v) { v.note = 67; } },
        { "velocity", [](VoiceRig&, Inputs&) {}, [](CVoice& v) { v.velocity = 20; } },
        { "detune", [](VoiceRig&, Inputs&) {}, [](CVoice& v) { v.detune = 0.05f; } },
    };
    for (const bool keptSnapshot : { false, true })
        for (const auto& change : changes)
        {
            SCOPED_TRACE(std::string(change.name) + (keptSnapshot ? ", kept snapshot" : ", rendered alone"));
            VoiceRig rig(48000.0f);
            LayerSnapshot snapshot;
            LayerSnapshot* kept = keptSnapshot ? &snapshot : nullptr;
            rig.layer().Filter_Model = 2;
            rig.layer().Fil_Freq = { 0.4f, 0.3f };
            rig.layer().Osc1_Waveform = 0;
            rig.layer().Osc_Mix = { 0.5f, 0.0f };
            rig.layer().Fil_Resonance = { 0.4f, 0.0f };
            rig.layer().Misc_Wheel_Mode = 0;
            // Every destination's routes read a source: the modulation envelope moves oscillator
            // 2's pitch, the LFOs and the sequencer the cutoff.
            rig.layer().Modenv_Destination = 0;
            rig.layer().ModEnd_Amount = { 0.8f, 0.0f };
            rig.layer().Lfo1_Destination = 1;
            rig.layer().Lfo2_Destination = 0;
            rig.layer().mod_dst = 3;
            rig.noteOn(60);
            Inputs inputs;
            renderBlock(rig.voice, inputs, 7, kept);
            CVoice afresh = rig.voice;
            afresh.setupStamp = 0;
            CVoice unchanged = rig.voice;

            const auto before = renderBlock(unchanged, inputs, 11, kept);
            change.apply(rig, inputs);
            change.applyToVoice(rig.voice);
            change.applyToVoice(afresh);
            const auto held = renderBlock(rig.voice, inputs, 11, kept);
            const auto fresh = renderBlock(afresh, inputs, 11, kept);
            EXPECT_EQ(held, fresh);
            EXPECT_NE(held, before);
        }
}
