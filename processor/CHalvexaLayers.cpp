// The processor's side of the layer engine and the voice allocator: note handling with the current
// state, the arpeggiator's note handling, the wave sets and the tempo-derived lengths, and the call
// that renders a layer.

#include "processor/CHalvexa.h"

#include "processor/ProcessWide.h"
#include "core/render/TempoMath.h"
#include "core/util/RelaxedAtomic.h"

NoteContext CHalvexa::noteContext()
{
    // A fresh snapshot is built for every note event. It holds the rendered program, mod wheel,
    // aftertouch, internal rate, and the block seed and sample position, so a voice starts with
    // the values of that moment.
    NoteContext context;
    context.program = &renderedProgram();
    context.modWheel = loadRelaxed(bank->globals.modWheel);
    context.aftertouch = aftertouch;
    context.sampleRate = getInternalSampleRate();
    context.seed = blockRenderer.blockSeed();
    context.samplePosition = blockRenderer.samplesRendered();
    context.polyphony = int(processWide().settings.polyphony);
    return context;
}

void CHalvexa::noteOn(int note, int velocity)
{
    notes.noteOn(noteContext(), note, velocity);
}

void CHalvexa::noteOff(int note)
{
    notes.noteOff(noteContext(), note);
}

void CHalvexa::startVoice(int note, int velocity, int layer, bool othersHeld)
{
    notes.startVoice(noteContext(), note, velocity, layer, othersHeld);
}

int CHalvexa::findFreeVoice() const
{
    // Uses the same process-wide polyphony limit that noteContext passes to note starts.
    return notes.findFreeVoice(int(processWide().settings.polyphony));
}

void CHalvexa::releaseLayerVoices(int layer)
{
    notes.releaseLayerVoices(layer);
}

void CHalvexa::startArpeggiatedNote(int note, int layer)
{
    // Arpeggiated notes reuse the last played velocity and always start as if no other key were
    // held.
    startVoice(note, lastVelocity, layer, false);
}

const CWaveSet* CHalvexa::layerWaveSet(int layer) const
{
    // The index is masked to its two low bits, so layer 5 reads loader 1.
    return waveLoaders[size_t(layer & 3)].getWaveSet();
}

double CHalvexa::getHostTempo() const
{
    // The tempo-derived lengths below all take the tempo through sanitizeTempo, never the raw host
    // value.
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
    return delaySamples(v, loadRelaxed(layer.Delay_Sync) != 0, getInternalSampleRate(), getHostTempo());
}

float CHalvexa::getEnvelopeSeconds(float p)
{
    return ::getEnvelopeSeconds(p);
}

void CHalvexa::renderLayer(int layer, float* mixL, float* mixR, float* left, float* right, int n)
{
    const float rate = getInternalSampleRate();
    // The fourth value is 44100 over the internal rate: 0.5 at 88200 and 2 at 22050.
    const LayerBlock block { &renderedProgram(),
                             &bank->globals,
                             voices.get(),
                             &notes.sounding,
                             notes.keysDown(),
                             notes.keysSustained(),
                             this,
                             rate,
                             getHostTempo(),
                             44100.0f / rate,
                             lastVelocity,
                             aftertouch,
                             fxBypass,
                             blockRenderer.layerScratch(),
                             blockRenderer.spare() };
    const int step = layers.renderLayer(block, layer, layerWaveSet(layer), mixL, mixR, left, right, n);
    // A negative step leaves gateStep unchanged. Only the edited layer's step is kept, so
    // rendering layer 2 while layer 1 is edited does not change it.
    if (step >= 0 && layer == loadRelaxed(bank->globals.editLayer))
        gateStep = step;
}
