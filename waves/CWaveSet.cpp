/*
 * Keeps a set's waves in order and answers the voices' queries: which wave holds a key, through a
 * table that indexKeys builds and zoneForKey trusts only while the wave count still matches, and
 * the playable fields of one wave.
 */
#include "waves/CWaveSet.h"

Wave& CWaveSet::add(std::unique_ptr<Wave> wave)
{
    waves.push_back(std::move(wave));
    // The reference stays valid after the move, so the caller can go on filling in the stored
    // wave.
    return *waves.back();
}

void CWaveSet::setSampleRate(float outputRate)
{
    for (auto& wave : waves)
        wave->updateIncrement(outputRate);
}

WaveLoadNote CWaveSet::loadNote() const
{
    for (const auto& w : waves)
        if (w->loadNote != WaveLoadNote::none)
            return w->loadNote;
    return WaveLoadNote::none;
}

void CWaveSet::indexKeys()
{
    firstZoneOfKey.fill(-1);
    int unset = kKeys;
    // unset ends the walk once all 256 keys are claimed; an earlier wave keeps its keys, e.g.
    // waves over 0–63 and 40–127 leave keys 40–63 on wave 0.
    for (size_t i = 0; i < waves.size() && unset > 0; ++i)
    {
        if (waves[i] == nullptr)
            continue;
        const int highest = waves[i]->highestKey();
        for (int key = waves[i]->lowestKey(); key <= highest; ++key)
            if (firstZoneOfKey[size_t(key)] < 0)
            {
                firstZoneOfKey[size_t(key)] = int32_t(i);
                --unset;
            }
    }
    indexedWaves = waves.size();
}

int32_t CWaveSet::zoneForKey(int note) const
{
    if (note < 0 || note >= kKeys)
        return -1;
    if (indexedWaves == waves.size())
        return firstZoneOfKey[size_t(note)];
    for (size_t i = 0; i < waves.size(); ++i)
        if (waves[i] != nullptr && waves[i]->holdsKey(note))
            return int32_t(i);
    return -1;
}

bool CWaveSet::zoneAt(int32_t index, WaveZone& zone) const
{
    if (index < 0 || size_t(index) >= waves.size() || waves[size_t(index)] == nullptr)
        return false;
    const Wave& wave = *waves[size_t(index)];
    zone.samples = wave.samples.get();
    zone.numFrames = wave.numFrames;
    zone.gain = wave.gain;
    zone.increment = wave.increment;
    zone.loopStart = wave.firstLoop.loopStart;
    zone.loopEnd = wave.firstLoop.loopEnd;
    zone.looped = wave.hasLoop();
    zone.loopWhole = wave.loopWhole;
    return true;
}
