// Program selection and naming, bank loading, the layers' waves and the two state chunks.

#include "processor/CHalvexa.h"

#include "core/bank/ProgramBankOps.h"
#include "core/bank/RecordRepair.h"
#include "core/bank/SharedRecordCopy.h"
#include "processor/DataFolder.h"
#include "processor/ProcessWide.h"
#include "core/util/ChildFile.h"
#include "core/util/FixedName.h"
#include "core/util/RelaxedAtomic.h"
#include "core/util/Utf8Prefix.h"
#include "core/util/Utf8Text.h"
#include "waves/WaveBankList.h"

#include <cstring>
#include <new>

namespace
{
// Full state: the bank, a copy of the current program, bank and program numbers, the length of
// the bank's name and the name itself.
constexpr size_t kStateProgramCopy = sizeof(CProgramBank);
constexpr size_t kStateBankNumber = kStateProgramCopy + sizeof(CProgram);
constexpr size_t kStateProgramNumber = kStateBankNumber + 1;
constexpr size_t kStateNameLength = kStateProgramNumber + 1;
constexpr size_t kStateName = kStateNameLength + 1;
constexpr size_t kMaxStateNameBytes = 127;
static_assert(kStateProgramCopy == 515068 && kStateBankNumber == 519084 && kStateName == 519087);

// Program chunk: the current program, then bank and program numbers.
constexpr size_t kChunkBankNumber = sizeof(CProgram);
constexpr size_t kChunkProgramNumber = kChunkBankNumber + 1;
constexpr size_t kChunkSize = kChunkProgramNumber + 1;
static_assert(kChunkSize == 4018);

// A host's program call this soon after a state restore belongs to the restore and is ignored.
constexpr int64_t kStateGuardMilliseconds = 500;

juce::String nameText(const char (&field)[kNameLength])
{
    // Records are repaired when read, but the editor and hosts may write any bytes.
    const auto bytes = readFixedName(field);
    return stringFromUntrustedUtf8(bytes.data(), bytes.size());
}

// A stored bank number is taken only when it names a listed bank.
bool isListedBankNumber(uint8_t n)
{
    return listedBankName(n).isNotEmpty();
}

// Wrap-around selection of n among count entries.
int wrapIndex(int n, int count)
{
    if (n >= count)
        return 0;
    if (n < 0)
        return count - 1;
    return n;
}
} // namespace

void CHalvexa::setMillisecondClock(MillisecondClock clock)
{
    millisecondClock = std::move(clock);
}

const juce::String CHalvexa::getProgramName(int index)
{
    if (index < 0 || index >= kNumPrograms)
        return {};
    // Bank loads and state restores replace the names under the render lock.
    char name[kNameLength];
    {
        const juce::ScopedLock lock(renderLock);
        std::memcpy(name, bank->programs[index].name, kNameLength);
    }
    return nameText(name);
}

void CHalvexa::changeProgramName(int index, const juce::String& name)
{
    if (index < 0 || index >= kNumPrograms)
        return;
    const auto text = utf8Prefix(name, kNameLength - 1);
    {
        const juce::ScopedLock lock(renderLock);  // a host may be capturing the state
        writeFixedName(bank->programs[index].name, text, false);
    }
    tellHost();
    sendChangeMessage();
}

namespace
{
// The processor whose program number this thread is showing the host: a program call the host (or
// the controller's own program parameter) makes from inside that notice is its echo, not a choice.
thread_local const CHalvexa* showingProgramTo = nullptr;

struct ShowingProgramScope
{
    explicit ShowingProgramScope(const CHalvexa* processor) : previous(showingProgramTo) { showingProgramTo = processor; }
    ~ShowingProgramScope() { showingProgramTo = previous; }
    ShowingProgramScope(const ShowingProgramScope&) = delete;
    ShowingProgramScope& operator=(const ShowingProgramScope&) = delete;
    const CHalvexa* previous;
};
} // namespace

void CHalvexa::tellHost(const juce::AudioProcessorListener::ChangeDetails& details, bool afterHostCall)
{
    auto rest = details;
    if (details.programChanged)
    {
        const auto program = currentProgram.load();
        programToldBefore = programToldToHost.exchange(program);
        messageThreadRequests.pending.earlierProgramAnswered = true;
        messageThreadRequests.triggerAsyncUpdate();
        // A VST3 host hears the number as an edit of the program parameter. JUCE's wrapper would
        // also have it read every value back from the controller, whose copies can lag behind what
        // the host itself has set since.
        const ShowingProgramScope showing(this);
        if (wrapperType == wrapperType_VST3 && hostEdits.showProgram(program, kNumPrograms, afterHostCall))
            rest = rest.withProgramChanged(false);
    }
    if (rest.programChanged || rest.parameterInfoChanged || rest.latencyChanged || rest.nonParameterStateChanged)
        updateHostDisplay(rest);
}

