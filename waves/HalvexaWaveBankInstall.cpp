#include "waves/HalvexaWaveBank.h"

#include "core/util/ChildFile.h"

#include <cstddef>

// The archive as the build computed it (tools/wavebank), compiled in.
extern const unsigned char halvexaWaveBankArchive[];
extern const std::size_t halvexaWaveBankArchiveSize;

juce::MemoryBlock builtHalvexaWaveBank()
{
    return { halvexaWaveBankArchive, halvexaWaveBankArchiveSize };
}

bool installHalvexaWaveBank(const juce::File& wavesFolder)
{
    const auto target = plainChildFile(wavesFolder, juce::String(kHalvexaWaveBankName) + ".hwb");
    if (target.exists())
        return true;
    if (!wavesFolder.isDirectory())
        return false;
    // Written beside and moved into place, so a half-written bank is never listed.
    const auto partial = wavesFolder.getChildFile(".halvexa-waves.partial");
    if (!partial.replaceWithData(halvexaWaveBankArchive, halvexaWaveBankArchiveSize))
        return false;
    if (!partial.moveFileTo(target))
    {
        partial.deleteFile();
        return false;
    }
    return true;
}
