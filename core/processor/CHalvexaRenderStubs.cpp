// PLACEHOLDERS until the layer renderer is in: it adds nothing, and the effect tails (the classic
// chorus lines, CFxChorus::clearLines, and the stereo delay lines) are left as they are. Each
// function is the one place to point at the real piece.

#include "core/processor/CHalvexa.h"

void CHalvexa::renderLayer(float*, float*, int n, int layer)
{
    juce::FloatVectorOperations::clear(layerOutputs[size_t(2 * layer)], n);
    juce::FloatVectorOperations::clear(layerOutputs[size_t(2 * layer + 1)], n);
}

void CHalvexa::clearEffectTails(int)
{
}
