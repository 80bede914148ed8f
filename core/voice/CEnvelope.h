#pragma once
// One attack-decay-sustain-release envelope of a voice. A curved stage keeps its level in a log
// domain (gain 2^((level - 1) * 12)), a linear one sounds as level squared.

#include <cstdint>

struct CEnvelope
{
    enum Stage : int32_t { Idle = 0, Attack = 1, Decay = 2, Sustain = 3, Release = 4 };
    enum Flags : uint32_t { CurvedAttack = 1, CurvedDecay = 2, CurvedRelease = 4 };

    int32_t stage = Idle;
    float level = 0.0f;
    float rate = 0.0f;
    float attackSamples = 0.0f;
    float decaySamples = 0.0f;
    float sustain = 0.0f;
    float releaseSamples = 0.0f;
    uint32_t flags = 0;
    uint8_t sustainTicks = 0;  // 0: the envelope ends with its decay

    // Parameters 0..1 (morphed); times scale with the rate.
    void start(float attack, float decay, float sustainLevel, float release, float sampleRate, bool keepLevel,
               uint32_t curveFlags);
    // Moves to the release without a jump of the sounding gain. A release from silence ends the
    // envelope at once.
    void release();
    // One sample. zeroWhenIdle: the level drops to 0 when the envelope ends (filter envelope).
    void step(bool zeroWhenIdle)
    {
        switch (stage)
        {
            case Attack:
                level += rate;
                if (level >= 1.0f)
                {
                    level = 1.0f;
                    stage = Decay;
                    rate = (1.0f - sustain) / decaySamples;
                }
                break;
            case Decay:
                level -= rate;
                if (level <= sustain)
                {
                    level = sustain;
                    stage = Sustain;
                    if (sustainTicks == 0)
                        end(zeroWhenIdle);
                }
                break;
            case Release:
                level -= rate;
                if (level <= 0.0f)
                    end(zeroWhenIdle);
                break;
            default:
                break;
        }
    }

    // The amplifier's gain from the level.
    float gain() const
    {
        if (level == 0.0f)
            return 0.0f;
        return stageIsCurved() ? exp2Level(level) : level * level;
    }

    bool stageIsCurved() const
    {
        switch (stage)
        {
            case Attack: return (flags & CurvedAttack) != 0;
            case Decay:
            case Sustain: return (flags & CurvedDecay) != 0;
            case Release: return (flags & CurvedRelease) != 0;
            default: return false;
        }
    }

    static float exp2Level(float logLevel);

private:
    void end(bool zeroLevel)
    {
        stage = Idle;
        if (zeroLevel)
            level = 0.0f;
    }
};

// The time of an envelope parameter at 44.1 kHz, for the editor's readouts.
float getEnvelopeSeconds(float p);
// An envelope parameter's length in samples at 44.1 kHz.
float envelopeSamples44k(float p);
