#pragma once
// What the wave oscillator sees of a wave set: zones of 16-bit sample data with their step, gain and
// loop, found by key. The wave sets (waves/CWaveSet.h) implement it; the engine knows no more of
// them. Called for every sample a voice plays a wave: no allocation, no lock, no I/O.

#include <cstdint>

// One zone as the oscillator plays it: a plain view of a wave that the set owns.
struct WaveZone
{
    const int16_t* samples = nullptr;  // numFrames doubled-rate samples and the spare ones after them
    uint32_t numFrames = 0;
    float gain = 1.0f;
    float increment = 0.0f;   // doubled-rate samples per output sample at key 60
    int32_t loopStart = 0;    // doubled-rate samples; loopEnd exclusive
    int32_t loopEnd = 0;
    bool looped = false;      // jumps back from loopEnd to loopStart
    bool loopWhole = false;   // the whole wave is one seamless loop
};

class VoiceWaveSet
{
public:
    virtual ~VoiceWaveSet() = default;

    // True when the set holds no zone at all.
    virtual bool holdsNoZone() const = 0;
    // Fills zone with the view of zone index; false when the set has no such zone.
    virtual bool zoneAt(int32_t index, WaveZone& zone) const = 0;
    // The index of the first zone whose key range holds note, -1 for none.
    virtual int32_t zoneForKey(int note) const = 0;
};
