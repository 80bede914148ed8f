#include "processor/CHalvexa.h"
#include "processor/HostRate.h"

#include "core/bank/ProgramBankOps.h"
#include "processor/DataFolder.h"
#include "processor/ProcessWide.h"
#include "core/tables/BuiltInWavetables.h"
#include "core/tables/WavetableCacheWriter.h"
#include "core/unison/UnisonPresets.h"
#include "core/util/Random15.h"
#include "processor/PresetManager.h"
#include "waves/pad/PadWaveRenderer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <cstring>
#include <optional>
#include <thread>

namespace
{
juce::File settingsFile()
{
    return getUserDataFolder().getChildFile("Config").getChildFile("halvexa.cfg");
}

// The warning must neither block nor need a display: it is posted to the message thread and shown
// only where there is a screen to show it on.
void warnAsync(const juce::String& title, const juce::String& text)
{
    juce::MessageManager::callAsync([title, text] {
        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
            return;
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, title, text);
    });
}

// The built-in wavetables, filled once per process on a thread of their own: computing (or reading)
// them takes a first processor some 10 ms that the rest of its construction covers. Every
// constructor waits in finish() until the fill is complete, also one that runs beside the first
// on another thread, so nothing can play a table that is not complete.
class BuiltInWavetableFill
{
public:
    BuiltInWavetableFill()
    {
        auto& pw = processWide();
        const std::lock_guard<std::mutex> lock(fillMutex());
        if (pw.builtInWavetablesLoaded)
            return;
        pw.builtInWavetablesLoaded = true;
        fillRunning() = true;
        const auto file = getUserDataFolder().getChildFile("Cache").getChildFile("Wave.dat");
        // A missing or wrongly sized file is generated, and written while the processor is used;
        // the tables sound even when the write fails, but the user learns that the cache could
        // not be written.
        thread = std::thread([file] {
            fillBuiltInWavetablesWritingInBackground(file, [] {
                warnAsync("Error", "Documents > Quorvane > Halvexa Pro > Cache > Wave.dat not found. Reinstall Halvexa Pro.");
            });
            {
                const std::lock_guard<std::mutex> done(fillMutex());
                fillRunning() = false;
            }
            fillDone().notify_all();
        });
    }
    ~BuiltInWavetableFill() { finish(); }

    void finish()
    {
        if (thread.joinable())
            thread.join();
        std::unique_lock<std::mutex> lock(fillMutex());
        fillDone().wait(lock, [] { return !fillRunning(); });
    }

private:
    static std::mutex& fillMutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::condition_variable& fillDone()
    {
        static std::condition_variable done;
        return done;
    }
    static bool& fillRunning()
    {
        static bool running = false;
        return running;
    }

    std::thread thread;
};
} // namespace

CHalvexa::BusesProperties CHalvexa::busesFor(juce::AudioProcessor::WrapperType wrapper,
                                             juce::PluginHostType::HostType host)
{
    BusesProperties buses;
    buses = buses.withOutput("Master", juce::AudioChannelSet::stereo(), true);
    if (wrapper == wrapperType_Standalone || host == juce::PluginHostType::AvidProTools)
        return buses;
    // The layer pairs are auxiliary outputs that start inactive, so hosts route the master pair
    // alone until the user asks for more.
    for (const char* name : { "Layer A", "Layer B", "Layer C", "Layer D" })
        buses = buses.withOutput(name, juce::AudioChannelSet::stereo(), false);
    if (host == juce::PluginHostType::AppleLogic)
        for (int i = 0; i < 11; ++i)
            buses = buses.withOutput("", juce::AudioChannelSet::stereo(), false);
    return buses;
}

CHalvexa::CHalvexa()
    : CHalvexa(juce::PluginHostType::getPluginLoadedAs(), juce::PluginHostType().type)
{
}

CHalvexa::CHalvexa(juce::AudioProcessor::WrapperType wrapper, juce::PluginHostType::HostType host)
    : juce::AudioProcessor(busesFor(wrapper, host))
{
    construct();
}

