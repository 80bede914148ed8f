#pragma once
// The audio processor: one per plug-in instance (and one in the standalone program). A thin owner
// of the program bank, the voices with their allocator (core/render/VoiceAllocator.h), the layer
// engine (core/render/LayerEngine.h), the block renderer (core/render/BlockRenderer.h), the MIDI
// controller map, the four wave loaders and the section-preset manager.

#include "core/bank/ProgramBank.h"
#include "core/fx/LayerEffects.h"
#include "core/midi/CMidiMap.h"
#include "core/midi/ControllerQueue.h"
#include "processor/AudioThreadRequests.h"
#include "processor/ControllerTable.h"
#include "processor/HostEchoGuard.h"
#include "processor/HostReportLock.h"
#include "processor/MessageThreadRequests.h"
#include "processor/MidiEventSlots.h"
#include "processor/PadPressQueue.h"
#include "processor/PendingNotices.h"
#include "processor/Vst3HostEdits.h"
#include "core/render/BlockRenderer.h"
#include "core/util/AudioBlockEpoch.h"
#include "core/util/LockedString.h"
#include "core/render/LayerEngine.h"
#include "core/render/VoiceAllocator.h"
#include "core/voice/CVoice.h"
#include "processor/DialogRunner.h"
#include "patches/ProgramFiles.h"
#include "waves/CWaveLoader.h"
#include "waves/WaveLoadQueue.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class PresetManager;
struct ExportTarget;

