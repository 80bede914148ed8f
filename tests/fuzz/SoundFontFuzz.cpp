// SoundFont 2 files from anywhere: any bytes end in a result, and every wave read is playable.
// A large input (a real SoundFont handed to the target as a file) has every instrument loaded.
#include "WaveCheck.h"
#include "waves/CInputStream.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemoryInputStream stream(data, size);
    const int count = countSoundFontInstruments(stream);
    const int loaded = size > (1u << 20) ? count : std::min(count, 4);
    for (int instrument = -1; instrument <= loaded; ++instrument)
    {
        CWaveSet set;
        set.loadSoundFont(stream, instrument);
        set.setSampleRate(48000.0f);
        checkPlayableSet(set, 1.3f);
    }
    return 0;
}