void CHalvexa::setCurrentProgram(int index)
{
    switchProgram(index, true);
}

void CHalvexa::selectProgram(int index)
{
    switchProgram(index, false);
    programTheHostChose = kNoHostChoice;
}

void CHalvexa::switchProgram(int index, bool hostCall)
{
    const ProgramCallScope call(*this);
    if (hostCall && showingProgramTo == this)
    {
        // The echo of the number being shown: whatever plays by now is shown next.
        if (index != currentProgram)
            requestHostProgramSync();
        return;
    }
    if (wrapperType != wrapperType_Standalone && stateLoaded
        && millisecondClock() - stateLoadTime < kStateGuardMilliseconds)
    {
        stateLoaded = false;
        // The host may already show the number it asked for: it is told the one that plays. The
        // request is held back until this call has returned, since a wrapper may record the
        // refused number only then (ProgramCallScope).
        if (index != currentProgram)
            requestHostProgramSync();
        return;
    }
    if (index < 0 || index >= kNumPrograms)
        return;
    if (hostCall && index != currentProgram && wrapperType != wrapperType_Standalone
        && (index == programToldToHost.load() || index == programToldBefore.load()))
    {
        // Not a choice: the host hands back the number it was told, which another change has
        // overtaken since. It is told the one that plays (held back until this call has returned,
        // as above).
        requestHostProgramSync();
        return;
    }
    // What the host chooses now comes after any MIDI bank select still loading.
    supersedeMidiBankSelects();
    if (index == currentProgram)
        return;
    if (hostCall)
    {
        // The host's own choice: nothing of ours to hand back.
        programToldToHost = kNoHostChoice;
        programToldBefore = kNoHostChoice;
    }
    {
        const ScopedHostReportLock reports(hostReportLock);  // after any report on its way
        const juce::ScopedLock lock(renderLock);
        storeRelaxed(bank->globals.editLayer, uint8_t(0));
        // The silence is asked for first: a block that sees the new number silences before it renders.
        allSoundOff();
        currentProgram = uint8_t(index);
        programTheHostChose = index;
    }
    announceProgramReplaced();
}

CHalvexa::ProgramCallScope::ProgramCallScope(CHalvexa& p) : processor(p)
{
    processor.programCallsRunning.fetch_add(1);
}

CHalvexa::ProgramCallScope::~ProgramCallScope()
{
    // Posted, so the message thread compares once the wrapper has finished the call.
    if (processor.programCallsRunning.fetch_sub(1) == 1 && processor.hostProgramSyncHeldBack.exchange(false))
        processor.requestHostProgramSync();
}

bool CHalvexa::holdBackHostProgramSync()
{
    if (programCallsRunning.load() == 0)
        return false;
    hostProgramSyncHeldBack = true;
    return true;
}

void CHalvexa::requestHostProgramSync()
{
    messageThreadRequests.pending.hostProgram = true;
    messageThreadRequests.triggerAsyncUpdate();
}

void CHalvexa::announceProgramReplaced()
{
    loadProgramWaves();
    notifyListeners(&Listener::programChanged);
    sendChangeMessage();
    reportToHostBeforeReturning();
}

void CHalvexa::reportToHostBeforeReturning()
{
    if (wrapperType == wrapperType_Standalone || wrapperType == wrapperType_Undefined)
        return;
    if (juce::MessageManager::existsAndIsCurrentThread())
        sendChangedHostValues();
    else if (hostEdits.isAttached())
        sendChangedHostValuesToHandler();
    else if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
    {
        // Nothing on this thread reaches the host's own view: the message thread reports them when
        // it next serves this processor. (Handed to a wrapper here, they would go out with its next
        // process call, however late, and could overwrite what the host writes meanwhile.)
        messageThreadRequests.pending.hostValues = true;
        messageThreadRequests.triggerAsyncUpdate();
    }
}

void CHalvexa::reportProgramFromBackground()
{
    notifyListeners(&Listener::programChanged);
    // The editor's refresh, and the host's values and program number, on the message thread
    // (reportProgramToHost), as they are by then: from here a wrapper would hand the values to the
    // host only with a later process call, after whatever the host chooses meanwhile.
    sendChangeMessage();
}