class CHalvexa : public juce::AudioProcessor,
                 public juce::ChangeBroadcaster,
                 public juce::Timer,
                 private LayerNoteSink,
                 private BlockSource
{
public:
    // The processor's notifications; the editor implements them. Parameter and switch
    // notifications are delivered on the message thread (deliverPendingNotifications); a program
    // notification may come on a host's or a background thread. All of them must only record what
    // changed.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void parameterChanged(int index, float value) = 0;
        virtual void programChanged() = 0;
        virtual void morphAssignChanged() = 0;
        virtual void padModeChanged() = 0;
        virtual void octaveShiftChanged() = 0;
        virtual void layerActivationChanged() = 0;
    };

    CHalvexa();
    // For tests and for wrappers that know where they run: the buses follow wrapper and host.
    CHalvexa(juce::AudioProcessor::WrapperType wrapper, juce::PluginHostType::HostType host);
    ~CHalvexa() override;

    // The output buses for a wrapper in a host: "Master" alone in the standalone program and in
    // Pro Tools; "Master" and "Layer A".."Layer D" elsewhere, the layer buses inactive until the host
    // enables them; Logic gets eleven more, inactive.
    static BusesProperties busesFor(juce::AudioProcessor::WrapperType wrapper,
                                    juce::PluginHostType::HostType host);

    // juce::AudioProcessor
    const juce::String getName() const override { return "Halvexa Pro"; }
    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    // The double-precision overload stays the framework's (this processor renders in float only).
    using juce::AudioProcessor::processBlock;
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool hasEditor() const override { return true; }
    // The synthesizer's own editor (editor/CreateEditor.cpp).
    juce::AudioProcessorEditor* createEditor() override;
    bool isBusesLayoutSupported(const BusesLayout& layout) const override;
    int getNumPrograms() override { return kNumPrograms; }
    int getCurrentProgram() override { return currentProgram; }
    // The host's program call.
    void setCurrentProgram(int index) override;
    // The editor's: the same, and the host is told the number.
    void selectProgram(int index);
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& name) override;
    // Full state: the bank, a copy of the current program, bank and program numbers and the bank's
    // name. Program chunk: the current program with bank and program numbers.
    void getStateInformation(juce::MemoryBlock& dest) override;
    void setStateInformation(const void* data, int size) override;
    void getCurrentProgramStateInformation(juce::MemoryBlock& dest) override;
    void setCurrentProgramStateInformation(const void* data, int size) override;

    // Host parameters 0..455, read from and written to the current program and the bank globals;
    // the bank is their only store. The host reaches them through HostParameter objects; these
    // indexed calls are the processor's own accessors for the editor and the MIDI handler. They
    // keep the names of the framework's indexed calls, so they override those deprecated virtuals
    // and the framework's legacy routes agree with the parameter objects.
    using juce::AudioProcessor::getParameterName;
    using juce::AudioProcessor::getParameterText;
    int getNumParameters() override;
    const juce::String getParameterName(int index) override;
    float getParameter(int index) override;
    const juce::String getParameterText(int index) override;
    void setParameter(int index, float value) override;
    // Editor gestures by (layer, item, discrete); a continuous item brackets its value half.
    void beginParameterGesture(int layer, int item, bool discrete);
    void endParameterGesture(int layer, int item, bool discrete);

    // The framework's listeners. JUCE's VST3 wrapper adds its edit controller when it connects and
    // removes it in terminate(): through it the host's component handler hears the reports made on
    // the host's own thread (reportToHostBeforeReturning, Vst3HostEdits).
    void addListener(juce::AudioProcessorListener* listener) override;
    void removeListener(juce::AudioProcessorListener* listener) override;
    void addListener(Listener* listener);
    void removeListener(Listener* listener);
    // Marks a parameter as changed, on any thread without a lock; the listeners hear of it from
    // deliverPendingNotifications.
    void notifyParameterChanged(int index, float value);
    // Delivered to every listener in registration order, on the calling thread (never the audio
    // thread). Adding, removing and notifying share one lock, so once removeListener returns no
    // notification is running on the removed listener.
    void notifyListeners(void (Listener::*notification)());
    // Message thread (the editor's timer): every parameter and switch change marked since the last
    // call, told to the listeners.
    void deliverPendingNotifications();
    // A value the host gave a parameter (or was told of): the host's view that reportProgramToHost
    // compares against.
    void hostValueHeard(int index, float value);
    // True for a value the host hands back from before a state restore (HostEchoGuard); the
    // current value is then reported to the host once more.
    bool hostValueIsStaleEcho(int index, float value);
    // True while this thread is telling the host of this parameter's value: a value handed back
    // meanwhile is the report's own echo, not a write, and may already be out of date.
    bool isEchoOfOwnReport(int index) const;
    void ownReportHandedBack(int index) { hostEchoGuard->reportHandedBack(index); }

    // juce::Timer: the processor never starts its timer.
    void timerCallback() override {}

    // The host rate (44,100 when unknown or unsupported) halved or doubled by the render quality.
    float getInternalSampleRate() const;
    // Recomputes everything that depends on the internal rate.
    void updateSampleRate();

    // Where the processor's message boxes, prompts and file choosers are shown (asynchronously).
    // Tests install a scripted runner; null goes back to the JUCE dialogs.
    halvexa::DialogRunner& getDialogRunner();
    void setDialogRunner(halvexa::DialogRunner* runner) { dialogRunner = runner; }

    void setSkinName(const juce::String& path);
    juce::String getSkinName() const;
    // Refills skinFolders from the "Skins" folder of the user data folder (the skin menu's list).
    void scanSkinFolders();

    CProgramBank& getBank() { return *bank; }
    const CProgramBank& getBank() const { return *bank; }
    CProgram& getCurrentProgramRecord() { return bank->programs[currentProgram]; }

    // Loads bank file index of the bank list (below 0: the last, past the end: the first).
    void loadBank(int index);
    // Lists "Banks" again and finds the current bank's name in the new list.
    void rescanBanks();
    // Message (or host) thread: loads the current program's waves (the edited layer's) on the
    // layers' loader threads and waits for them, except for a PAD set that must be rendered first:
    // that one comes in when its render is done. Never call with the render lock held.
    void loadProgramWaves();
    void loadEditLayerWave();
    // The same without waiting.
    void requestProgramWaves();
    // Waits until every wave load asked for so far is in, PAD renders included, and every bank
    // select and program change of MIDI has been served (offline use; the block renderer does it
    // itself in non-realtime processing).
    void waitForWaveLoads();
    // Waits until every wave load asked for so far is in or waits behind a PAD render.
    void waitForWaveLoadsToSettle();
    // Picks wave n (bank n) of a layer, wrapping past either end, and loads it.
    void selectLayerWave(CProgram& program, int layer, int n);
    void selectLayerWaveBank(CProgram& program, int layer, int n);
    // Switches a layer's PAD mode in the current program (the audio thread's controller writes it
    // too) and returns the new setting; the caller reloads the wave.
    bool toggleLayerPadMode(int layer);

    // Milliseconds of a monotonic clock; the guard after a state restore reads it. Tests set their own.
    using MillisecondClock = std::function<int64_t()>;
    void setMillisecondClock(MillisecondClock clock);

    // Program and bank files. Each takes a path; the file dialogs call these.
    PatchFileResult loadProgramFile(const juce::File& file, int slot);
    PatchFileResult loadProgramFileIntoCurrent(const juce::File& file);
    PatchFileResult importLayerFromProgramFile(const juce::File& file, int layer);
    PatchFileResult saveProgramToActiveBank();
    PatchFileResult reloadProgramFromActiveBank();
    PatchFileResult saveProgramToPresets();
    // What the import dialog does with its answer (an empty file when it was cancelled).
    PatchFileResult importProgram(const juce::File& chosen);
    // Writes the current program (program true) or the bank to exactly this file.
    PatchFileResult exportPatchFile(const juce::File& target, bool program);

    // Installation, renaming and the file dialogs (CHalvexaInstall.cpp, CHalvexaDialogs.cpp); message
    // thread. Messages, prompts and choosers go through the dialog runner.
    // Copies an ".fxb" with the wave bank and PAD cache beside it into the data folder and loads it.
    void installBank(const juce::File& bankFile);
    // Copies WAV files into "Waves/User.hwb"; a single new file becomes the edited layer's wave.
    void installUserWaves(const juce::Array<juce::File>& files);
    // The layer's wave bank and wave by name: the first entry of each list with that name, entry 0
    // when there is none; loads the wave.
    void selectLayerWaveByName(int layer, const juce::String& bankName, const juce::String& waveName);
    // Asks for the current program's new name; a second call while the prompt is open does nothing.
    void showRenameProgramDialog();
    // The prompt's answer: renamed (true) with the text, or cancelled.
    void applyRenameResult(bool renamed, const juce::String& name);
    // The file choosers; each hands its answer to the path-taking command above.
    void importProgram();
    void importBank();
    void importWaves();
    void exportPatchFile(bool program);

    // Nord Lead 2 SysEx, always from and into the edited layer. Exports write one program dump of
    // program & 127, or a bank dump of the 109 programs from first on (wrapping past 127).
    PatchFileResult writeNordLead2Program(const juce::File& file, int program);
    PatchFileResult writeNordLead2Bank(const juce::File& file, int first);
    // Imports every program message of the file into programs first, first + 1, ... (each & 127),
    // then reloads the current program's waves and tells the editor. Returns how many it imported.
    int importNordLead2File(const juce::File& file, int first);
    // The same from a file's bytes already read, the programs named programName (as
    // nord_lead2::programNameForFile names them after a file).
    int importNordLead2Bytes(const uint8_t* data, size_t size, const std::string& programName, int first);
    // What the import dialog does with its answer: file i goes to the current program + i.
    int importNordLead2Files(const juce::Array<juce::File>& files);
    // What the export dialogs do with their answer: the current program (program true) or the bank
    // from it on, written to exactly this file.
    PatchFileResult exportSysEx(const juce::File& target, bool program);
    // The dialogs (asynchronous, through the dialog runner).
    void importNordLead2();
    void exportSysExProgram();
    void exportSysExBank();

    juce::CriticalSection& getRenderLock() { return renderLock; }
    const HostReportLock& getHostReportLock() const { return hostReportLock; }
    CWaveLoader& getWaveLoader(int layer) { return waveLoaders[size_t(layer & 3)]; }
    // The section presets of the "Presets" folder.
    PresetManager& getPresetManager() { return *presetManager; }

    // MIDI controller maps in the "MIDI" folder of the user data folder.
    // Constructor step: the built-in map to "Default.xml", then the map "config.xml" names.
    void loadMidiMaps();
    // Records the file name of the map in use in "config.xml" (created when missing).
    void saveMidiMapConfig();
    // The MIDI menu's choice of a map file: loads it and records it in "config.xml".
    void selectMidiMapFile(const juce::File& file);
    const CMidiMap& getMidiMap() const { return midiMap; }
    // Full path of the map file in use; empty when none was loaded.
    juce::String getMidiMapPath() const { return ccMapPath.get(); }
    bool isNordLeadMap() const { return notNordLeadMap == 0; }

    // MIDI learn. Message thread: the next controller goes to the control learnTarget names.
    void armMidiLearn();
    // Audio thread, render lock held: controller now drives the control learnTarget names;
    // learning ends. No allocation and no file I/O: the program thread saves the map.
    // False when learnTarget names no control.
    bool assignLearnedController(int controller);
    // After a learn, writes "Custom.xml" and makes it the map in use. True when a learned map was
    // waiting. A map that cannot be written stays waiting, and the user is told once. Called on
    // the program thread after a learn and at destruction.
    bool saveLearnedMidiMap();

    // Applies record r of the process-wide unison table to the current program; an index outside
    // the table does nothing.
    void applyUnisonConfig(int r);

    // MIDI dispatch and note handling; called with the render lock held.
    void noteOn(int note, int velocity);
    void noteOff(int note);
    // Starts the unison set of one layer for a note; othersHeld: another key of the layer is down.
    void startVoice(int note, int velocity, int layer, bool othersHeld);
    // The first idle voice among the first `polyphony`, or -1.
    int findFreeVoice() const;
    // Silences every voice and effect tail: at once on the audio thread (controller 120), from
    // other threads at the start of the next block (the voices belong to the audio thread).
    void allSoundOff();
    // Hands a panel-button press made by a controller to the open editor; lost without one.
    void queuePadButton(int button);
    // The editor's constructor and destructor: whether an editor is open, as the audio thread reads
    // it (it must not touch the framework's editor pointer).
    void editorOpened() { editorsOpen.fetch_add(1); }
    void editorClosed() { editorsOpen.fetch_sub(1); }
    // Releases the filter and amplifier envelopes of every sounding voice of a layer.
    void releaseLayerVoices(int layer) override;
    // The arpeggiator's step: the note (it may lie above 127) on its layer with the last velocity.
    void startArpeggiatedNote(int note, int layer) override;

    // Tempo-derived lengths at the internal rate (120 BPM without a host tempo).
    double getHostTempo() const;
    float getSixteenthSamples() const;
    float getLfoPeriodSamples(float v, bool sync) const;
    int getDelaySamples(float v, const CLayer& layer) const;
    static float getEnvelopeSeconds(float p);

    // The parts the processor owns.
    LayerEngine& getLayerEngine() { return layers; }
    VoicePool& getVoices() { return *voices; }
    VoiceAllocator& getVoiceAllocator() { return notes; }
    BlockRenderer& getBlockRenderer() { return blockRenderer; }

    // Members the editor and later parts read directly.
    juce::Array<juce::File> skinFolders;
    bool renameDialogOpen = false;
    // The program file last loaded from the main menu's program list (ticks its item).
    juce::String lastProgramFile;
    PadPressQueue padQueue;
    // Written by the host and the editor on the message thread and by a MIDI program change on the
    // audio thread, so atomic.
    std::atomic<uint8_t> currentProgram { 0 };
    // The program the host chose through setCurrentProgram, until anything else switches programs
    // (kNoHostChoice): the host shows it already.
    static constexpr int kNoHostChoice = -1;
    std::atomic<int> programTheHostChose { kNoHostChoice };
    // updateHostDisplay, after which the host shows the program that plays (programToldToHost).
    // afterHostCall: the host has just made a program call (refused, or overlapping a report), so
    // the number is shown to a VST3 host even where the wrapper's copy seems to show it already.
    void tellHost(const juce::AudioProcessorListener::ChangeDetails& details
                  = juce::AudioProcessorListener::ChangeDetails::getDefaultFlags(),
                  bool afterHostCall = false);
    // Written by bank loads, rescans and state restores while a host's state capture may read it.
    std::atomic<uint8_t> currentBank { 0 };
    // User Morph Assign: set by the editor and by a MIDI controller on the audio thread.
    std::atomic<uint8_t> morphAssign { 0 };
    uint8_t panelPage = 3;
    // The physical pixel scale of the display the editor last painted on (message thread).
    float physicalPixelScale = 1.0f;
    bool stateLoaded = false;
    int64_t stateLoadTime = 0;
    // Written by the audio thread each block, read by the editor.
    std::atomic<int32_t> gateStep { 0 };
    std::atomic<uint8_t> soundingVoices { 0 };
    uint8_t fxBypass = 0;          // fx_bypass bits (core/fx/FxBypass.h)
    uint8_t midiOut = 0;
    uint8_t ccButtonMode = 0;
    // MIDI learn: armed on the message thread, taken and cleared by the audio thread.
    std::atomic<int32_t> learnTarget { -1 };  // control id, -1 = no learn target
    std::atomic<uint8_t> learnArmed { 0 };

