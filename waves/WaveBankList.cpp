/*
 * Keeps the process-wide list of wave bank names and the data folder in engine data, guarded by
 * one mutex. rebuildWaveBankList builds a new list outside the lock and only swaps the shared
 * pointer under it, so a reader holding a snapshot keeps the old list unchanged. Each lookup takes
 * its own snapshot, so a rescan between two calls can change what an index names.
 */
#include "waves/WaveBankList.h"

#include "core/engine/EngineData.h"
#include "core/util/FolderListing.h"
#include "waves/WaveEntry.h"

#include <algorithm>
#include <mutex>

namespace
{
// Both never destroyed: loader threads may still read the list while the process exits.
std::mutex& listMutex()
{
    static auto& mutex = *new std::mutex;
    return mutex;
}

std::shared_ptr<const juce::StringArray> noBanks()
{
    static const auto& list = *new std::shared_ptr<const juce::StringArray>(
            std::make_shared<const juce::StringArray>(juce::StringArray { "---" }));
    return list;
}

bool isBankExtension(const juce::String& extension)
{
    // Exactly these, in this case: a bank that lists here must also open under the same name.
    return extension == ".hwb" || extension == ".sf2";
}
} // namespace

void setWaveBankDataFolder(const juce::File& dataFolder)
{
    const std::lock_guard<std::mutex> lock(listMutex());
    engineData().waveBanks.dataFolder = dataFolder.getFullPathName();
}

juce::File getWaveBankDataFolder()
{
    const std::lock_guard<std::mutex> lock(listMutex());
    const auto& path = engineData().waveBanks.dataFolder;
    return path.isEmpty() ? juce::File() : juce::File(path);
}

void scanWaveBanks()
{
    const auto data = getWaveBankDataFolder();
    // An unset folder is stored as empty text and read back as the default File, so nothing is
    // scanned until a folder is set.
    if (data == juce::File())
        return;
    rebuildWaveBankList(data.getChildFile("Waves"));
}

void rebuildWaveBankList(const juce::File& wavesFolder)
{
    auto children = listFolder(wavesFolder, FolderEntries::filesAndFolders);
    // Sorting by full path makes the order independent of the order in which the folder listing
    // returns entries.
    std::sort(children.begin(), children.end(), [](const juce::File& a, const juce::File& b) {
        return a.getFullPathName().compare(b.getFullPathName()) < 0;
    });
    auto list = std::make_shared<juce::StringArray>();
    list->add("---");
    for (const auto& child : children)
        if (isBankExtension(child.getFileExtension()) && child.getFileNameWithoutExtension().isNotEmpty())
            list->add(child.getFileNameWithoutExtension());

    const std::lock_guard<std::mutex> lock(listMutex());
    auto& shared = engineData().waveBanks;
    shared.dataFolder = wavesFolder.getParentDirectory().getFullPathName();
    shared.names = std::move(list);
}

std::shared_ptr<const juce::StringArray> waveBankSnapshot()
{
    const std::lock_guard<std::mutex> lock(listMutex());
    const auto& names = engineData().waveBanks.names;
    // Before the first rebuild the names pointer is null, and readers get the one-entry "---" list
    // instead.
    return names != nullptr ? names : noBanks();
}

int getNumWaveBanks()
{
    return waveBankSnapshot()->size();
}

juce::String getWaveBankName(int index)
{
    const auto list = waveBankSnapshot();
    return index >= 0 && index < list->size() ? (*list)[index] : juce::String();
}

int findWaveBank(const juce::String& name)
{
    const auto list = waveBankSnapshot();
    // The first match wins, so of two entries matching the same name the lower index is returned.
    for (int i = 0; i < list->size(); ++i)
        if (storedNamesMatch(name, (*list)[i]))
            return i;
    return -1;
}
