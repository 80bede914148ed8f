// SoundFont 2 files from anywhere: any bytes end in a result, every wave read is playable, and
// waves that share their data agree on its length; a refused instrument loads nothing and says why,
// and an instrument that gives no wave says why too. The file is read once and its instruments are
// loaded from that reading (a large input, such as a real SoundFont handed to the target as a file,
// has every instrument loaded); loading from the stream alone gives the same waves. The instrument
// names a bank lists are valid UTF-8 and acceptable wave names, whatever their bytes. What the
// records say an instrument takes is at least what its waves hold, and an instrument allowed just
// that is never refused for memory.
#include "WaveCheck.h"
#include "core/util/Utf8Text.h"
#include "waves/CInputStream.h"
#include "waves/SampleMemory.h"
#include "waves/SoundFont.h"
#include "waves/WaveBankReader.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace
{
void checkResult(const CWaveSet& set, bool ok, WaveLoadError why)
{
    using E = WaveLoadError;
    if (!ok)
    {
        const bool saysWhy = why == E::notSoundFont || (why == E::tooLarge && set.loadError.isNotEmpty());
        if (!saysWhy || !set.waves.empty())
            __builtin_trap();
        return;
    }
    if (set.loadError.isNotEmpty())
        __builtin_trap();
    if (set.waves.empty() ? (why != E::noSamples && why != E::tooLarge) : why != E::none)
        __builtin_trap();
    std::map<const int16_t*, uint32_t> lengths;
    for (const auto& w : set.waves)
    {
        if (lengths.emplace(w->samples.get(), w->numFrames).first->second != w->numFrames)
            __builtin_trap();
        if (w->loadNote == WaveLoadNote::loopDropped && w->hasLoop())
            __builtin_trap();  // a dropped loop is not played
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemoryInputStream stream(data, size);
    SoundFontFile sf;
    const bool read = sf.read(stream);
    const int count = read ? sf.instrumentCount() : 0;
    const int loaded = size > (1u << 20) ? count : std::min(count, 4);
    for (int instrument = -1; instrument <= loaded; ++instrument)
    {
        CWaveSet set;
        WaveLoadError why = WaveLoadError::none;
        const bool ok = read ? set.loadSoundFontInstrument(sf, stream, instrument, &why)
                             : set.loadSoundFont(stream, instrument, &why);
        checkResult(set, ok, why);
        if (read)
        {
            const uint64_t needs = sf.instrumentLoadBytes(instrument).set;
            CWaveSet within;
            within.sampleByteLimit = needs;
            WaveLoadError whyWithin = WaveLoadError::none;
            if (setSampleBytes(set) > needs || within.loadSoundFontInstrument(sf, stream, instrument, &whyWithin) != ok
                || whyWithin != why || within.overSampleLimit || within.waves.size() != set.waves.size())
                __builtin_trap();
        }
        if (instrument == 0)
        {
            // The stream alone reads the file again and must come to the same waves.
            CWaveSet again;
            WaveLoadError whyAgain = WaveLoadError::none;
            if (again.loadSoundFont(stream, instrument, &whyAgain) != ok || whyAgain != why
                || again.waves.size() != set.waves.size())
                __builtin_trap();
        }
        set.setSampleRate(48000.0f);
        checkPlayableSet(set, 1.3f);
    }
    if (countSoundFontInstruments(stream) != count)
        __builtin_trap();
    for (const auto& entry : listSoundFontBank(stream))
    {
        const char* name = entry.name.toRawUTF8();
        if (!isValidUtf8(name, std::strlen(name)) || !isAcceptableWaveName(entry.name))
            __builtin_trap();
    }
    return 0;
}
