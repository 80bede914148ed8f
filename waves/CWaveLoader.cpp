/*
 * Lists the waves of a bank in the data folder's Waves folder, which may be a folder or an archive
 * named with .hwb or a .sf2 SoundFont, and loads one entry into a wave set. A load reserves the
 * bytes the files declare in a budget the layers share, reads the data, settles the reservation
 * into heldBytes, and hands the set to the audio thread by an atomic exchange under the render
 * lock. Replaced sets are kept with an epoch mark until freeRetiredSets sees that the epoch has
 * passed it. loadMutex serialises whole loads and is taken before fieldsMutex, which guards the
 * listing, names, indices and menu; fieldsMutex is not recursive, so no getter runs while it is
 * held.
 */
#include "waves/CWaveLoader.h"

#include "core/engine/EngineData.h"
#include "core/util/ChildFile.h"
#include "waves/ArchiveEntryStream.h"
#include "waves/ArchiveFile.h"
#include "waves/CInputStream.h"
#include "waves/PadWaveProvider.h"
#include "waves/SoundFont.h"
#include "waves/WaveBankList.h"
#include "waves/WaveBankReader.h"

namespace
{
// Entry 0 of every listing has type none, so index 0 means no wave and real waves start at 1.
std::vector<WaveEntry> noWaves()
{
    return { { "---", WaveEntryType::none, {} } };
}

// A layer's name that asks for no wave: empty, or the "---" of entry 0.
bool namesNoWave(const juce::String& name)
{
    return name.isEmpty() || name == "---";
}

// What an archive entry declares it holds; why says when it cannot be read at all.
int64_t archiveEntrySize(juce::ZipFile& archive, const juce::String& storedName, WaveLoadError& why)
{
    // Matched case-sensitively.
    const int index = archive.getIndexOfFileName(storedName, false);
    const auto* entry = index >= 0 ? archive.getEntry(index) : nullptr;
    if (entry == nullptr)
        why = WaveLoadError::fileMissing;
    else if (entry->uncompressedSize < 0 || entry->uncompressedSize > kMaxArchiveEntryBytes)
        why = WaveLoadError::tooLarge;
    // The size is read only while why is still none, so a missing entry is never dereferenced.
    return why == WaveLoadError::none ? entry->uncompressedSize : 0;
}

// A WAV file read from the stream's start. What its headers say the data takes is reserved first,
// and the data is read only when that fits.
std::unique_ptr<Wave> readWav(CInputStream& stream, SampleMemoryReservation& memory, WaveLoadError& why)
{
    // The headers alone give the frame count; if they set a reason, the read stops before anything
    // is reserved.
    const uint64_t frames = wavDataFrames(stream, why);
    if (why != WaveLoadError::none)
        return nullptr;
    // The first part is what the finished wave is counted at; the second is what reading holds
    // meanwhile and gives back afterwards.
    const LoadBytes bytes { countedWaveBytes(frames), fileRateWaveBytes(frames) };
    if (!memory.reserve(bytes))
    {
        why = WaveLoadError::overMemoryLimit;
        return nullptr;
    }
    auto wave = std::make_unique<Wave>();
    wave->frameLimit = uint32_t(frames);  // within kMaxFrames: longer data stopped at its headers
    // The header scan moved the stream, so it is rewound before the full read; a read that failed
    // without giving a reason becomes damaged.
    const bool read = stream.seek(0, true) && wave->loadWav(stream, why);
    if (why == WaveLoadError::none && !read)
        why = WaveLoadError::damaged;
    // The reading part is given back whether or not the read worked.
    memory.releaseWhileReading(bytes.whileReading);
    return read ? std::move(wave) : nullptr;
}

// A set that fill reads from a SoundFont or a sample map whose headers say it takes bytes: they
// are reserved first. When they cannot be, the reader may take nothing and refuses the data with
// its reason, before reading it.
template <typename Fill>
std::unique_ptr<CWaveSet> setWithin(const LoadBytes& bytes, SampleMemoryReservation& memory, Fill fill)
{
    auto set = std::make_unique<CWaveSet>();
    // Without a reservation the limit is 0, so the reader refuses the data; only a reservation
    // that was actually made is released.
    const bool reserved = memory.reserve(bytes);
    set->sampleByteLimit = reserved ? bytes.set : 0;
    const bool filled = fill(*set);
    if (reserved)
        memory.releaseWhileReading(bytes.whileReading);
    return filled ? std::move(set) : nullptr;
}

// Instrument instrument of the SoundFont file the stream holds. A set without waves says why.
std::unique_ptr<CWaveSet> readInstrument(CInputStream& stream, int instrument, SampleMemoryReservation& memory,
                                         WaveLoadError& why)
{
    SoundFontFile font;
    // When font.read fails the reason is notSoundFont, and nothing has been reserved yet.
    if (!font.read(stream))
    {
        why = WaveLoadError::notSoundFont;
        return nullptr;
    }
    return setWithin(font.instrumentLoadBytes(instrument), memory, [&](CWaveSet& set) {
        return set.loadSoundFontInstrument(font, stream, instrument, &why);
    });
}
} // namespace

