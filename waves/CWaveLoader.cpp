#include "waves/CWaveLoader.h"

#include "core/engine/EngineData.h"
#include "core/util/ChildFile.h"
#include "waves/ArchiveFile.h"
#include "waves/CInputStream.h"
#include "waves/PadWaveProvider.h"
#include "waves/WaveBankList.h"
#include "waves/WaveBankReader.h"

namespace
{
std::vector<WaveEntry> noWaves()
{
    return { { "---", WaveEntryType::none, {} } };
}

// A layer's name that asks for no wave: empty, or the "---" of entry 0.
bool namesNoWave(const juce::String& name)
{
    return name.isEmpty() || name == "---";
}

// Why an archive gave no stream for an entry.
WaveLoadError archiveEntryError(juce::ZipFile& archive, const juce::String& storedName, uint64_t byteLimit)
{
    const int index = archive.getIndexOfFileName(storedName);
    const auto* entry = index >= 0 ? archive.getEntry(index) : nullptr;
    if (entry == nullptr)
        return WaveLoadError::fileMissing;
    if (entry->uncompressedSize > kMaxArchiveEntryBytes)
        return WaveLoadError::tooLarge;
    return uint64_t(std::max<int64_t>(entry->uncompressedSize, 0)) > byteLimit ? WaveLoadError::overMemoryLimit
                                                                               : WaveLoadError::damaged;
}
} // namespace

CWaveLoader::CWaveLoader() : dataFolder(getWaveBankDataFolder()), waves(noWaves()) {}

CWaveLoader::~CWaveLoader()
{
    sampleMemory->replace(heldBytes, 0);
}

void CWaveLoader::shareSampleMemory(std::shared_ptr<SampleMemoryBudget> budget)
{
    const std::lock_guard<std::recursive_mutex> load(loadMutex);
    if (budget == nullptr)
        budget = std::make_shared<SampleMemoryBudget>();
    sampleMemory->replace(heldBytes, 0);
    sampleMemory = std::move(budget);
    sampleMemory->replace(0, heldBytes);
}

void CWaveLoader::setDataFolder(const juce::File& folder)
{
    const std::lock_guard<std::recursive_mutex> load(loadMutex);
    dataFolder = folder;
    setWaveBankDataFolder(folder);
}

juce::File CWaveLoader::wavesFolder() const
{
    return dataFolder.getChildFile("Waves");
}

void CWaveLoader::selectBank(int index)
{
    const std::lock_guard<std::recursive_mutex> load(loadMutex);
    const auto list = waveBankSnapshot();
    listedFrom = list;
    selectBankNamed(index > 0 && index < list->size() ? (*list)[index] : juce::String(), index);
}

void CWaveLoader::selectBankNamed(const juce::String& name, int index)
{
    auto entries = noWaves();
    auto kind = bankKind;
    bool listed = false;
    bool opens = true;
    if (index > 0 && name.isNotEmpty())
    {
        const auto hwb = plainChildFile(wavesFolder(), name + ".hwb");
        const auto sf2 = plainChildFile(wavesFolder(), name + ".sf2");
        std::vector<WaveEntry> found;
        if (hwb.isDirectory())
        {
            kind = BankKind::folder;
            found = listFolderBank(hwb);
            listed = true;
        }
        else if (hwb.existsAsFile())
        {
            kind = BankKind::archive;
            const auto archive = openArchiveFile(hwb);
            opens = archive != nullptr;
            if (archive != nullptr)
                found = listArchiveBank(*archive);
            listed = true;
        }
        else if (sf2.exists())
        {
            kind = BankKind::soundFont;
            const auto stream = CStdFileInputStream::open(sf2.getFullPathName());
            opens = stream != nullptr;
            if (stream != nullptr)
                found = listSoundFontBank(*stream);
            listed = true;
        }
        entries.insert(entries.end(), found.begin(), found.end());
    }
    {
        const std::lock_guard<std::mutex> fields(fieldsMutex);
        bankIndex = index > 0 && name.isNotEmpty() ? index : 0;
        bankName = bankIndex > 0 ? name : juce::String();
        bankKind = kind;
        bankOpens = opens;
        waves = std::move(entries);
    }
    if (listed)
        rebuildWaveMenu(0);
}

