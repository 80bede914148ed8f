#pragma once
// One envelope of a voice. Placeholder: only the stage and the release the note handling uses.

#include <cstdint>

struct CEnvelope
{
    enum Stage : int32_t { Idle = 0, Attack = 1, Decay = 2, Sustain = 3, Release = 4 };

    int32_t stage = Idle;

    void release()
    {
        if (stage >= Attack && stage <= Sustain)
            stage = Release;
    }
};