void CHalvexa::adoptBank(const CProgramBank& image, const juce::String& name, int index)
{
    programTheHostChose = kNoHostChoice;
    processWide().currentBankName = name;
    currentBank = uint8_t(index);
    // Field by field, as the renderer may read any of them meanwhile.
    copySharedBank(*bank, image);
    storeRelaxed(bank->globals.editLayer, uint8_t(0));
}

void CHalvexa::loadBank(int index)
{
    // Another processor's construction may be scanning the folders meanwhile.
    const int count = listedBankCount();
    if (count <= 0)
        return;
    index = index < 0 ? count - 1 : (index >= count ? 0 : index);
    const auto name = listedBankName(index);
    const auto file = plainChildFile(getUserDataFolder().getChildFile("Banks"), name);

    auto image = std::make_unique<CProgramBank>();
    if (readBankFile(file, *image) == PatchFileResult::ok)
    {
        supersedeMidiBankSelects();
        {
            const juce::ScopedLock lock(renderLock);
            currentProgram = 0;
            adoptBank(*image, name, index);
        }
        loadProgramWaves();
    }
    sendChangeMessage();
    tellHost();
}

bool CHalvexa::loadBankForMidi(int index, uint32_t requestSupersedeCount)
{
    const int count = listedBankCount();
    if (count <= 0)
        return false;
    index = index < 0 ? count - 1 : (index >= count ? 0 : index);
    const auto name = listedBankName(index);
    auto image = std::make_unique<CProgramBank>();
    if (readBankFile(plainChildFile(getUserDataFolder().getChildFile("Banks"), name), *image) != PatchFileResult::ok)
        return false;
    {
        const juce::ScopedLock lock(renderLock);
        // A program call or state restore made after the select has replaced what it was for.
        if (supersedeCount.load(std::memory_order_acquire) != requestSupersedeCount)
            return false;
        // The program number MIDI or the host chose last stays, in the new bank.
        adoptBank(*image, name, index);
    }
    requestProgramWaves();
    return true;
}

void CHalvexa::loadFirstBank()
{
    // Nothing reads the bank yet, so the file is read straight into it rather than into an image
    // copied over the initialised bank; a file that cannot be read leaves the initialised bank.
    auto& pw = processWide();
    // Read under the list's lock: another processor's construction may be scanning meanwhile.
    const bool banksListed = listedBankCount() > 0;
    bool loaded = false;
    if (banksListed)
    {
        const auto name = listedBankName(0);
        const auto file = plainChildFile(getUserDataFolder().getChildFile("Banks"), name);
        loaded = readBankFileInPlace(file, *bank) == PatchFileResult::ok;
        if (loaded)
        {
            currentProgram = 0;
            programTheHostChose = kNoHostChoice;
            pw.currentBankName = name;
            currentBank = 0;
            storeRelaxed(bank->globals.editLayer, uint8_t(0));
        }
    }
    if (!loaded)
    {
        // initBank leaves some bytes as they are: they start at zero.
        std::memset(bank.get(), 0, sizeof(CProgramBank));
        initBank(*bank);
    }
    // The program's waves are loaded by the construction next, once for either bank.
    if (banksListed)
    {
        sendChangeMessage();
        tellHost();
    }
}

void CHalvexa::rescanBanks()
{
    auto& pw = processWide();
    const juce::String remembered = pw.currentBankName;
    scanDataFolders(true);
    const auto listed = uint8_t(std::max(0, findListedBank(remembered)));
    const juce::ScopedLock lock(renderLock);  // a state capture reads it with the bank
    currentBank = listed;
}

// ---- waves ---------------------------------------------------------------------------------

CHalvexa::LoadedWave CHalvexa::layerWaveChoice(const CProgram& program, int layer)
{
    LoadedWave choice;
    const juce::ScopedLock lock(renderLock);  // the names are written under it
    const auto& l = program.layers[layer];
    std::memcpy(choice.bank, l.wave_bank_name, kNameLength);
    std::memcpy(choice.wave, l.wave_name, kNameLength);
    choice.padMode = loadRelaxed(l.padmode) != 0;  // MIDI's PAD controller writes it
    choice.loaded = true;
    return choice;
}

void CHalvexa::rememberLoadedWave(int layer, const LoadedWave& choice)
{
    const juce::SpinLock::ScopedLockType lock(loadedWavesLock);
    loadedWaves[size_t(layer)] = choice;
}

