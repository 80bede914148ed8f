// ZIP wave banks from anywhere: listing never yields an unusable name, an entry read holds exactly
// the bytes the archive declares for it and never more than the cap, and every wave read from an
// entry is playable.
#include "WaveCheck.h"
#include "waves/CInputStream.h"
#include "waves/WaveBankReader.h"

#include <juce_core/juce_core.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    juce::MemoryInputStream in(data, size, false);
    juce::ZipFile archive(in);
    const auto entries = listArchiveBank(archive);
    constexpr int64_t kCap = 1 << 20;
    int read = 0;
    for (const auto& entry : entries)
    {
        if (!isAcceptableWaveName(entry.name) || entry.name.containsChar('/'))
            __builtin_trap();
        if (read++ >= 4)
            break;
        auto stream = readArchiveEntry(archive, entry.storedName, kCap);
        if (stream == nullptr)
            continue;
        const auto* declared = archive.getEntry(archive.getIndexOfFileName(entry.storedName, false));
        if (stream->getSize() > kCap || declared == nullptr || stream->getSize() != declared->uncompressedSize)
            __builtin_trap();
        CWaveSet set;
        if (entry.type == WaveEntryType::archivedSoundFont)
            set.loadSoundFont(*stream, 0);
        else
        {
            auto wave = std::make_unique<Wave>();
            if (wave->loadWav(*stream))
                set.add(std::move(wave));
        }
        set.setSampleRate(48000.0f);
        checkPlayableSet(set, 1.3f);
    }
    return 0;
}