void CWaveLoader::rebuildWaveMenu(int tickedIndex)
{
    const std::lock_guard<std::mutex> fields(fieldsMutex);
    waveMenu.clear();
    for (size_t j = 0; j < waves.size(); ++j)
        waveMenu.addItem(int(j) + 1, formatWaveItemName(int(j), waves[j].name), true, int(j) == tickedIndex);
}

void CWaveLoader::loadWaveAt(int index, int sampleRate, juce::CriticalSection& renderLock, bool padMode)
{
    const std::lock_guard<std::recursive_mutex> load(loadMutex);
    rebuildWaveMenu(index);
    WaveEntry entry;
    {
        const std::lock_guard<std::mutex> fields(fieldsMutex);
        waveIndex = index;
        if (index > 0 && size_t(index) < waves.size())
            entry = waves[size_t(index)];
    }
    if (entry.type == WaveEntryType::none)
    {
        setWaveSet(nullptr, renderLock);
        setLoadFailure(WaveLoadError::none, {});
        return;
    }
    WaveLoadError why = WaveLoadError::none;
    // What this load may take: the cap, less what the other layers' sets hold.
    const uint64_t byteLimit = sampleMemory->available(heldBytes);
    auto set = buildSet(entry, index, sampleRate, padMode, byteLimit, why);
    // The readers refuse long data before reading it; what a set came to hold (a PAD set, for one)
    // is checked here.
    if (set != nullptr && setSampleBytes(*set) > byteLimit)
    {
        set.reset();
        why = WaveLoadError::overMemoryLimit;
    }
    if (set == nullptr && why == WaveLoadError::none)
        why = WaveLoadError::fileMissing;
    const auto note = set != nullptr ? set->loadNote() : WaveLoadNote::none;
    swapIn(std::move(set), sampleRate, renderLock);
    const bool named = why != WaveLoadError::none || note != WaveLoadNote::none;
    setLoadFailure(why, named ? entrySource(entry, index) : juce::String(), note);
}

void CWaveLoader::setLoadFailure(WaveLoadError error, const juce::String& source, WaveLoadNote note)
{
    {
        const std::lock_guard<std::mutex> fields(fieldsMutex);
        failedSource = source;
    }
    loadNote.store(note, std::memory_order_release);
    loadError.store(error, std::memory_order_release);
}

juce::String CWaveLoader::describeLoadNote() const
{
    const auto note = getLoadNote();
    if (note == WaveLoadNote::none)
        return {};
    const std::lock_guard<std::mutex> fields(fieldsMutex);
    return failedSource + ": " + describeWaveLoadNote(note);
}

juce::String CWaveLoader::describeLoadFailure() const
{
    const auto error = getLoadError();
    if (error == WaveLoadError::none)
        return {};
    const std::lock_guard<std::mutex> fields(fieldsMutex);
    return failedSource + ": " + describeWaveLoadError(error);
}

juce::File CWaveLoader::bankFile() const
{
    const auto name = getBankName();
    return plainChildFile(wavesFolder(), name + (getBankKind() == BankKind::soundFont ? ".sf2" : ".hwb"));
}

juce::String CWaveLoader::entrySource(const WaveEntry& entry, int index) const
{
    if (getBankKind() == BankKind::soundFont)
        return bankFile().getFullPathName() + " instrument " + juce::String(index) + " (" + entry.name + ")";
    return bankFile().getFullPathName() + juce::File::getSeparatorString() + entry.storedName;
}

