#pragma once
// The per-layer wave loader: lists the waves of the selected wave bank, loads one of them into a
// new set and swaps it in under the render lock.
//
// Threads: loads (selectBank, loadWaveAt, loadWave) are serialised per loader and run on a
// background thread or the message thread, never on the audio thread. A new set is handed to the
// audio thread by a pointer exchange (under the render lock, which only the writers take, so that
// a rate change cannot fall between the set's rate check and its hand-over); the old set is freed
// on the loader's side once no block that may still read it is running (AudioBlockEpoch). The
// accessors may be called on any thread but the audio thread while a load runs. The audio thread
// reads getWaveSet() inside a block that the epoch counts, and never waits.

#include "core/util/AudioBlockEpoch.h"
#include "waves/CWaveSet.h"
#include "waves/SampleMemory.h"
#include "waves/WaveEntry.h"
#include "waves/WaveLoadError.h"

#include <juce_core/juce_core.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CWaveLoader
{
public:
    CWaveLoader();
    ~CWaveLoader();
    CWaveLoader(const CWaveLoader&) = delete;
    CWaveLoader& operator=(const CWaveLoader&) = delete;

    // The user data folder whose "Waves" holds the banks; also the one the bank scan lists.
    void setDataFolder(const juce::File& folder);
    // The epoch of the audio thread that plays this loader's sets; without one a replaced set is
    // freed at once. Call before the first load.
    void setAudioEpoch(const AudioBlockEpoch* epoch) { audioEpoch = epoch; }
    // Counts this loader's set and loads in budget (shared by the loaders of one processor) from
    // now on; a load that would take the sets and running loads of the loaders sharing it past its
    // cap is refused (overMemoryLimit) before its data is read. A loader alone has a budget of its
    // own. Call before the first load.
    void shareSampleMemory(std::shared_ptr<SampleMemoryBudget> budget);

    // Selects bank bankIndex of the wave-bank list and lists its waves. The loader keeps the bank's
    // name, not the index, so a rescan that shifts the list does not move it to another bank.
    void selectBank(int bankIndex);
    // Loads entry waveIndex of the selected bank and swaps it in under renderLock (entry 0 or any
    // failure: nothing plays).
    void loadWaveAt(int waveIndex, int sampleRate, juce::CriticalSection& renderLock, bool padMode);
    // Loads the wave a layer names by its bank and wave name (matched on their stored 31 bytes);
    // an unknown bank selects bank 0, an unknown wave entry 0.
    void loadWave(const juce::String& bankName, const juce::String& waveName, int sampleRate,
                  juce::CriticalSection& renderLock, bool padMode);

    // The waves of the wave bank a layer names (matched on its stored 31 bytes), entry 0 "---" first,
    // listed afresh without selecting it; only "---" for a bank that is not listed. Any thread but
    // the audio thread.
    std::vector<WaveEntry> listWavesOfBank(const juce::String& storedBankName) const;

    // The waves of the selected bank; entry 0 is always "---".
    int getNumWaves() const;
    juce::String getWaveName(int index) const;
    std::vector<WaveEntry> getWaves() const;
    juce::String getBankName() const;
    // The selected bank's place in the list as it stands now (0 when it is no longer listed).
    int getBankIndex() const;
    int getWaveIndex() const;
    BankKind getBankKind() const;
    // One item per wave (id index + 1, "%.3d name"), the loaded one ticked.
    juce::PopupMenu getWaveMenu() const;
    void rebuildWaveMenu(int tickedIndex);

    // Why the last load left the layer silent (none after a load that worked or chose no wave).
    // Lock-free, so the editor's timer may poll it.
    WaveLoadError getLoadError() const noexcept { return loadError.load(std::memory_order_acquire); }
    // "<file>: <reason>" for the last load that failed, else empty.
    juce::String describeLoadFailure() const;
    // What the last load left out of a wave that plays (a loop it dropped), lock-free as above;
    // "<file>: <note>", or empty when there is none.
    WaveLoadNote getLoadNote() const noexcept { return loadNote.load(std::memory_order_acquire); }
    juce::String describeLoadNote() const;

    // Hands a built set (null: nothing plays) to the audio thread; the old one is freed once no
    // block can still read it, never on the audio thread.
    void setWaveSet(std::unique_ptr<CWaveSet> set, juce::CriticalSection& renderLock);
    // The set in play. The audio thread reads it only inside a block that the epoch counts.
    const CWaveSet* getWaveSet() const { return liveSet.load(std::memory_order_seq_cst); }
    // New increments for the internal rate, while the audio thread does not render (a host's
    // prepare, or processing suspended); the caller holds the render lock. Sets swapped in later get
    // this rate too, even when they were built for another.
    void setSampleRate(float internalRate);
    // Frees the replaced sets that no block can read any more. True while some still wait for the
    // running block to end.
    bool freeRetiredSets();
    // Lock-free: some replaced set waits for the running block to end (the audio thread then asks
    // the loader's thread to free it).
    bool hasRetiredSets() const noexcept { return retiredWaiting.load(std::memory_order_acquire); }

private:
    struct BankListing
    {
        std::vector<WaveEntry> waves;  // "---" first
        BankKind kind;
        bool listed;  // a bank file or folder of that name was found
        bool opens;   // its archive or SoundFont file opened
    };
    BankListing listBankNamed(const juce::String& name, int index) const;
    void selectBankNamed(const juce::String& name, int index);
    std::unique_ptr<CWaveSet> buildSet(const WaveEntry& entry, int waveIndex, int sampleRate, bool padMode,
                                       SampleMemoryReservation& memory, WaveLoadError& why);
    // The selected bank's folder, archive or SoundFont file.
    juce::File bankFile() const;
    // Where the entry is read from, as the failure text names it.
    juce::String entrySource(const WaveEntry& entry, int waveIndex) const;
    void setLoadFailure(WaveLoadError error, const juce::String& source, WaveLoadNote note = WaveLoadNote::none);
    void swapIn(std::unique_ptr<CWaveSet> set, int sampleRate, juce::CriticalSection& renderLock,
                SampleMemoryReservation& memory);
    // Exchanges the set the audio thread reads and retires the old one; the render lock is held.
    void publish(std::unique_ptr<CWaveSet> set);
    juce::File wavesFolder() const;

    juce::File dataFolder;
    std::vector<WaveEntry> waves;
    // Owned: the set in play, and the sets it replaced until no block can read them.
    std::atomic<CWaveSet*> liveSet { nullptr };
    struct RetiredSet
    {
        std::unique_ptr<CWaveSet> set;
        uint64_t mark;  // the audio epoch right after the exchange
    };
    std::vector<RetiredSet> retired;  // under retiredMutex
    std::mutex retiredMutex;
    std::atomic<bool> retiredWaiting { false };
    const AudioBlockEpoch* audioEpoch = nullptr;
    juce::String bankName;
    int bankIndex = 0;
    int waveIndex = 0;
    BankKind bankKind = BankKind::folder;
    bool bankOpens = true;  // false when the selected bank's archive or SoundFont file does not open
    juce::PopupMenu waveMenu;
    // The list the bank was selected from: a rescan since then lists the bank again.
    std::shared_ptr<const juce::StringArray> listedFrom;
    std::atomic<float> outputRate { 0.0f };  // written under the render lock; 0 until the processor sets one
    std::atomic<WaveLoadError> loadError { WaveLoadError::none };
    std::atomic<WaveLoadNote> loadNote { WaveLoadNote::none };
    juce::String failedSource;  // under fieldsMutex; the file a failure or a note is about
    std::shared_ptr<SampleMemoryBudget> sampleMemory = std::make_shared<SampleMemoryBudget>();
    uint64_t heldBytes = 0;  // what waveSet's samples take, as counted in sampleMemory

    std::recursive_mutex loadMutex;     // one load at a time
    mutable std::mutex fieldsMutex;     // the list, names, indices and menu
};