// The listing starts as entry 0 alone, so the accessors can answer before any bank is selected.
CWaveLoader::CWaveLoader() : dataFolder(getWaveBankDataFolder()), waves(noWaves()) {}

CWaveLoader::~CWaveLoader()
{
    // Nothing renders any more: every set goes now.
    delete liveSet.exchange(nullptr);
    // This layer's count goes back to the shared budget, which the other loaders may still be
    // using.
    sampleMemory->replace(heldBytes, 0);
}

void CWaveLoader::shareSampleMemory(std::shared_ptr<SampleMemoryBudget> budget)
{
    const std::lock_guard<std::recursive_mutex> load(loadMutex);
    if (budget == nullptr)
        budget = std::make_shared<SampleMemoryBudget>();
    // The held count moves from the old budget to the new one, so neither counts it twice; a null
    // budget gives this loader a budget of its own.
    sampleMemory->replace(heldBytes, 0);
    sampleMemory = std::move(budget);
    sampleMemory->replace(0, heldBytes);
}

void CWaveLoader::setDataFolder(const juce::File& folder)
{
    const std::lock_guard<std::recursive_mutex> load(loadMutex);
    dataFolder = folder;
    // The global folder is set as well, so the bank scan and this loader look in the same place.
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
    // The snapshot is kept so that loadWave can tell a later rescan from this list; index 0, or an
    // index past the list's end, selects no bank.
    listedFrom = list;
    selectBankNamed(index > 0 && index < list->size() ? (*list)[index] : juce::String(), index);
}

CWaveLoader::BankListing CWaveLoader::listBankNamed(const juce::String& name, int index) const
{
    // The defaults are entry 0 alone, not listed, and opens true, so a bank that is not found is
    // not reported as one that failed to open.
    BankListing listing { noWaves(), BankKind::folder, false, true };
    if (index <= 0 || name.isEmpty())
        return listing;
    // The lookup order is a folder named .hwb, then a file named .hwb read as an archive, then a
    // .sf2 file; if both Pads.hwb and Pads.sf2 exist, the .hwb wins.
    const auto hwb = plainChildFile(wavesFolder(), name + ".hwb");
    const auto sf2 = plainChildFile(wavesFolder(), name + ".sf2");
    std::vector<WaveEntry> found;
    if (hwb.isDirectory())
    {
        listing.kind = BankKind::folder;
        found = listFolderBank(hwb);
        listing.listed = true;
    }
    else if (hwb.existsAsFile())
    {
        listing.kind = BankKind::archive;
        const auto archive = openArchiveFile(hwb);
        listing.opens = archive != nullptr;
        if (archive != nullptr)
            found = listArchiveBank(*archive);
        listing.listed = true;
    }
    else if (sf2.exists())
    {
        listing.kind = BankKind::soundFont;
        const auto stream = CStdFileInputStream::open(sf2.getFullPathName());
        listing.opens = stream != nullptr;
        if (stream != nullptr)
            found = listSoundFontBank(*stream);
        listing.listed = true;
    }
    // The found waves follow entry 0, so the bank's first wave has index 1.
    listing.waves.insert(listing.waves.end(), found.begin(), found.end());
    return listing;
}

std::vector<WaveEntry> CWaveLoader::listWavesOfBank(const juce::String& storedBankName) const
{
    const auto list = waveBankSnapshot();
    // Entry 0 of the bank list is skipped, and the first stored-name match is listed with its own
    // index, which listBankNamed needs to be above 0.
    for (int i = 1; i < list->size(); ++i)
        if (storedNamesMatch(storedBankName, (*list)[i]))
            return listBankNamed((*list)[i], i).waves;
    return noWaves();
}