std::unique_ptr<CWaveSet> CWaveLoader::buildSet(const WaveEntry& entry, int index, int sampleRate, bool padMode,
                                                uint64_t byteLimit, WaveLoadError& why)
{
    juce::String name;
    BankKind kind;
    {
        const std::lock_guard<std::mutex> fields(fieldsMutex);
        name = bankName;
        kind = bankKind;
    }
    if (name.isEmpty())
        return nullptr;
    const auto base = plainChildFile(wavesFolder(), name);

    if (kind == BankKind::soundFont)
    {
        // The reader names the reason, also when the instrument gave no wave.
        auto set = std::make_unique<CWaveSet>();
        set->sampleByteLimit = byteLimit;
        if (!set->loadSoundFontFile(base.getFullPathName() + ".sf2", index - 1, &why))
            return nullptr;
        set->setSampleRate(float(sampleRate));
        return set;
    }

    std::unique_ptr<CInputStream> stream;
    if (kind == BankKind::folder)
    {
        const auto file = plainChildFile(plainChildFile(wavesFolder(), name + ".hwb"), entry.storedName);
        stream = CStdFileInputStream::open(file.getFullPathName());
    }
    else
    {
        // Only a regular file: a FIFO in the archive's place fails at once (fileMissing below).
        const auto archive = openArchiveFile(plainChildFile(wavesFolder(), name + ".hwb"));
        // The entry is held whole while its waves are read: an entry declaring more than the
        // layers may still take is refused before it is inflated.
        if (archive != nullptr)
            stream = readArchiveEntry(*archive, entry.storedName,
                                      int64_t(std::min<uint64_t>(uint64_t(kMaxArchiveEntryBytes), byteLimit)));
        if (archive != nullptr && stream == nullptr)
            why = archiveEntryError(*archive, entry.storedName, byteLimit);
    }
    if (stream == nullptr)
    {
        if (why == WaveLoadError::none)
            why = WaveLoadError::fileMissing;
        return nullptr;
    }

    std::unique_ptr<CWaveSet> set;
    switch (entry.type)
    {
        case WaveEntryType::wav:
        {
            auto wave = std::make_unique<Wave>();
            wave->frameLimit = framesWithin(byteLimit);
            if (!wave->loadWav(*stream, why))
                return nullptr;
            const auto cacheRoot = plainChildFile(dataFolder.getChildFile("Cache"),
                                                  engineData().settings.padEcoMode != 0 ? "PADCacheEco" : "PADCache");
            if (padMode)
                cacheRoot.createDirectory();
            // entry.name passed isAcceptableWaveName (archives) or is a file's own name (folders).
            set = padWaveProvider().loadPadWaves(std::move(wave), plainChildFile(cacheRoot, name), entry.name, padMode);
            if (set == nullptr || set->waves.empty())
                why = WaveLoadError::padFailed;
            break;
        }
        case WaveEntryType::archivedSoundFont:
            set = std::make_unique<CWaveSet>();
            set->sampleByteLimit = byteLimit;
            if (!set->loadSoundFont(*stream, 0, &why))
                return nullptr;
            break;
        case WaveEntryType::sampleMap:
            set = std::make_unique<CWaveSet>();
            set->sampleByteLimit = byteLimit;
            // The samples of a folder bank's maps lie in a folder of the bank's name without ".hwb".
            if (!set->loadSfz(*stream, plainChildFile(wavesFolder(), name).getFullPathName()
                                           + juce::File::getSeparatorString(), &why))
                return nullptr;
            break;
        case WaveEntryType::none:
        case WaveEntryType::soundFontInstrument:
            return nullptr;
    }
    if (set != nullptr)
        set->setSampleRate(float(sampleRate));
    return set;
}

void CWaveLoader::swapIn(std::unique_ptr<CWaveSet> set, int sampleRate, juce::CriticalSection& renderLock)
{
    if (set != nullptr)
        set->indexKeys();
    const uint64_t bytes = set != nullptr ? setSampleBytes(*set) : 0;
    sampleMemory->replace(heldBytes, bytes);
    heldBytes = bytes;
    {
        const juce::ScopedLock lock(renderLock);
        // The rate may have changed while the set was built.
        if (set != nullptr && outputRate > 0.0f && outputRate != float(sampleRate))
            set->setSampleRate(outputRate);
        waveSet.swap(set);
    }
    set.reset();
}

