#pragma once
// A playable set of waves (a WAV, a sample map, a SoundFont instrument or a PAD set). A voice plays,
// for a note, the first wave in order whose key range holds the note.

#include "waves/Wave.h"

#include <memory>
#include <vector>

class CWaveSet
{
public:
    CWaveSet() = default;
    CWaveSet(const CWaveSet&) = delete;
    CWaveSet& operator=(const CWaveSet&) = delete;

    std::vector<std::unique_ptr<Wave>> waves;

    void clear() { waves.clear(); }
    Wave& add(std::unique_ptr<Wave> wave);
    // Updates every wave's increment for the output rate.
    void setSampleRate(float outputRate);
};