void CWaveLoader::selectBankNamed(const juce::String& name, int index)
{
    // The files are read before fieldsMutex is taken, so the accessors do not wait on the disk.
    auto listing = listBankNamed(name, index);
    {
        const std::lock_guard<std::mutex> fields(fieldsMutex);
        bankIndex = index > 0 && name.isNotEmpty() ? index : 0;
        bankName = bankIndex > 0 ? name : juce::String();
        // A bank that was not found keeps the previous kind.
        if (listing.listed)
            bankKind = listing.kind;
        bankOpens = listing.opens;
        waves = std::move(listing.waves);
    }
    if (listing.listed)
        rebuildWaveMenu(0);
}

void CWaveLoader::rebuildWaveMenu(int tickedIndex)
{
    const std::lock_guard<std::mutex> fields(fieldsMutex);
    waveMenu.clear();
    // Menu item ids start at 1 because an id of 0 cannot be used; entry 0 "---" gets id 1.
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
        // waveIndex is recorded even when the index lies outside the list.
        waveIndex = index;
        if (index > 0 && size_t(index) < waves.size())
            entry = waves[size_t(index)];
    }
    // Choosing no wave publishes null through setWaveSet, which gives this layer's count back to
    // the budget, and clears the failure.
    if (entry.type == WaveEntryType::none)
    {
        setWaveSet(nullptr, renderLock);
        setLoadFailure(WaveLoadError::none, {});
        return;
    }
    WaveLoadError why = WaveLoadError::none;
    // What the files declare this load takes is reserved, before their data is read, in the budget
    // the layers share: loads on other layers running meanwhile count it.
    SampleMemoryReservation memory(sampleMemory, heldBytes);
    auto set = buildSet(entry, index, sampleRate, padMode, memory, why);
    // What a set made from the data (a PAD set, for one) holds is known only now.
    if (set != nullptr && !memory.coverSet(setSampleBytes(*set)))
    {
        set.reset();
        why = WaveLoadError::overMemoryLimit;
    }
    // A null set with no reason, as when no bank is selected, is reported as fileMissing.
    if (set == nullptr && why == WaveLoadError::none)
        why = WaveLoadError::fileMissing;
    // The note is read before swapIn takes the set.
    const auto note = set != nullptr ? set->loadNote() : WaveLoadNote::none;
    swapIn(std::move(set), sampleRate, renderLock, memory);
    // The source is named only when there is an error or a note to show it with.
    const bool named = why != WaveLoadError::none || note != WaveLoadNote::none;
    setLoadFailure(why, named ? entrySource(entry, index) : juce::String(), note);
}

void CWaveLoader::setLoadFailure(WaveLoadError error, const juce::String& source, WaveLoadNote note)
{
    {
        const std::lock_guard<std::mutex> fields(fieldsMutex);
        failedSource = source;
    }
    // The note and the error are stored with release after the source is set, so a reader that
    // acquires the new error finds its source.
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
    // Archive and folder banks both use the .hwb name; only a SoundFont bank uses .sf2.
    return plainChildFile(wavesFolder(), name + (getBankKind() == BankKind::soundFont ? ".sf2" : ".hwb"));
}

juce::String CWaveLoader::entrySource(const WaveEntry& entry, int index) const
{
    // A SoundFont entry is named by its wave index and name, as in ".../Bank.sf2 instrument 3
    // (Strings)"; entries of other banks are named by their path inside the bank.
    if (getBankKind() == BankKind::soundFont)
        return bankFile().getFullPathName() + " instrument " + juce::String(index) + " (" + entry.name + ")";
    return bankFile().getFullPathName() + juce::File::getSeparatorString() + entry.storedName;
}

