#pragma once
// The synthesizer's editor window: the hub between its 281 controls, the processor and the 40 ms
// timer. Its work is split by concern over the files in editor/: window (construction, scaling,
// painting, timer, callbacks, key commands), layout, bindings, refresh, key split, menus, menu
// commands, panel buttons, edit modes, change refresh, file drop and shell.

#include "processor/CHalvexa.h"
#include "controls/WidgetOwner.h"
#include "editor/ControlTouches.h"
#include "editor/EditorControlTypes.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>

class UpdateChecker;
class PadProgressOverlay;
struct MainMenuModel;

class CHalvexaEditor : public juce::AudioProcessorEditor,
                       public HalvexaScalableObject,
                       public juce::AsyncUpdater,
                       public juce::ChangeListener,
                       public juce::Button::Listener,
                       public CHalvexa::Listener,
                       public HalvexaImageKnob::Listener,
                       public HalvexaAfterTouchSenseKnob::Listener,
                       public HalvexaGateComponent::Listener,
                       public HalvexaVolatileTextComponent::Listener,
                       public juce::Timer,
                       public juce::FileDragAndDropTarget,
                       public juce::ApplicationCommandTarget,
                       public HalvexaWidgetOwner
{
public:
    static constexpr int timerPeriodMs = 40;
    static constexpr int readoutPeriodMs = 850;

    explicit CHalvexaEditor(CHalvexa& owningProcessor);
    ~CHalvexaEditor() override;

    CHalvexa& getProcessor() { return synth; }

    // ---- Window (EditorWindow.cpp) ----
    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void scaleChanged() override;
    void handleAsyncUpdate() override;
    void timerCallback() override;
    const juce::Image& getBackgroundImage() const { return backgroundImage; }

    // CHalvexa::Listener: may arrive on the audio thread, so they only record what changed.
    void parameterChanged(int index, float value) override;
    void programChanged() override;
    void morphAssignChanged() override;
    void padModeChanged() override;
    void octaveShiftChanged() override;
    void layerActivationChanged() override;

    void gateStepChanged(HalvexaGateComponent* gate, int step) override;
    void gateStepHovered(HalvexaGateComponent* gate, int step) override;
    void volatileTextVisibilityChanged(HalvexaVolatileTextComponent* text, bool visible) override;

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform(const InvocationInfo& info) override;
    juce::ApplicationCommandManager& getCommandManager() { return commandManager; }

    // HalvexaWidgetOwner
    juce::String getSkinPath() const override;
    int getNotesHeld() const override;
    int getGateStep() const override;
    void showPopupMenu(juce::PopupMenu menu, std::function<void(int result)> done) override;
    halvexa::DialogRunner* getDialogRunner() override;

    // A rectangle at scale 1.0 at the editor's scale, each number rounded half to even.
    juce::Rectangle<int> scaledBounds(int x, int y, int w, int h) const;
    bool isHiResDisplay() const;
    void reloadSkinImages();
    // The size step of the picture the loader gives for name: the one asked for, or 20 when a skin
    // lacks it and its step-20 picture stands in.
    int loadedStepOf(const juce::String& name, float imageScale, bool imageHiRes) const;
    // The editor size that a background picture of a step gives at a scale (empty when invalid).
    static juce::Rectangle<int> logicalSizeOf(const juce::Image& image, int step, float imageScale);
    void clickButtonFromMidi(int code);
    // The button that MIDI code stands for; null for codes without one.
    juce::Button* buttonForMidiCode(int code) const;
    static float displayPair(bool morphed, const float* pair);
    static int clickFiveStateLed(int delta, int code);
    static int clickFiveStateLedOrNone(int delta, int code);
    // Shows a name and a value in the two readouts for 850 ms.
    void showReadout(const juce::String& name, const juce::String& value);

    // ---- Layout (EditorLayout.cpp) ----
    void resized() override;
    // The child of a layout row (creation order).
    juce::Component* getControl(int row) const;
    juce::Component* getControl(const char* name) const;

    // ---- Bindings (EditorBindings.cpp) ----
    void handleControlTouch(bool touched, int allLayers, juce::Component* control) override;
    void knobValueChanged(HalvexaAfterTouchSenseKnob* knob, int what, bool allLayers) override;
    void imageKnobValueChanged(HalvexaImageKnob* knob) override;
    void setMorphAssignMode(bool on);
    bool isMorphAssignMode() const;
    // The host parameters whose gestures the current touch of a control opened (test access).
    juce::Array<int> getOpenGestures(const juce::Component* control) const { return touches.openGestures(control); }

    // ---- Refresh from the program (EditorRefresh.cpp) ----
    void refreshGate();
    void refreshModGate();
    void refreshDelayCross();
    void refreshDelaySync();
    void refreshModDestination();
    void refreshWaveKbdTrack();
    void refreshWaveOctaveLed();
    void refreshWaveBankName();
    void refreshPadButton();
    void refreshWaveName();
    // The edited layer's wave loader reports another failure (or none) than the name field shows.
    bool waveLoadStateChanged() const;
    void refreshWaveMode();
    void refreshPanelPageLeds();
    void refreshFilterName();
    void refreshSoftFilter();
    void refreshFilterDistortion();
    void refreshFilterKbdTrack();
    void refreshFilterVelocity();
    void refreshAmpLimiter();
    void refreshAmpShapes();
    void refreshOsc2KbdTrack();
    void refreshOsc2OctaveLed();
    void refreshOsc2Waveform();
    void refreshOsc1Waveform();
    void refreshOscMode();
    void refreshOscEnable();
    void refreshModEnvDestination();
    void refreshLfo2Mode();
    void refreshLfo2Sync();
    void refreshLfo1Waveform();
    void refreshLfo1Destination();
    void refreshLfo1Sync();
    void refreshProgramNumber();
    void refreshBendRange();
    void refreshWheelMode();
    void refreshPanSync();
    void refreshVelocityToMorph();
    void refreshPortamentoAuto();
    void refreshPlayMode();
    void refreshUnisonSwitches();
    void refreshOctaveShift();
    void refreshEditLayerButtons();
    void refreshLayerActiveLeds();
    void refreshMorphAssignLed();
    // A parameter knob shows its pair and aftertouch amount in the edited layer, unless it is held
    // (the portamento knob follows even then).
    void refreshParameterKnob(HalvexaAfterTouchSenseKnob* knob);
    void refreshParameterKnobs();
    void refreshDirtyParameters();

    // ---- Key split (EditorKeySplit.cpp) ----
    int getKeySplitMode();
    void setKeySplitMode(int mode);
    void setCustomSplitEdit(bool on);
    bool isCustomSplitEdit() const { return customSplitEdit; }
    void refreshKeySplit();

    // ---- Menus (EditorMenus.cpp) ----
    void buildMainMenu(int unused);
    void buildEngineMenu();
    void buildProgramFilesMenu();
    void buildSkinMenu();
    void buildMidiMenu();
    void refillBankSelector();
    void refillProgramSelector();
    const juce::PopupMenu& getMainMenu() const { return mainMenu; }
    const juce::PopupMenu& getConfigMenu() const { return configMenu; }
    const juce::PopupMenu& getBendRangeMenu() const { return bendRangeMenu; }
    const juce::PopupMenu& getFilterTypeMenu() const { return filterTypeMenu; }

    // ---- Menu commands (EditorCommands.cpp) ----
    void handleMainMenuResult(int id);

    // ---- Panel buttons (EditorPanelButtons.cpp) ----
    void buttonClicked(juce::Button* button) override;
    void showWavePanel(bool show);
    void showGatePanel(bool show);
    void showModPanel(bool show);
    void showDelayPanel(bool show);
    // Shows the lower panel that the processor's panelPage names and hides the others.
    void showPanelPage();

    // ---- Edit modes (EditorEditModes.cpp) ----
    void setAfterTouchEditMode(bool on);
    bool isAfterTouchEditMode() const { return afterTouchEditMode; }
    void setQuickStackEditMode(bool on);
    bool isQuickStackEditMode() const { return quickStackEditMode; }
    void restoreQuickStackProgram();
    void applyQuickStackToProgram();
    void leaveQuickStackEditMode();

    // ---- Change refresh (EditorChangeRefresh.cpp) ----
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    // ---- File drop (EditorFileDrop.cpp) ----
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    // ---- Shell (EditorShell.cpp) ----
    void checkForUpdates();

    // The 281 controls, named as in the layout table; the editor owns them (see `children`).
#define HALVEXA_DECLARE_CONTROL(name, kind, x, y, w, h, argument, text) \
    halvexa::layout::ControlType<halvexa::layout::ControlKind::kind>* name = nullptr;
    HALVEXA_EDITOR_CONTROLS(HALVEXA_DECLARE_CONTROL)
#undef HALVEXA_DECLARE_CONTROL

    // The 38 parameter knobs in binding order.
    const std::array<HalvexaAfterTouchSenseKnob*, 38>& getParameterKnobs() const { return parameterKnobs; }

    // The progress of PAD renders, shown over the panel while one runs.
    const PadProgressOverlay& getPadProgress() const { return *padProgress; }

    // Test access to the thread-shared state.
    bool isDirty(int index) const;
    int numDirtyFlags() const { return numParameters; }

private:
    void createControls();
    void destroyControls();
    void applyKnobDefaults();
    void showMainMenuAt(juce::Point<int> screenPosition);
    void becomeDefaultLookAndFeel();
    void giveUpDefaultLookAndFeel();

    // Members, in the order in which they are built.
    juce::Image backgroundImage;
    juce::PopupMenu mainMenu, copyMenu, pasteMenu, pasteLayerToMenu, randomizeMenu, resetMenu, unisonMenu,
        keySplitMenu, programsMenu, swapMenu, tempoSyncMenu, fxBypassMenu, appearanceMenu, configMenu, midiMenu,
        bendRangeMenu, bendUpMenu, bendDownMenu, filterTypeMenu, bankListMenu, programListMenu, waveBankListMenu;
    // The owning processor (not owned; the framework's own `processor` member is its plain base).
    CHalvexa& synth;
    std::array<std::unique_ptr<juce::Component>, halvexa::layout::numControls> children;
    std::array<HalvexaAfterTouchSenseKnob*, 38> parameterKnobs {};

    // Set by the processor's notifications (any thread), taken by the timer.
    std::atomic<bool> morphAssignDirty { false };
    std::atomic<bool> padModeDirty { false };
    std::atomic<bool> octaveShiftDirty { false };
    std::atomic<bool> layerActivationDirty { false };
    // A program change announced off the message thread: the knob defaults follow at the next tick.
    std::atomic<bool> knobDefaultsDirty { false };
    // One flag per host parameter, set from any thread, cleared by the refresh.
    int numParameters = 0;
    std::unique_ptr<std::atomic<uint8_t>[]> dirtyParameters;
    // The edited layer's load failure the wave name shows; the timer compares the loader's with it.
    WaveLoadError shownWaveLoadError = WaveLoadError::none;

    // Edit modes.
    bool customSplitEdit = false;
    bool afterTouchEditMode = false;
    bool quickStackEditMode = false;
    int stackSavedProgram = 0;
    int stackSavedBank = 0;
    int stackLayer = 0;
    CProgram stackProgram {};
    CProgram stackProgramBackup {};
    CProgram stackPreviousProgram {};
    float stackSavedMasterVolume = 0.0f;
    bool stackBackupValid = false;
    // The bank as it was at entry, put back on leaving instead of reading the bank file again, so
    // unsaved edits of other programs survive the mode.
    std::unique_ptr<CProgramBank> stackBankSnapshot;
    juce::String stackSavedBankName;
    // Where the backup belongs: a host or MIDI change that moved away from it must not receive it.
    int stackedBank = -1;
    int stackedProgram = -1;
    // The processor's last state restore at entry: a newer one means the host replaced the bank.
    int64_t stackStateLoadTime = 0;

    // The bank that the "from Disk" randomize commands read.
    std::unique_ptr<CProgramBank> scratchBank;

    // Menu building.
    int menuItemCounter = 0x60000000;
    juce::StringArray midiMapFiles, programFiles;
    // The menu family as last built: its answer is read against it (generated ids index its lists).
    std::shared_ptr<const MainMenuModel> mainMenuModel;
    // What the menu commands ask of the window (EditorCommands.cpp).
    class MenuCommandTarget;

    HalvexaLookAndFeel lookAndFeel;
    std::unique_ptr<PadProgressOverlay> padProgress;
    juce::ApplicationCommandManager commandManager;
    std::unique_ptr<UpdateChecker> updateChecker;

    // Held controls and the gestures their touches opened; ends what is still open when the
    // editor goes.
    halvexa::ControlTouches touches { synth };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CHalvexaEditor)
};
