/*
 * Turns 0..1 envelope parameters into stage lengths in samples and starts or releases a CEnvelope.
 * start sets the stage lengths and the attack rate. release converts the level between the linear
 * and log domains so that the sounding gain does not jump.
 */
#include "core/voice/CEnvelope.h"

#include "core/tables/LookupTables.h"
#include "core/util/SafeClamp.h"

#include <algorithm>
#include <cmath>

float envelopeSamples44k(float p)
{
    // Exponential over 14 octaves: p = 1 gives 1417216 samples (about 32.14 s at 44.1 kHz), and p
    // = 0 gives 86.5 samples.
    return std::exp2((p - 1.0f) * 14.0f) * 1417216.0f;
}

float getEnvelopeSeconds(float p)
{
    return envelopeSamples44k(p) / 44100.0f;
}

float CEnvelope::exp2Level(float logLevel)
{
    return fastExp2((logLevel - 1.0f) * 12.0f);
}

void CEnvelope::start(float attack, float decay, float sustainLevel, float release, float sampleRate,
                      bool keepLevel, uint32_t curveFlags)
{
    if (!keepLevel)
        level = 0.0f;
    flags = curveFlags;
    const float scale = sampleRate / 44100.0f;
    const float minimum = sampleRate / 128.0f;
    attackSamples = envelopeSamples44k(attack) * scale;
    // Decay and release last at least 1/128 s (375 samples at 48 kHz); the attack has no such
    // floor.
    decaySamples = std::max(envelopeSamples44k(decay) * scale, minimum);
    releaseSamples = std::max(envelopeSamples44k(release) * scale, minimum);
    stage = Attack;
    sustain = sustainLevel;
    rate = 1.0f / attackSamples;
    sustainTicks = uint8_t(clampOrLow(sustainLevel, 0.0f, 1.0f) * 128.0f);
}

void CEnvelope::release()
{
    if (stage < Attack || stage > Sustain)
        return;
    const bool releaseCurved = (flags & CurvedRelease) != 0;
    const bool stageCurved = stageIsCurved();
    if (releaseCurved && !stageCurved)
    {
        // log2 of silence has no value: a release from level 0 (or below) simply ends.
        if (!(level > 0.0f))
        {
            stage = Idle;
            level = 0.0f;
            return;
        }
        // The gain stays level squared: a level of 0.5 (gain 0.25) becomes 1 - 2/12 ≈ 0.833, whose
        // curved gain is 2^-2.
        level = std::log2(level * level) / 12.0f + 1.0f;
    }
    else if (stageCurved && !releaseCurved)
    {
        level = std::sqrt(exp2Level(level));
    }
    rate = level / releaseSamples;
    stage = Release;
}