void CHalvexa::runWaveJob(int layer, bool wait, std::function<void()> job)
{
    auto& queue = *waveQueues[size_t(layer & 3)];
    if (wait)
        queue.runAndWait(std::move(job));
    else
        queue.post(std::move(job));
}

void CHalvexa::waitForWaveLoads()
{
    // The program thread asks the loaders for waves: it is waited for first. A queue with nothing
    // to do is not waited on (this runs before every block of an offline render).
    if (!programQueue->isIdle())
        programQueue->waitUntilIdle();
    for (auto& queue : waveQueues)
        if (!queue->isIdle())
            queue->waitUntilIdle();
}

void CHalvexa::waitForWaveLoadsToSettle()
{
    for (auto& queue : waveQueues)
        queue->waitUntilSettled();
}

void CHalvexa::loadLayerWave(int layer, bool wait)
{
    // The names are taken now, on the caller's thread; the loader reads files on its own.
    const auto choice = layerWaveChoice(getCurrentProgramRecord(), layer);
    const auto bankName = nameText(choice.bank);
    const auto waveName = nameText(choice.wave);
    const bool padMode = choice.padMode;
    rememberLoadedWave(layer, choice);
    runWaveJob(layer, wait, [this, layer, bankName, waveName, padMode] {
        waveLoaders[size_t(layer)].loadWave(bankName, waveName, int(getInternalSampleRate()), renderLock, padMode);
    });
}

void CHalvexa::requestProgramWaves()
{
    for (int layer = 0; layer < kNumLayers; ++layer)
        loadLayerWave(layer, false);
    // On the message thread the host hears the new values at once: a host may stop serving this
    // processor's messages (an editor attached to its run loop and closed again), and it reads
    // the values right after its call. Elsewhere the change message that follows reports them.
    if (juce::MessageManager::existsAndIsCurrentThread())
        sendChangedHostValues();
}

void CHalvexa::loadProgramWaves()
{
    // The four layers load side by side; the caller waits for all of them but a PAD render, whose
    // set is swapped in when it is done.
    requestProgramWaves();
    waitForWaveLoadsToSettle();
}

void CHalvexa::loadEditLayerWave()
{
    loadLayerWave(loadRelaxed(bank->globals.editLayer) & 3, true);
}

void CHalvexa::reloadChangedWavesForStateGetter()
{
    // Hosts ask for the state often and on any thread; only the message thread reloads here.
    if (!juce::MessageManager::existsAndIsCurrentThread())
        return;
    for (int layer = 0; layer < kNumLayers; ++layer)
    {
        const auto choice = layerWaveChoice(getCurrentProgramRecord(), layer);
        bool same = false;
        {
            const juce::SpinLock::ScopedLockType lock(loadedWavesLock);
            const auto& loaded = loadedWaves[size_t(layer)];
            same = loaded.loaded && loaded.padMode == choice.padMode
                   && std::memcmp(loaded.bank, choice.bank, kNameLength) == 0
                   && std::memcmp(loaded.wave, choice.wave, kNameLength) == 0;
        }
        if (!same)
            loadLayerWave(layer, true);
    }
}

void CHalvexa::selectLayerWaveNow(CProgram& program, int layer, int n)
{
    auto& loader = waveLoaders[size_t(layer)];
    const int count = loader.getNumWaves();
    if (count <= 0)
        return;
    n = wrapIndex(n, count);
    const auto waveName = utf8Prefix(loader.getWaveName(n), kNameLength - 1);
    LoadedWave choice;
    {
        // Hosts copy the record for their state under the render lock.
        const juce::ScopedLock lock(renderLock);
        writeFixedName(program.layers[layer].wave_name, waveName, false);
        choice = layerWaveChoice(program, layer);
    }
    // Another program's choice is kept in its record; it is loaded when that program is chosen.
    if (&program != &getCurrentProgramRecord())
        return;
    loader.loadWaveAt(n, int(getInternalSampleRate()), renderLock, choice.padMode);
    rememberLoadedWave(layer, choice);
}

void CHalvexa::selectLayerWaveBankNow(CProgram& program, int layer, int n)
{
    const int count = getNumWaveBanks();
    if (count <= 0)
        return;
    n = wrapIndex(n, count);
    const auto bankName = utf8Prefix(getWaveBankName(n), kNameLength - 1);
    {
        const juce::ScopedLock lock(renderLock);
        writeFixedName(program.layers[layer].wave_bank_name, bankName, false);
    }
    waveLoaders[size_t(layer)].selectBank(n);
    // A new bank starts at its first wave (wrapping to "---" when it has none).
    selectLayerWaveNow(program, layer, 1);
}

