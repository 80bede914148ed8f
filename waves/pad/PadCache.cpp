#include "waves/pad/PadCache.h"

#include "waves/CInputStream.h"
#include "waves/pad/PadGenerator.h"

namespace
{
constexpr const char* kCacheFolder = "Cache";
constexpr const char* kNormalRoot = "PADCache";
constexpr const char* kEcoRoot = "PADCacheEco";
constexpr const char* kMapName = "ps.sfz";

bool isCacheRoot(const juce::File& folder)
{
    const auto name = folder.getFileName();
    return (name == kNormalRoot || name == kEcoRoot) && folder.getParentDirectory().getFileName() == kCacheFolder;
}

// The map's waves, or null when the map is missing, unreadable, bad or empty.
std::unique_ptr<CWaveSet> readMap(const juce::File& folder)
{
    auto stream = CStdFileInputStream::open(folder.getChildFile(kMapName).getFullPathName());
    if (stream == nullptr)
        return nullptr;
    auto set = std::make_unique<CWaveSet>();
    if (!set->loadSfz(*stream, folder.getFullPathName() + juce::File::getSeparatorString()) || set->waves.empty())
        return nullptr;
    return set;
}
} // namespace

juce::File padCacheRoot(const juce::File& dataFolder, bool eco)
{
    return dataFolder.getChildFile(kCacheFolder).getChildFile(eco ? kEcoRoot : kNormalRoot);
}

bool isPadCacheLeafName(const juce::String& name)
{
    return isPlainSampleName(name.toStdString());
}

juce::File padWaveFolder(const juce::File& bankCacheFolder, const juce::String& waveName)
{
    const auto root = bankCacheFolder.getParentDirectory();
    if (!isCacheRoot(root) || !isPadCacheLeafName(bankCacheFolder.getFileName()) || !isPadCacheLeafName(waveName))
        return {};
    const auto folder = bankCacheFolder.getChildFile(waveName);
    if (folder.getParentDirectory() != bankCacheFolder || !folder.isAChildOf(root))
        return {};
    return folder;
}

bool isEcoPadCache(const juce::File& bankCacheFolder)
{
    return bankCacheFolder.getParentDirectory().getFileName() == kEcoRoot;
}

std::unique_ptr<CWaveSet> loadPadWaves(std::unique_ptr<Wave> source, const juce::File& bankCacheFolder,
                                       const juce::String& waveName, bool padMode, const PadGenerateFn& generate)
{
    auto set = std::make_unique<CWaveSet>();
    if (!padMode)
    {
        if (source != nullptr)
            set->add(std::move(source));
        return set;
    }
    const auto folder = padWaveFolder(bankCacheFolder, waveName);
    if (folder == juce::File() || source == nullptr || !folder.createDirectory())
        return set;
    const auto map = folder.getChildFile(kMapName);
    const bool eco = isEcoPadCache(bankCacheFolder);
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        if (!map.existsAsFile() && !generate(folder, *source, eco))
            break;
        if (auto loaded = readMap(folder))
            return loaded;
        map.deleteFile();  // a map that does not load marks nothing as cached
    }
    return set;
}

std::unique_ptr<CWaveSet> loadPadWaves(std::unique_ptr<Wave> source, const juce::File& bankCacheFolder,
                                       const juce::String& waveName, bool padMode)
{
    return loadPadWaves(std::move(source), bankCacheFolder, waveName, padMode,
                        [](const juce::File& folder, const Wave& wave, bool eco) {
                            return generatePadWaves(folder, wave, eco);
                        });
}