std::unique_ptr<CWaveSet> CWaveLoader::buildSet(const WaveEntry& entry, int index, int sampleRate, bool padMode,
                                                SampleMemoryReservation& memory, WaveLoadError& why)
{
    juce::String name;
    BankKind kind;
    {
        // The name and kind are copied under the lock, so the files are read without holding it.
        const std::lock_guard<std::mutex> fields(fieldsMutex);
        name = bankName;
        kind = bankKind;
    }
    // With no bank selected the result is null with no reason, which loadWaveAt reports as
    // fileMissing.
    if (name.isEmpty())
        return nullptr;

    std::unique_ptr<CWaveSet> set;
    std::unique_ptr<Wave> wave;
    if (kind == BankKind::soundFont)
    {
        // The reader names the reason, also when the instrument gave no wave.
        auto stream = CStdFileInputStream::open(plainChildFile(wavesFolder(), name + ".sf2").getFullPathName());
        // Wave 0 is "---", so wave index 3 reads instrument 2.
        if (stream == nullptr)
            why = WaveLoadError::fileMissing;
        else
            set = readInstrument(*stream, index - 1, memory, why);
    }
    else if (kind == BankKind::folder)
    {
        // A folder bank's wave file lies inside the folder named with .hwb.
        const auto file = plainChildFile(plainChildFile(wavesFolder(), name + ".hwb"), entry.storedName);
        auto stream = CStdFileInputStream::open(file.getFullPathName());
        if (stream == nullptr)
            why = WaveLoadError::fileMissing;
        else if (entry.type == WaveEntryType::wav)
            wave = readWav(*stream, memory, why);
        else if (entry.type == WaveEntryType::sampleMap)
        {
            // The samples of a folder bank's maps lie in a folder of the bank's name without ".hwb".
            const auto folder = plainChildFile(wavesFolder(), name).getFullPathName() + juce::File::getSeparatorString();
            // Measuring the map reads the stream, so it is rewound before the map is loaded; a
            // failed rewind counts as damaged.
            const auto bytes = sampleMapLoadBytes(*stream, folder);
            if (!stream->seek(0, true))
                why = WaveLoadError::damaged;
            else
                set = setWithin(bytes, memory, [&](CWaveSet& s) { return s.loadSfz(*stream, folder, &why); });
        }
    }
    else if (const auto archive = openArchiveFile(plainChildFile(wavesFolder(), name + ".hwb")); archive == nullptr)
        why = WaveLoadError::fileMissing;
    else
    {
        const int64_t size = archiveEntrySize(*archive, entry.storedName, why);
        // A missing or oversized entry stops the load here with its reason.
        if (why != WaveLoadError::none)
            return nullptr;
        if (entry.type == WaveEntryType::wav)
        {
            // Read as it is inflated: never held whole, and refused from its headers alone.
            auto stream = ArchiveEntryStream::open(*archive, entry.storedName, kMaxArchiveEntryBytes);
            wave = stream != nullptr ? readWav(*stream, memory, why) : nullptr;
            // A wave whose entry does not hold the bytes it declares is dropped as damaged.
            if (stream == nullptr || (wave != nullptr && !stream->holdsItsDeclaredBytes()))
            {
                wave.reset();
                why = WaveLoadError::damaged;
            }
        }
        else if (entry.type == WaveEntryType::archivedSoundFont)
        {
            // The reader seeks about the file, so the entry is held whole while it is read: that is
            // counted too, and refused before it is inflated.
            if (!memory.reserve({ 0, uint64_t(size) }))
                why = WaveLoadError::overMemoryLimit;
            else if (auto stream = readArchiveEntry(*archive, entry.storedName); stream == nullptr)
                why = WaveLoadError::damaged;
            else
                set = readInstrument(*stream, 0, memory, why);
            memory.releaseWhileReading(uint64_t(size));
        }
    }

    if (wave != nullptr)
    {
        // PAD data is cached per bank under Cache, in a separate folder when eco mode is set; the
        // folder is created only in PAD mode.
        const auto cacheRoot = plainChildFile(dataFolder.getChildFile("Cache"),
                                              engineData().settings.padEcoMode != 0 ? "PADCacheEco" : "PADCache");
        if (padMode)
            cacheRoot.createDirectory();
        // entry.name passed isAcceptableWaveName (archives) or is a file's own name (folders).
        set = padWaveProvider().loadPadWaves(std::move(wave), plainChildFile(cacheRoot, name), entry.name, padMode);
        // If the provider returns no set, or a set without waves, the load fails as padFailed.
        if (set == nullptr || set->waves.empty())
            why = WaveLoadError::padFailed;
    }
    // The set is tuned for the rate it was built for; swapIn retunes it if the output rate has
    // changed since.
    if (set != nullptr)
        set->setSampleRate(float(sampleRate));
    return set;
}

void CWaveLoader::swapIn(std::unique_ptr<CWaveSet> set, int sampleRate, juce::CriticalSection& renderLock,
                         SampleMemoryReservation& memory)
{
    // Keys are indexed and the bytes measured before the render lock is taken, so the lock covers
    // only the rate check and the exchange.
    if (set != nullptr)
        set->indexKeys();
    const uint64_t bytes = set != nullptr ? setSampleBytes(*set) : 0;
    {
        const juce::ScopedLock lock(renderLock);
        // The rate may have changed while the set was built.
        const float rate = outputRate.load();
        // setSampleRate is called with the render lock held, so no rate change can fall between
        // this check and publish; a rate of 0 means none has been set yet.
        if (set != nullptr && rate > 0.0f && rate != float(sampleRate))
            set->setSampleRate(rate);
        publish(std::move(set));
    }
    // What the load reserved becomes what this layer holds (the old set goes with the block that
    // may still read it, if one runs).
    memory.settle(heldBytes, bytes);
    // From here heldBytes is the new set's count, which the next load or the destructor gives
    // back.
    heldBytes = bytes;
}

