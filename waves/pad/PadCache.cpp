#include "waves/pad/PadCache.h"

#include "core/util/ChildFile.h"
#include "core/util/RegularFile.h"
#include "waves/CInputStream.h"
#include "waves/pad/PadGenerator.h"

#include <algorithm>
#include <atomic>
#include <thread>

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

constexpr size_t kMaxMapBytes = 1 << 16;

// The waves of one line of a map, read by the sample-map reader from the header and that line.
std::unique_ptr<CWaveSet> readMapLine(const std::string& header, const std::string& line, const juce::String& folder)
{
    const std::string text = header + "\n" + line + "\n";
    CMemoryInputStream stream(text.data(), text.size());
    auto set = std::make_unique<CWaveSet>();
    return set->loadSfz(stream, folder) ? std::move(set) : nullptr;
}

// The map's waves, or null when the map is missing, unreadable, bad or empty. The zone files are
// read and upsampled in parallel, a line each, and kept in the map's order.
std::unique_ptr<CWaveSet> readMap(const juce::File& folder)
{
    // A regular file only: a FIFO in the map's place would block the loader for ever.
    const auto bytes = readRegularFile(folder.getChildFile(kMapName), kMaxMapBytes);
    if (!bytes)
        return nullptr;
    std::vector<std::string> lines;
    const std::string& text = *bytes;
    for (size_t start = 0; start <= text.size();)
    {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const std::string header = lines.front();
    lines.erase(lines.begin());
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.find_first_not_of("\r ") == std::string::npos; }),
                lines.end());
    if (lines.empty())
        return nullptr;

    const auto folderPath = folder.getFullPathName() + juce::File::getSeparatorString();
    std::vector<std::unique_ptr<CWaveSet>> parts(lines.size());
    std::atomic<size_t> next { 0 };
    const auto work = [&] {
        for (size_t i = next++; i < lines.size(); i = next++)
            parts[i] = readMapLine(header, lines[i], folderPath);
    };
    const size_t helpers = std::min<size_t>(lines.size(), size_t(std::max(1, juce::SystemStats::getNumCpus()))) - 1;
    std::vector<std::thread> threads;
    for (size_t t = 0; t < helpers; ++t)
        threads.emplace_back(work);
    work();
    for (auto& t : threads)
        t.join();

    auto set = std::make_unique<CWaveSet>();
    for (auto& part : parts)
    {
        if (part == nullptr)
            return nullptr;
        for (auto& wave : part->waves)
            set->add(std::move(wave));
    }
    return set->waves.empty() ? nullptr : std::move(set);
}
} // namespace

juce::File padCacheRoot(const juce::File& dataFolder, bool eco)
{
    return plainChildFile(dataFolder.getChildFile(kCacheFolder), eco ? kEcoRoot : kNormalRoot);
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
    const auto folder = plainChildFile(bankCacheFolder, waveName);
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
    // A set on disk is played as it is, whoever made it (this version, an older one, or the bank it
    // came with): it stays until the user deletes it. Its map is written last, so a map means a
    // whole set; one that does not load is no set, and is rendered again.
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
