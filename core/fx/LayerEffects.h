#pragma once
// The per-layer effects owned by the processor.

class CFxChorus
{
};

class CFxLimiter
{
};

// The modulated chorus: short and long delay in samples at 44.1 kHz, start phase of its LFO cycle.
class CFxModChorus
{
public:
    CFxModChorus(int shortDelay, int longDelay, float startPhase)
        : shortDelay(shortDelay), longDelay(longDelay), startPhase(startPhase) {}
    void setSampleRate(int rate) { sampleRate = rate; }

private:
    int shortDelay, longDelay;
    float startPhase;
    int sampleRate = 44100;
};

struct PhaserState
{
};

struct SoftFilterState
{
};