void CWaveLoader::loadWave(const juce::String& wantedBank, const juce::String& wantedWave, int sampleRate,
                           juce::CriticalSection& renderLock, bool padMode)
{
    const std::lock_guard<std::recursive_mutex> load(loadMutex);
    const auto list = waveBankSnapshot();
    int found = -1;
    for (int i = 0; i < list->size() && found < 0; ++i)
        if (storedNamesMatch(wantedBank, (*list)[i]))
            found = i;
    if (found < 0)
    {
        listedFrom = list;
        selectBankNamed({}, 0);
        loadWaveAt(0, sampleRate, renderLock, padMode);
        if (!namesNoWave(wantedBank))
            // Named as text: the wanted name comes from a program and need not be a plain file name.
            setLoadFailure(WaveLoadError::bankMissing,
                           wavesFolder().getFullPathName() + juce::File::getSeparatorString() + wantedBank);
        return;
    }
    const bool sameBank = list == listedFrom && (*list)[found] == getBankName();
    if (!sameBank)
    {
        listedFrom = list;
        selectBankNamed((*list)[found], found);
    }
    int wave = 0;
    {
        const std::lock_guard<std::mutex> fields(fieldsMutex);
        for (size_t j = 1; j < waves.size() && wave == 0; ++j)
            if (storedNamesMatch(wantedWave, waves[j].name))
                wave = int(j);
    }
    loadWaveAt(wave, sampleRate, renderLock, padMode);
    if (wave == 0 && found > 0 && !namesNoWave(wantedWave))
    {
        bool opens = true;
        {
            const std::lock_guard<std::mutex> fields(fieldsMutex);
            opens = bankOpens;
        }
        // A bank file that does not open (a FIFO, say) lists no wave: that is the reason to give.
        if (!opens)
            setLoadFailure(WaveLoadError::fileMissing, bankFile().getFullPathName());
        else
            setLoadFailure(WaveLoadError::waveMissing, plainChildFile(wavesFolder(), (*list)[found]).getFullPathName()
                                                           + ": \"" + wantedWave + "\"");
    }
}

void CWaveLoader::setWaveSet(std::unique_ptr<CWaveSet> set, juce::CriticalSection& renderLock)
{
    if (set != nullptr)
        set->indexKeys();
    const uint64_t bytes = set != nullptr ? setSampleBytes(*set) : 0;
    sampleMemory->replace(heldBytes, bytes);
    heldBytes = bytes;
    {
        const juce::ScopedLock lock(renderLock);
        waveSet.swap(set);
    }
    set.reset();
}

void CWaveLoader::setSampleRate(float internalRate)
{
    outputRate = internalRate;
    if (waveSet != nullptr)
        waveSet->setSampleRate(internalRate);
}

int CWaveLoader::getNumWaves() const
{
    const std::lock_guard<std::mutex> fields(fieldsMutex);
    return int(waves.size());
}

juce::String CWaveLoader::getWaveName(int index) const
{
    const std::lock_guard<std::mutex> fields(fieldsMutex);
    return index >= 0 && size_t(index) < waves.size() ? waves[size_t(index)].name : juce::String();
}

std::vector<WaveEntry> CWaveLoader::getWaves() const
{
    const std::lock_guard<std::mutex> fields(fieldsMutex);
    return waves;
}

juce::String CWaveLoader::getBankName() const
{
    const std::lock_guard<std::mutex> fields(fieldsMutex);
    return bankName;
}

int CWaveLoader::getBankIndex() const
{
    const auto name = getBankName();
    if (name.isEmpty())
        return 0;
    const auto list = waveBankSnapshot();
    const int index = list->indexOf(name);
    return index > 0 ? index : 0;
}

int CWaveLoader::getWaveIndex() const
{
    const std::lock_guard<std::mutex> fields(fieldsMutex);
    return waveIndex;
}

BankKind CWaveLoader::getBankKind() const
{
    const std::lock_guard<std::mutex> fields(fieldsMutex);
    return bankKind;
}

juce::PopupMenu CWaveLoader::getWaveMenu() const
{
    const std::lock_guard<std::mutex> fields(fieldsMutex);
    return waveMenu;
}
