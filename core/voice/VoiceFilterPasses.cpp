// The voice's filter over a chunk: the zero-delay filter's gains and its scalar form, and the
// classic, formant, phaser and ladder filters.

#include "core/voice/VoiceBlock.h"

using namespace voice_block;

namespace
{
// One classic four-stage filter sample with its resonance feedback.
inline ClassicStages& classicStep(ClassicStages& st, float x, float f, float resonance, float& in)
{
    const auto c = ClassicCoefficients::forCutoff(f);
    in = x - resonance * c.feedbackScale * st.b4;
    st.update(in, c.p, c.kk);
    return st;
}
} // namespace

// The warped gains of the zero-delay filter, into the cutoff buffer (exp and tan only where the
// cutoff moved), and the input drive.
void VoiceBlock::filterGains()
{
    // A cutoff that holds over the chunk takes one comparison; the scan runs on vectors, from 0 in
    // step with the stores that wrote the cutoffs.
    int differs = 0;
    if (!cutoffHolds)
        for (int j = 0; j < m; ++j)
            differs |= cutoff[j] != cutoff[0] ? 1 : 0;
    if (differs == 0 && m > 0)
    {
        if (cutoff[0] != lastCutoff)
        {
            lastCutoff = cutoff[0];
            g = newFilterGain(lastCutoff, in->sampleRate);
        }
        std::fill_n(cutoff, m, g);
    }
    else
        for (int j = 0; j < m; ++j)
        {
            if (cutoff[j] != lastCutoff)
            {
                lastCutoff = cutoff[j];
                g = newFilterGain(lastCutoff, in->sampleRate);
            }
            cutoff[j] = g;
        }
    voice->filterGainCutoff = lastCutoff;
    voice->filterGain = g;
    const float drive = filter.drive;
    for (int j = 0; j < m; ++j)
        x[j] *= drive;
}

void VoiceBlock::newFilterScalar()
{
    for (int j = 0; j < m; ++j)
        x[j] = processNewFilter(voice->newFilter, x[j], cutoff[j], k, s.filterType);
}

void VoiceBlock::classicFilters()
{
    CVoice& v = *voice;
    const float rateScale = in->rateScale;
    for (int j = 0; j < m; ++j)
    {
        const float cc = clampOrLow(cutoff[j], 0.01f, 0.99f);
        float f;
        if (s.filterType >= XFilter12)
            f = fastExp2(cc * 0.5f) - 1.0f;
        else
        {
            const float c2 = cc * cc;
            f = c2 * c2;
        }
        f *= rateScale;
        const float in0 = x[j];
        float y, input;
        switch (s.filterType)
        {
            case Formant24:
            {
                float inA, inB;
                const auto& a = classicStep(v.formantBand, in0, 0.1f * rateScale - 0.1f * f, resonance, inA);
                const auto& b = classicStep(v.classic, in0, 0.01f * rateScale + 0.1f * f, resonance, inB);
                y = 3.0f * (a.b3 - a.b4) + 3.0f * (b.b3 - b.b4);
                break;
            }
            case Phaser8:
                y = processAllpassChain(v.allpass, 0.3f * in0, f, resonance);
                break;
            case XFilter12:
            case XFilter24:
            case YFilter12:
            case YFilter24:
                y = processLadder(v.ladder, in0, f, resonance, filter.ladderMode);
                break;
            default:
                classicStep(v.classic, in0, f, resonance, input);
                y = classicOutput(s.filterType, v.classic, input);
                break;
        }
        x[j] = y;
    }
}
