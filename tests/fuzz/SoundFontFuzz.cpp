// SoundFont 2 files from anywhere: any bytes end in a result, every wave read is playable, and
// waves that share their data agree on its length; a refused instrument loads nothing and says why.
// A large input (a real SoundFont handed to the target as a file) has every instrument loaded. The
// instrument names a bank lists are valid UTF-8 and acceptable wave names, whatever their bytes.
#include "WaveCheck.h"
#include "core/util/Utf8Text.h"
#include "waves/CInputStream.h"
#include "waves/WaveBankReader.h"

#include <algorithm>
#include <cstring>
#include <map>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemoryInputStream stream(data, size);
    const int count = countSoundFontInstruments(stream);
    const int loaded = size > (1u << 20) ? count : std::min(count, 4);
    for (int instrument = -1; instrument <= loaded; ++instrument)
    {
        CWaveSet set;
        const bool ok = set.loadSoundFont(stream, instrument);
        if (!set.loadError.isEmpty() && (ok || !set.waves.empty()))
            __builtin_trap();
        std::map<const int16_t*, uint32_t> lengths;
        for (const auto& w : set.waves)
            if (lengths.emplace(w->samples.get(), w->numFrames).first->second != w->numFrames)
                __builtin_trap();
        set.setSampleRate(48000.0f);
        checkPlayableSet(set, 1.3f);
    }
    for (const auto& entry : listSoundFontBank(stream))
    {
        const char* name = entry.name.toRawUTF8();
        if (!isValidUtf8(name, std::strlen(name)) || !isAcceptableWaveName(entry.name))
            __builtin_trap();
    }
    return 0;
}