void CHalvexa::writeLayerWaveName(CProgram& program, int layer, const std::vector<WaveEntry>& waves, int n)
{
    if (waves.empty())
        return;
    n = wrapIndex(n, int(waves.size()));
    const auto waveName = utf8Prefix(waves[size_t(n)].name, kNameLength - 1);
    const juce::ScopedLock lock(renderLock);  // hosts copy the record for their state under it
    writeFixedName(program.layers[layer].wave_name, waveName, false);
}

void CHalvexa::chooseLayerWaveFor(int program, int layer, int n)
{
    if (program < 0 || program >= kNumPrograms || layer < 0 || layer >= kNumLayers)
        return;
    auto& record = bank->programs[program];
    const auto choice = layerWaveChoice(record, layer);
    // The list of this program's own wave bank, whatever the loader lists now.
    writeLayerWaveName(record, layer, waveLoaders[size_t(layer)].listWavesOfBank(nameText(choice.bank)), n);
    if (program == currentProgram.load())
        loadLayerWave(layer, false);
}

void CHalvexa::chooseLayerWaveBankFor(int program, int layer, int n)
{
    if (program < 0 || program >= kNumPrograms || layer < 0 || layer >= kNumLayers)
        return;
    const int count = getNumWaveBanks();
    if (count <= 0)
        return;
    n = wrapIndex(n, count);
    const auto bankName = utf8Prefix(getWaveBankName(n), kNameLength - 1);
    auto& record = bank->programs[program];
    {
        const juce::ScopedLock lock(renderLock);
        writeFixedName(record.layers[layer].wave_bank_name, bankName, false);
    }
    // A new bank starts at its first wave (wrapping to "---" when it has none).
    writeLayerWaveName(record, layer, waveLoaders[size_t(layer)].listWavesOfBank(juce::String::fromUTF8(bankName.data(), int(bankName.size()))), 1);
    if (program == currentProgram.load())
        loadLayerWave(layer, false);
}

bool CHalvexa::toggleLayerPadMode(int layer)
{
    const juce::ScopedLock lock(renderLock);
    auto& padmode = getCurrentProgramRecord().layers[layer & 3].padmode;
    const uint8_t now = loadRelaxed(padmode) == 0 ? 1 : 0;
    storeRelaxed(padmode, now);  // the audio thread reads it (MIDI's PAD controller)
    return now != 0;
}

void CHalvexa::selectLayerWave(CProgram& program, int layer, int n)
{
    if (layer >= 0 && layer < kNumLayers)
        runWaveJob(layer, true, [this, &program, layer, n] { selectLayerWaveNow(program, layer, n); });
    sendChangeMessage();
}

void CHalvexa::selectLayerWaveBank(CProgram& program, int layer, int n)
{
    if (layer >= 0 && layer < kNumLayers)
        runWaveJob(layer, true, [this, &program, layer, n] { selectLayerWaveBankNow(program, layer, n); });
    sendChangeMessage();
}

// ---- state chunks --------------------------------------------------------------------------

void CHalvexa::finishAudioRequests()
{
    // The host sent those events in blocks that have returned, so what it saves now holds what
    // they asked for: a MIDI bank select saved before its bank is in would be saved as the old
    // bank and then change under the host's copy. The wait ends early behind a PAD render, whose
    // set is swapped in later without changing a value. The host hears the values that changed
    // (here, or earlier on the program thread) before it reads its own copy of them beside the
    // saved state.
    if (!programQueue->isIdle())
        programQueue->runAndWait([] {});
    reportToHostBeforeReturning();
}

void CHalvexa::getStateInformation(juce::MemoryBlock& dest)
{
    // Hosts hand over what they queued before they save: nothing they hand over later is an echo.
    hostEchoGuard->hostHasSettled();
    finishAudioRequests();
    const auto name = utf8Prefix(processWide().currentBankName.get(), kMaxStateNameBytes);
    // Zeroed here, so its pages are in place before the copy under the render lock; the bank is
    // copied straight into the state (every byte of it is written).
    dest.setSize(kStateName + name.size(), true);
    auto* bytes = static_cast<uint8_t*>(dest.getData());
    auto* image = new (bytes) CProgramBank;
    CProgram program;
    {
        // The block renderer holds the render lock for a whole block while it writes the layers'
        // running state, so the copy taken under it is one consistent moment between blocks.
        // Host parameter writes need no lock and may meet it: the shared copy reads their fields
        // atomically.
        const juce::ScopedLock lock(renderLock);
        copySharedBank(*image, *bank);
        copySharedProgram(program, getCurrentProgramRecord());
        bytes[kStateBankNumber] = currentBank;
        bytes[kStateProgramNumber] = currentProgram;
    }
    std::memcpy(bytes + kStateProgramCopy, &program, sizeof(CProgram));
    bytes[kStateNameLength] = uint8_t(name.size());
    std::memcpy(bytes + kStateName, name.data(), name.size());

    if (juce::PluginHostType().type != juce::PluginHostType::AvidProTools)
        reloadChangedWavesForStateGetter();
}