void CWaveLoader::publish(std::unique_ptr<CWaveSet> set)
{
    std::unique_ptr<CWaveSet> old(liveSet.exchange(set.release(), std::memory_order_seq_cst));
    if (old != nullptr)
    {
        // The mark is taken after the exchange, so any block started after it reads only the new
        // set, and the old set waits in retired until the epoch passes the mark. Without an epoch
        // the mark is 0 and freeRetiredSets frees the old set at once.
        const uint64_t mark = audioEpoch != nullptr ? audioEpoch->mark() : 0;
        const std::lock_guard<std::mutex> lock(retiredMutex);
        retired.push_back({ std::move(old), mark });
    }
    freeRetiredSets();
}

bool CWaveLoader::freeRetiredSets()
{
    std::vector<RetiredSet> freed;
    bool waiting = false;
    {
        const std::lock_guard<std::mutex> lock(retiredMutex);
        for (auto it = retired.begin(); it != retired.end();)
        {
            // Sets whose mark the epoch has passed, or every set when there is no epoch, move to
            // freed.
            if (audioEpoch == nullptr || audioEpoch->hasPassed(it->mark))
            {
                freed.push_back(std::move(*it));
                it = retired.erase(it);
            }
            else
                ++it;
        }
        waiting = !retired.empty();
        // The flag lets the audio thread ask, without taking the lock, whether another call is
        // needed.
        retiredWaiting.store(waiting, std::memory_order_release);
    }
    return waiting;  // `freed` goes here, outside the lock
}

void CWaveLoader::loadWave(const juce::String& wantedBank, const juce::String& wantedWave, int sampleRate,
                           juce::CriticalSection& renderLock, bool padMode)
{
    const std::lock_guard<std::recursive_mutex> load(loadMutex);
    const auto list = waveBankSnapshot();
    int found = -1;
    // The first match wins; a match on list entry 0 selects no bank, just as index 0 does in
    // selectBankNamed.
    for (int i = 0; i < list->size() && found < 0; ++i)
        if (storedNamesMatch(wantedBank, (*list)[i]))
            found = i;
    if (found < 0)
    {
        listedFrom = list;
        // An unknown bank selects no bank and loads entry 0, which clears the failure; a name that
        // asks for a bank is then reported as bankMissing.
        selectBankNamed({}, 0);
        loadWaveAt(0, sampleRate, renderLock, padMode);
        if (!namesNoWave(wantedBank))
            // Named as text: the wanted name comes from a program and need not be a plain file name.
            setLoadFailure(WaveLoadError::bankMissing,
                           wavesFolder().getFullPathName() + juce::File::getSeparatorString() + wantedBank);
        return;
    }
    // A rescan gives a new list pointer, so the bank is listed again even under the same name;
    // otherwise the current listing is reused.
    const bool sameBank = list == listedFrom && (*list)[found] == getBankName();
    if (!sameBank)
    {
        listedFrom = list;
        selectBankNamed((*list)[found], found);
    }
    int wave = 0;
    {
        const std::lock_guard<std::mutex> fields(fieldsMutex);
        // Entry 0 is skipped, and the first wave whose stored name matches wins; 0 means no wave
        // matched.
        for (size_t j = 1; j < waves.size() && wave == 0; ++j)
            if (storedNamesMatch(wantedWave, waves[j].name))
                wave = int(j);
    }
    loadWaveAt(wave, sampleRate, renderLock, padMode);
    // loadWaveAt(0) cleared the failure, so a wave that was asked for but not found is reported
    // after it.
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
    // Unlike swapIn, the count is replaced directly without a reservation; the render lock is
    // taken only for the exchange.
    sampleMemory->replace(heldBytes, bytes);
    heldBytes = bytes;
    const juce::ScopedLock lock(renderLock);
    publish(std::move(set));
}

void CWaveLoader::setSampleRate(float internalRate)
{
    // outputRate is stored first, so swapIn retunes any set swapped in later to this rate.
    outputRate = internalRate;
    if (auto* live = liveSet.load())
        live->setSampleRate(internalRate);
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
    // The name is looked up in the list as it stands now; a bank that is no longer listed, or one
    // found at entry 0, gives 0.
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
