// PLACEHOLDERS until the layer renderer, the layer effects and the resamplers are in: the renderer
// adds nothing, the resamplers deliver silence, the DC blocker and the effect lines (which do not
// exist yet) are left as they are. Each function is the one place to point at the real piece.

#include "core/processor/CHalvexa.h"

void CHalvexa::renderLayer(float*, float*, int n, int layer)
{
    juce::FloatVectorOperations::clear(layerOutputs[size_t(2 * layer)], n);
    juce::FloatVectorOperations::clear(layerOutputs[size_t(2 * layer + 1)], n);
}

void CHalvexa::prepareResamplers(int)
{
}

float* CHalvexa::resamplerInput(int resampler, int channel)
{
    return blockBuffers.resamplerInputs[size_t(2 * resampler + channel)].data();
}

void CHalvexa::resampleToHost(int, int, float* outL, float* outR, int n)
{
    juce::FloatVectorOperations::clear(outL, n);
    juce::FloatVectorOperations::clear(outR, n);
}

void CHalvexa::applyMasterDcBlocker(float*, float*, int)
{
}

void CHalvexa::clearEffectTails(int)
{
}