void CHalvexa::construct()
{
    processorCreated();
    // The fill creates a folder only when it has no cache folder to write into, and two threads
    // creating the same folders at once can leave one of them (say "Banks") missing: with the
    // cache folder in place it starts at once, otherwise once the scan below has made the tree.
    std::optional<BuiltInWavetableFill> wavetables;
    if (getUserDataFolder().getChildFile("Cache").isDirectory())
        wavetables.emplace();
    // PAD-mode layers play sets rendered into the cache.
    installPadWaveRenderer();
    for (size_t layer = 0; layer < waveQueues.size(); ++layer)
    {
        waveQueues[layer] = std::make_unique<WaveLoadQueue>("Wave loader " + juce::String::charToString(juce::juce_wchar('A' + layer)));
        // The audio thread asks only for the sets it has stopped reading to be freed.
        waveQueues[layer]->setAudioRequestHandler([this, layer] { waveLoaders[layer].freeRetiredSets(); });
        waveLoaders[layer].setAudioEpoch(&audioEpoch);
    }
    programQueue = std::make_unique<WaveLoadQueue>("Program loader");
    programQueue->setAudioRequestHandler([this] { serveAudioRequests(); });
    // Started now: the audio thread's requests cannot start a thread.
    programQueue->post([] {});
    // The bank is zero-filled first: initBank leaves some bytes as they are.
    bank = std::make_unique<CProgramBank>();
    std::memset(bank.get(), 0, sizeof(CProgramBank));
    millisecondClock = [] { return int64_t(juce::Time::getMillisecondCounterHiRes()); };
    addHostParameters();

    positionInfo.resetToDefault();
    positionInfo.bpm = 120.0;
    positionInfo.timeSigNumerator = 4;
    positionInfo.timeSigDenominator = 4;

    scanDataFolders();
    if (!wavetables)
        wavetables.emplace();
    processRandom().seed(uint32_t(juce::Time::currentTimeMillis() / 1000));

    auto& pw = processWide();
    const auto data = getUserDataFolder();
    {
        // Hosts may build processors on several threads at once: what each construction sets up
        // for every processor in the process (and the default files it writes) is done by one at
        // a time.
        const std::lock_guard<std::mutex> sharedSetUp(processWideSetUpMutex());
        std::fill(pw.gateClipboard.begin(), pw.gateClipboard.end(), uint8_t(0));
        std::fill(pw.modValuesClipboard.begin(), pw.modValuesClipboard.end(), 0.0f);
        loadMidiMaps();
        pw.settings = readSettingsFile(settingsFile());
        loadUnisonPresets(data.getChildFile("Config"));
    }

    for (auto& voice : *voices)
    {
        voice.pitchBend = &bank->globals.pitchBend;
        voice.modWheel = &bank->globals.modWheel;
    }
    // The four layers' waves share one cap on what they hold.
    const auto sampleMemory = std::make_shared<SampleMemoryBudget>();
    for (auto& loader : waveLoaders)
    {
        loader.setDataFolder(data);
        loader.shareSampleMemory(sampleMemory);
    }
    loadFirstBank();
    loadProgramWaves();

    updateSampleRate();
    prepareBlockBuffers(512);
    presetManager = std::make_unique<PresetManager>(*this);
    wavetables->finish();
    resetHostShadow();
    rememberHostValues();
    addChangeListener(&hostReport);
}

CHalvexa::~CHalvexa()
{
    // A host may unload the plug-in once its last processor is gone: a cache write still running
    // the plug-in's code ends first.
    if (processorDestroyedWasLast())
        finishWavetableCacheWrite();
    removeChangeListener(&hostReport);
    // The program thread asks the loaders for waves: it stops first.
    if (programQueue != nullptr)
        programQueue->stop();
    for (auto& queue : waveQueues)
        if (queue != nullptr)
            queue->stop();
    writeSettingsFile(settingsFile(), processWide().settings);
    saveLearnedMidiMap();
}

bool CHalvexa::isBusesLayoutSupported(const BusesLayout& layout) const
{
    for (const auto& in : layout.inputBuses)
        if (!in.isDisabled())
            return false;
    if (layout.outputBuses.isEmpty() || layout.outputBuses.getReference(0).size() != 2)
        return false;
    // A layer bus is a stereo pair, or inactive.
    for (const auto& out : layout.outputBuses)
        if (out.size() != 2 && !out.isDisabled())
            return false;
    return true;
}

void CHalvexa::prepareToPlay(double sampleRate, int maximumBlockSize)
{
    midiOutQueue.clear();
    prepareBlockBuffers(maximumBlockSize);
    // Everything that depends on the rate follows the host rate and the render quality.
    const auto quality = processWide().settings.renderQuality;
    if (sampleRate != preparedHostRate || quality != preparedQuality)
    {
        preparedHostRate = sampleRate;
        preparedQuality = quality;
        updateSampleRate();
    }
}

float CHalvexa::getInternalSampleRate() const
{
    const double rate = usableHostRate(getSampleRate());
    switch (processWide().settings.renderQuality)
    {
        case 0: return float(rate * 0.5);
        case 2: return float(rate * 2.0);
        default: return float(rate);
    }
}

halvexa::DialogRunner& CHalvexa::getDialogRunner()
{
    if (dialogRunner != nullptr)
        return *dialogRunner;
    if (juceDialogs == nullptr)
        juceDialogs = std::make_unique<halvexa::JuceDialogRunner>();
    return *juceDialogs;
}

void CHalvexa::setSkinName(const juce::String& path)
{
    const juce::SpinLock::ScopedLockType lock(skinPathLock);
    skinPath = path;
}

juce::String CHalvexa::getSkinName() const
{
    const juce::SpinLock::ScopedLockType lock(skinPathLock);
    return skinPath;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new CHalvexa();
}