private:
    friend struct CHalvexaTestAccess;

    void construct();
    const CWaveSet* layerWaveSet(int layer) const;
    void addHostParameters();
    // Every shadow value at its parameter's default.
    void resetHostShadow();
    void storeParameter(int index, float value, bool setsLearnTarget);
    // Message thread, after each change message of this processor (every change of the program
    // as a whole sends one: program and bank loads, state restores, file and SysEx imports, the
    // editor's whole-program commands, preset pastes): every host parameter whose value differs
    // from what the host last heard is reported to it, and the host's program number is brought
    // in line with the program that plays.
    void reportProgramToHost();
    // Asks the message thread to bring the host's program number in line with the current program.
    void requestHostProgramSync();
    // setCurrentProgram and selectProgram: a host's call that names the program the host was last
    // told (or the one told before, still on its way back) while another plays is its echo
    // (programToldToHost, programToldBefore), not a choice.
    void switchProgram(int index, bool hostCall);
    // True while a program call runs (the sync is then held back until shortly after it returns).
    bool holdBackHostProgramSync();
    // Counts the program calls that run: a wrapper records the host's program number only after
    // the call returns, so a comparison made meanwhile would find a difference that is not there.
    struct ProgramCallScope
    {
        explicit ProgramCallScope(CHalvexa& p);
        ~ProgramCallScope();
        CHalvexa& processor;
    };
    // Every host parameter whose value differs from the host's view, reported. On the message
    // thread the host hears them at once and they become its view; elsewhere a wrapper passes them
    // on with its next process call, and the message thread reports them again when it next
    // serves this processor (a host may read only what it heard there).
    void sendChangedHostValues();
    // The same through the VST3 host's component handler, on the host's thread.
    void sendChangedHostValuesToHandler();
    // Tells the listeners (and the handler) of one value; false when it must be reported again.
    bool reportHostValue(int index, float value, bool throughHandler);
    // After a whole-program change on a plug-in host's thread: the host has heard the new values
    // when this returns, on the message thread through the wrapper, elsewhere through the VST3
    // host's component handler (Vst3HostEdits). Without either, they follow as above.
    void reportToHostBeforeReturning();
    // Program thread, after a MIDI program change or bank select: the host hears the program that
    // plays and its values, the listeners and the editor are told.
    void reportProgramFromBackground();
    // Host thread, before a state or program is saved: what earlier blocks asked the program
    // thread for (a bank, a program's waves, a wave choice) is let finish and its values reported.
    void finishAudioRequests();
    // Takes the host's view of every parameter to be the current values (end of construction).
    void rememberHostValues();
    float hostParameterValue(int index) const;
    void loadLayerWave(int layer, bool wait);
    // Audio thread: hands a request to the program thread (AudioThreadRequests.h).
    void requestFromAudioThread(const AudioRequest& request);
    // Program thread: the audio thread's requests in the order they were made.
    void serveAudioRequests();
    // Program thread: loads bank index of the list for a MIDI bank select and swaps it in, keeping
    // the program number, unless a program call or state restore came after the select (its
    // supersedeCount). True when the bank was swapped in.
    bool loadBankForMidi(int index, uint32_t requestSupersedeCount);
    // Makes the bank image the one that plays; the render lock is held.
    void adoptBank(const CProgramBank& image, const juce::String& name, int index);
    // Program thread: a wave (or wave bank, starting at its first wave) chosen by a controller for
    // a layer of the program it was sent for, from that program's own lists; loaded when that
    // program plays.
    void chooseLayerWaveFor(int program, int layer, int n);
    void chooseLayerWaveBankFor(int program, int layer, int n);
    // Audio thread: the current program switches at once; its waves and the host's report follow
    // on the background threads.
    void selectProgramFromMidi(int program);
    // Audio thread: silences every voice and effect tail now.
    void silenceNow();
    // Audio thread, after an event: in non-realtime processing, the loads it started are in
    // before anything after it is rendered.
    void waitForLoadsOfEvent();
    // Program call, state restore, program chunk: a MIDI bank select still loading is dropped.
    void supersedeMidiBankSelects() { supersedeCount.fetch_add(1); }
    // Runs job on the layer's loader thread, after the loads asked for before it.
    void runWaveJob(int layer, bool wait, std::function<void()> job);
    void selectLayerWaveNow(CProgram& program, int layer, int n);
    void selectLayerWaveBankNow(CProgram& program, int layer, int n);
    // Writes wave n of `waves` (wrapped) as the layer's wave name; the render lock is taken.
    void writeLayerWaveName(CProgram& program, int layer, const std::vector<WaveEntry>& waves, int n);
    void reloadChangedWavesForStateGetter();
    // After the current program was replaced: its waves, the listeners, the editor.
    void announceProgramReplaced();
    // Construction only: the first listed bank, or the initialised bank when it cannot be read. The
    // caller loads the program's waves.
    void loadFirstBank();
    // Reads a program file and applies it under the render lock, then tells the editor.
    PatchFileResult applyProgramFile(const juce::File& file, const std::function<void(const CProgram&)>& apply);
    struct LoadedWave;
    // A layer's wave-bank and wave names and its PAD switch, read in one moment: the loader threads
    // write the names and the audio thread the PAD switch, both under the render lock.
    LoadedWave layerWaveChoice(const CProgram& program, int layer);
    void rememberLoadedWave(int layer, const LoadedWave& choice);
    int editLayerIndex() const;
    // Imports one file without reloading waves or telling the editor.
    int importNordLead2Data(const juce::File& file, int first);
    int importNordLead2Messages(const uint8_t* data, size_t size, const std::string& programName, int first);
    void exportSysExDialog(bool program);
    // Writes to an export target, first asking before it replaces a file the chooser did not ask about.
    void writeExportTarget(const ExportTarget& target, std::function<void(const juce::File&)> write);

    // Block processing (CHalvexaBlock.cpp): the block renderer's source of events and layers.
    void prepareBlockBuffers(int maxHostBlock);
    bool nextEventPosition(int& position) override;
    void applyNextEvent() override;
    void renderLayer(int layer, float* mixL, float* mixR, float* left, float* right, int n) override;
    float masterVolume() override;
    // The queued controllers to the host's MIDI output when "MIDI Out" is on; dropped otherwise.
    void takeMidiOutput(juce::MidiBuffer& midi);

    // MIDI dispatch (CHalvexaMidi.cpp); each returns the host parameter index it changed, or -1.
    int dispatchEvent(const MidiEventSlot& event);
    int handleControlChange(int channel, int controller, int value);
    int applyControlRow(const ControlRow& row, int layer, int value);
    void applyAftertouchSource(const MidiEventSlot& event);
    void setSustainPedal(bool down);
    void allNotesOff();
    void performMessageThreadRequests();

    // What the current state contributes to a note (CHalvexaLayers.cpp).
    NoteContext noteContext();
    // Audio thread: the program the block renders, taken from currentProgram as the block begins
    // and moved by MIDI program changes inside it.
    CProgram& renderedProgram() { return bank->programs[renderProgram]; }

    struct UserWaveInstall;
    void continueUserWaveInstall(std::shared_ptr<UserWaveInstall> job);
    // Dialog callbacks hold a weak copy and do nothing once this processor is gone (a runner set
    // from outside may outlive it).
    std::shared_ptr<bool> aliveToken = std::make_shared<bool>(true);
    std::atomic<int> programCallsRunning { 0 };
    // The program number this processor last told the host; kNoHostChoice once the host has chosen
    // or a restore has replaced the program since. A host's program call naming it while another
    // program plays is the host handing back that report after a MIDI or editor change has
    // overtaken it (JUCE's hosts flush their copy of the program parameter back to the controller
    // on a timer), not a choice.
    std::atomic<int> programToldToHost { kNoHostChoice };
    // The number told before programToldToHost, until the message thread has served once more
    // after that tell: a host's flush that read it just before the newer number reached the host
    // can still arrive meanwhile, and is an echo too.
    std::atomic<int> programToldBefore { kNoHostChoice };
    std::atomic<bool> hostProgramSyncHeldBack { false };

    halvexa::DialogRunner* dialogRunner = nullptr;
    std::unique_ptr<halvexa::JuceDialogRunner> juceDialogs;

    mutable juce::SpinLock skinPathLock;
    juce::String skinPath;

    std::unique_ptr<PresetManager> presetManager;
    std::unique_ptr<CProgramBank> bank;

    std::array<CWaveLoader, kNumLayers> waveLoaders;
    std::unique_ptr<VoicePool> voices = std::make_unique<VoicePool>();
    LayerEngine layers;
    VoiceAllocator notes { *voices, layers };
    BlockRenderer blockRenderer;

    ControllerQueue midiOutQueue;
    juce::CriticalSection renderLock;
    // Taken before the render lock where both are held.
    HostReportLock hostReportLock;
    float aftertouch = 0.0f;
    int32_t ccTargetLayer = -1;
    std::array<std::array<float, 40>, kNumLayers> hostShadow {};
    juce::Array<Listener*> listeners;
    juce::CriticalSection listenerLock;
    std::unique_ptr<PendingNotices> notices;  // made with the host parameters
    std::atomic<int> editorsOpen { 0 };
    // The value the host last gave or heard for each host parameter, on its 0..1 scale.
    std::unique_ptr<std::atomic<float>[]> hostKnownValues;
    // The value the host is known to hold for each: what it gave, what its VST3 handler was told
    // on a host thread, and what a message-thread report has delivered.
    std::unique_ptr<std::atomic<float>[]> handlerKnownValues;
    // Hears this processor's own change messages on the message thread (reportProgramToHost).
    struct HostReport final : juce::ChangeListener
    {
        explicit HostReport(CHalvexa& processor) : owner(processor) {}
        void changeListenerCallback(juce::ChangeBroadcaster*) override { owner.reportProgramToHost(); }
        CHalvexa& owner;
    };
    HostReport hostReport { *this };
    juce::AudioPlayHead::CurrentPositionInfo positionInfo;
    CMidiMap midiMap { renderLock };
    LockedString ccMapPath;  // written by the program thread's learn save as well
    uint8_t notNordLeadMap = 1;
    std::atomic<bool> learnedMapUnsaved { false };
    bool learnedMapSaveFailed = false;  // the last save failed and the user was told; program thread

    // What each layer's loader was last asked to load, so that the state getters (which hosts call
    // often) reload only what changed.
    struct LoadedWave
    {
        char bank[kNameLength] {};
        char wave[kNameLength] {};
        bool padMode = false;
        bool loaded = false;
    };
    std::array<LoadedWave, kNumLayers> loadedWaves {};
    juce::SpinLock loadedWavesLock;
    // One loader thread per layer; created first in construct(), stopped first in the destructor.
    std::array<std::unique_ptr<WaveLoadQueue>, kNumLayers> waveQueues;
    MillisecondClock millisecondClock;
    // Block processing state.
    MidiEventSlots events {};
    int32_t eventCount = 0;
    int32_t nextEvent = 0;
    uint8_t renderProgram = 0;
    // Set by a dispatched event that handed work to the background threads.
    bool eventStartedLoad = false;
    // Counts the blocks the audio thread renders, for the writers that replace what it reads.
    AudioBlockEpoch audioEpoch;
    std::atomic<bool> soundOffRequested { false };
    Vst3HostEdits hostEdits;
    std::unique_ptr<HostEchoGuard> hostEchoGuard;
    AudioRequests audioRequests;
    // Counts the host's program calls and state restores (supersedeMidiBankSelects).
    std::atomic<uint32_t> supersedeCount { 0 };
    // Serves the audio thread's requests: bank selects, program changes, wave controllers.
    std::unique_ptr<WaveLoadQueue> programQueue;
    MessageThreadRequests messageThreadRequests { [this] { performMessageThreadRequests(); } };

    double preparedHostRate = 0.0;
    uint8_t preparedQuality = 255;

public:
    // The allocator's held keys (in the order pressed), 1 while any is held and -1 otherwise, and
    // the last note-on velocity, under the names the editor and the arpeggiator read.
    std::vector<uint8_t>& heldNotes = notes.heldNotes;
    std::atomic<int32_t>& notesHeld = notes.notesHeld;
    uint8_t& lastVelocity = notes.lastVelocity;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CHalvexa)
};