void CHalvexa::setStateInformation(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const auto size = size_t(sizeInBytes);
    // Only a whole state (bank, program copy, numbers and the complete name) replaces anything:
    // a cut-off one would otherwise overwrite all 128 programs with a part of what it held. A
    // refused one changes nothing, so the host's next program call is its own.
    const bool wholeState = size >= kStateName && size >= kStateName + bytes[kStateNameLength];
    if (!wholeState)
        return;
    hostEchoGuard->restoreBegins();
    supersedeMidiBankSelects();
    {
        auto image = std::make_unique<CProgramBank>();
        std::memcpy(image.get(), bytes, sizeof(CProgramBank));
        repairBank(*image);
        CProgram program;
        std::memcpy(&program, bytes + kStateProgramCopy, sizeof(CProgram));
        repairProgram(program);
        const auto storedName = stringFromUntrustedUtf8(reinterpret_cast<const char*>(bytes + kStateName),
                                                        bytes[kStateNameLength]);
        const int listed = findListedBank(storedName);
        {
            const ScopedHostReportLock reports(hostReportLock);  // after any report on its way
            const juce::ScopedLock lock(renderLock);
            copySharedBank(*bank, *image);
            if (isListedBankNumber(bytes[kStateBankNumber]))
                currentBank = bytes[kStateBankNumber];
            // A program number past the bank keeps the current program.
            if (bytes[kStateProgramNumber] < kNumPrograms)
                currentProgram = bytes[kStateProgramNumber];
            programTheHostChose = kNoHostChoice;
            copySharedProgram(getCurrentProgramRecord(), program);
            if (listed >= 0)
                currentBank = uint8_t(listed);
        }
        processWide().currentBankName = storedName;
    }
    programToldToHost = kNoHostChoice;
    programToldBefore = kNoHostChoice;
    announceProgramReplaced();
    stateLoaded = true;
    stateLoadTime = millisecondClock();
}

void CHalvexa::getCurrentProgramStateInformation(juce::MemoryBlock& dest)
{
    finishAudioRequests();
    dest.setSize(kChunkSize, true);
    auto* bytes = static_cast<uint8_t*>(dest.getData());
    CProgram program;
    {
        const juce::ScopedLock lock(renderLock);  // one moment between blocks, as for the full state
        copySharedProgram(program, getCurrentProgramRecord());
        bytes[kChunkBankNumber] = currentBank;
        bytes[kChunkProgramNumber] = currentProgram;
    }
    std::memcpy(bytes, &program, sizeof(CProgram));
    reloadChangedWavesForStateGetter();
    sendChangeMessage();
}

void CHalvexa::setCurrentProgramStateInformation(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;
    hostEchoGuard->restoreBegins();
    supersedeMidiBankSelects();
    const auto* bytes = static_cast<const uint8_t*>(data);
    const auto size = size_t(sizeInBytes);
    CProgram program;
    if (size >= sizeof(CProgram))
    {
        std::memcpy(&program, bytes, sizeof(CProgram));
        repairProgram(program);
    }
    {
        const ScopedHostReportLock reports(hostReportLock);  // after any report on its way
        const juce::ScopedLock lock(renderLock);
        if (size >= kChunkSize && bytes[kChunkProgramNumber] < kNumPrograms)
            currentProgram = bytes[kChunkProgramNumber];
        programTheHostChose = kNoHostChoice;
        if (size >= sizeof(CProgram))
            copySharedProgram(getCurrentProgramRecord(), program);
        if (size > kChunkBankNumber && isListedBankNumber(bytes[kChunkBankNumber]))
            currentBank = bytes[kChunkBankNumber];
    }
    programToldToHost = kNoHostChoice;
    programToldBefore = kNoHostChoice;
    announceProgramReplaced();
}
