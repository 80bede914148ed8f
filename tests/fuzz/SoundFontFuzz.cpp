// SoundFont 2 files from anywhere: any bytes end in a result, and every wave read is playable.
#include "WaveCheck.h"
#include "waves/CInputStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemoryInputStream stream(data, size);
    const int count = countSoundFontInstruments(stream);
    for (int instrument : { 0, 1, count - 1 })
    {
        CWaveSet set;
        set.loadSoundFont(stream, instrument);
        set.setSampleRate(48000.0f);
        checkPlayableSet(set, 1.3f);
    }
    return 0;
}
