// The processor's side of the layer engine: the arpeggiator's note handling, the wave sets and the
// tempo-derived lengths, and the call that renders a layer.

#include "core/processor/CHalvexa.h"

#include "core/render/TempoMath.h"

// Releases every sounding voice of the layer, whatever its note; the arpeggiator uses this between
// steps.
void CHalvexa::releaseLayerVoices(int layer)
{
    for (auto& voice : *voices)
        if (voice.isSounding() && voice.layerIndex == layer)
            voice.release();
}

void CHalvexa::startArpeggiatedNote(int note, int layer)
{
    startVoice(note, lastVelocity, layer, false);
}

const CWaveSet* CHalvexa::layerWaveSet(int layer) const
{
    // Masking with 3 maps any layer number onto one of the loaders 0..3.
    return waveLoaders[size_t(layer & 3)].getWaveSet();
}

// sanitizeTempo is applied because processBlock stores a bpm of 0 when the host gives none.
double CHalvexa::getHostTempo() const
{
    return sanitizeTempo(positionInfo.bpm);
}

float CHalvexa::getSixteenthSamples() const
{
    return sixteenthSamples(getInternalSampleRate(), getHostTempo());
}

float CHalvexa::getLfoPeriodSamples(float v, bool sync) const
{
    return lfoPeriodSamples(v, sync, getInternalSampleRate(), getHostTempo());
}

int CHalvexa::getDelaySamples(float v, const CLayer& layer) const
{
    return delaySamples(v, layer.Delay_Sync != 0, getInternalSampleRate(), getHostTempo());
}

float CHalvexa::getEnvelopeSeconds(float p)
{
    return ::getEnvelopeSeconds(p);
}

// Packs the program, globals, voice pool, key and sustain flags, rates, tempo, modulation sources,
// bypass bits and the shared scratch buffers into one LayerBlock. The layer engine reads its whole
// state from it and writes into this layer's output pair and the master.
void CHalvexa::renderLayer(float* masterL, float* masterR, int n, int layer)
{
    const LayerBlock block { &bank->programs[currentProgram],
                             &bank->globals,
                             voices.get(),
                             keyDown.data(),
                             sustained.data(),
                             this,
                             getInternalSampleRate(),
                             getHostTempo(),
                             rateScale,
                             lastVelocity,
                             aftertouch,
                             fxBypass,
                             { blockBuffers.layerScratch[0].data(), blockBuffers.layerScratch[1].data(),
                               blockBuffers.layerScratch[2].data(), blockBuffers.layerScratch[3].data() },
                             blockBuffers.spare.data() };
    const int step = layers.renderLayer(block, layer, layerWaveSet(layer), masterL, masterR,
                                        layerOutputs[size_t(2 * layer)], layerOutputs[size_t(2 * layer + 1)], n);
    // A negative step leaves gateStep unchanged, and only the edit layer's step is shown.
    if (step >= 0 && layer == bank->globals.editLayer)
        gateStep = step;
}
