// The editor window itself: construction and destruction, scaling and sizing, painting, the
// background menu, the 40 ms timer, the processor's notifications, the step editors' callbacks and
// the key commands.

#include "editor/CHalvexaEditor.h"
#include "editor/KnobBindings.h"
#include "editor/PadProgressOverlay.h"
#include "editor/UpdateCheck.h"
#include "controls/RoundHalfEven.h"
#include "processor/DataFolder.h"
#include "processor/ProcessWide.h"
#include "core/util/ChildFile.h"
#include "waves/pad/PadGenerator.h"
#include "core/util/RelaxedAtomic.h"

namespace
{
// Editors of every instance in this process (message thread only), so that the process-wide
// look-and-feel always belongs to one that is still open.
juce::Array<CHalvexaEditor*>& openEditors()
{
    // A function-local static, created on first use. The constructor adds each editor and the
    // destructor removes it, so the list holds only editors that have not been destroyed, in the
    // order they opened.
    static juce::Array<CHalvexaEditor*> editors;
    return editors;
}

// Turns the stored GUI-scale setting into a zoom factor. Unknown settings fall back to 1.0,
// although the constructor passes only 0 to 2.
float scaleOfSetting(int guiScale)
{
    switch (guiScale)
    {
        case 0: return 1.0f;
        case 1: return 1.5f;
        case 2: return 2.0f;
        default: return 1.0f;
    }
}

// These IDs are the only commands that getAllCommands registers and that perform acts on. Any
// other ID makes perform return false.
enum KeyCommand
{
    nextProgramKey = 1,
    previousProgramKey = 2,
    nextProgramPadKey = 3,
    previousProgramPadKey = 4
};
} // namespace

CHalvexaEditor::CHalvexaEditor(CHalvexa& owningProcessor)
    : juce::AudioProcessorEditor(owningProcessor),
      HalvexaScalableObject(this),
      synth(owningProcessor),
      scratchBank(std::make_unique<CProgramBank>()),
      lookAndFeel(1.0f)
{
    // The skin chosen last, from "Skin.xml"; read only, never written here.
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Halvexa Pro";
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        options.millisecondsBeforeSaving = 2500;
        // The settings file sits under Config in the user data folder. Without a "skin" key the
        // name becomes empty, which loadedStepOf treats as having no skin folder.
        juce::PropertiesFile skinSettings(getUserDataFolder().getChildFile("Config").getChildFile("Skin.xml"), options);
        synth.setSkinName(skinSettings.containsKey("skin") ? skinSettings.getValue("skin") : juce::String());
    }

    // The editor joins the list before it takes over the look-and-feel, so any editor closing
    // later can hand the default back to it.
    openEditors().add(this);
    lookAndFeel.setSkinName(synth.getSkinName());
    setLookAndFeel(&lookAndFeel);
    // The default is process-wide. Components and menus without a look-and-feel of their own draw
    // with this editor's one until it is handed on.
    becomeDefaultLookAndFeel();

    commandManager.registerAllCommandsForTarget(this);
    commandManager.setFirstCommandTarget(this);
    // This reads the default keypresses that getCommandInfo adds. The key listener below then
    // turns matching keys into calls to perform.
    commandManager.getKeyMappings()->resetToDefaultMappings();
    addKeyListener(commandManager.getKeyMappings());
    setOpaque(true);
    setWantsKeyboardFocus(true);

    // The controls must exist before the panels are hidden and before programChanged sets the
    // knobs' defaults below.
    createControls();
    // Over every control: the last child.
    padProgress = std::make_unique<PadProgressOverlay>();
    showWavePanel(false);
    showGatePanel(false);
    showModPanel(false);
    showDelayPanel(false);

    // A negative count is treated as zero, so the flag array is never sized from a negative
    // number. There is one flag per parameter: parameterChanged sets it and isDirty reads it.
    numParameters = juce::jmax(0, synth.getNumParameters());
    dirtyParameters = std::make_unique<std::atomic<uint8_t>[]>(size_t(numParameters));
    // Each flag is cleared explicitly, so all parameters start clean whatever the atomics' default
    // construction does.
    for (int i = 0; i < numParameters; ++i)
        dirtyParameters[size_t(i)].store(0, std::memory_order_relaxed);

    // It is added after createControls, so it is the last child and paints above them.
    // addChildComponent leaves it hidden.
    addChildComponent(*padProgress);
    synth.editorOpened();
    synth.addListener(this);
    synth.addChangeListener(this);
    // sendChangeMessage is delivered asynchronously. The direct changeListenerCallback call below
    // covers the first state without waiting for it.
    synth.sendChangeMessage();

    // This runs on the message thread, so the knob defaults are applied at once rather than at the
    // first tick.
    programChanged();
    buildMainMenu(-1);
    startTimer(timerPeriodMs);

    const int guiScale = processWide().settings.guiScale;
    // A setting outside 0 to 2 leaves the scale as constructed. For example, a setting of 1 gives
    // setScale(1.5, …).
    if (guiScale >= 0 && guiScale <= 2)
        setScale(scaleOfSetting(guiScale), isHiResDisplay());

    // Once the scale is settled, each update path runs once by hand: sizing, change state, dirty
    // parameters, the timer work and the async update. The first paint then shows current values
    // instead of waiting for a tick or a notification.
    scaleChanged();
    changeListenerCallback(&synth);
    refreshDirtyParameters();
    timerCallback();
    handleAsyncUpdate();
}

CHalvexaEditor::~CHalvexaEditor()
{
    leaveQuickStackEditMode();  // the stacked program gets its content back before the editor goes
    // The timer and any queued async update are stopped first, so neither can run on an editor
    // that is half torn down.
    stopTimer();
    cancelPendingUpdate();
    synth.removeChangeListener(this);
    // Once this returns no notification is running or can start on this editor.
    synth.removeListener(this);
    synth.editorClosed();
    destroyControls();
    // padProgress is owned by its unique_ptr. Removing it first keeps deleteAllChildren from
    // deleting it a second time.
    removeChildComponent(padProgress.get());
    deleteAllChildren();
    removeKeyListener(commandManager.getKeyMappings());
    // The editor leaves the list before giving up the default, so the successor picked is another
    // editor and never this one.
    openEditors().removeAllInstancesOf(this);
    giveUpDefaultLookAndFeel();
    // The look-and-feel is detached before the lookAndFeel member it points to is destroyed.
    setLookAndFeel(nullptr);
}

void CHalvexaEditor::becomeDefaultLookAndFeel()
{
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
}

void CHalvexaEditor::giveUpDefaultLookAndFeel()
{
    // Only the editor whose look-and-feel is the current default hands it on; any other editor
    // leaves the default alone.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() != &lookAndFeel)
        return;
    // Another open editor's look-and-feel takes over; with none left the framework's own returns.
    auto& editors = openEditors();
    // getLast picks the most recently opened editor that remains.
    juce::LookAndFeel::setDefaultLookAndFeel(editors.isEmpty() ? nullptr : &editors.getLast()->lookAndFeel);
}

// ---- Scaling and sizing ----

bool CHalvexaEditor::isHiResDisplay() const
{
    // physicalPixelScale is updated by paint from the graphics context, for example 2.0 on a
    // display with two physical pixels per logical one.
    return synth.physicalPixelScale > 1.0f;
}

// Each value is rounded on its own, half to even. At scale 1.5, x = 3 becomes 4.5 and rounds to 4,
// and w = 5 becomes 7.5 and rounds to 8. At scale 1 the values come back untouched.
juce::Rectangle<int> CHalvexaEditor::scaledBounds(int x, int y, int w, int h) const
{
    const double s = getScale();
    if (s == 1.0)
        return { x, y, w, h };
    return { roundHalfEven(x * s), roundHalfEven(y * s), roundHalfEven(w * s), roundHalfEven(h * s) };
}

// Only direct children that are scalable objects get the new scale; the dynamic_cast skips the
// others.
void CHalvexaEditor::scaleChanged()
{
    const bool hiResDisplay = isHiResDisplay();
    const float s = getScale();
    for (auto* child : getChildren())
        if (auto* scalable = dynamic_cast<HalvexaScalableObject*>(child))
            scalable->setScale(s, hiResDisplay);
    // This editor's own look-and-feel only: another instance's editor may run at another scale.
    lookAndFeel.setScale(s, hiResDisplay);

    backgroundImage = loadImage("gui", s, hiResDisplay);
    const auto size = logicalSizeOf(backgroundImage, loadedStepOf("gui", s, hiResDisplay), s);
    setSize(size.getWidth(), size.getHeight());
    // setSize calls resized only when the size changes. The explicit call lays the children out
    // again at the new scale even when the size stays the same.
    resized();
}

// Returns the step of the picture actually loaded, so that logicalSizeOf can correct for a
// fallback. For example, if sizeStep gives 15 and the skin folder holds only gui_20x.png, the
// result is 20. An empty or relative path, or a path that is not a folder, gives the requested
// step.
int CHalvexaEditor::loadedStepOf(const juce::String& name, float imageScale, bool imageHiRes) const
{
    // The loader's own order: the skin's file of the step, else the skin's step-20 file, else the
    // embedded picture of the step.
    const int step = sizeStep(imageScale, imageHiRes);
    const auto path = getSkinPath();
    if (path.isEmpty() || !juce::File::isAbsolutePath(path))
        return step;
    const juce::File folder(path);
    if (!folder.isDirectory() || plainChildFile(folder, name + juce::String::formatted("_%dx.png", step)).existsAsFile())
        return step;
    return plainChildFile(folder, name + "_20x.png").existsAsFile() ? 20 : step;
}

// An invalid image or a step of zero or less gives an empty rectangle.
juce::Rectangle<int> CHalvexaEditor::logicalSizeOf(const juce::Image& image, int step, float imageScale)
{
    if (!image.isValid() || step <= 0)
        return {};
    // Pixels per editor unit are step / 10 / scale: a picture of another step than the one asked
    // for still gives the size the scale asks for.
    const double factor = 10.0 * double(imageScale) / double(step);
    return { 0, 0, roundHalfEven(image.getWidth() * factor), roundHalfEven(image.getHeight() * factor) };
}

// Pictures are reloaded at the current scale. Unlike scaleChanged, the editor's size is not
// recomputed, so it keeps its bounds.
void CHalvexaEditor::reloadSkinImages()
{
    for (auto* child : getChildren())
        if (auto* scalable = dynamic_cast<HalvexaScalableObject*>(child))
            scalable->scaleChanged();
    backgroundImage = loadImage("gui", getScale(), isHiResDisplay());
    repaint();
}

// ---- Painting and the background menu ----

void CHalvexaEditor::paint(juce::Graphics& g)
{
    const float pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // A change of physical pixel scale is noticed here. The new value is stored and the rescale
    // runs later from handleAsyncUpdate, so setSize and the image reload happen outside this paint
    // call. Meanwhile this frame is filled black.
    if (pixelScale == synth.physicalPixelScale)
    {
        // drawImage stretches the whole picture over the editor, so a picture of another step
        // still fills it.
        if (backgroundImage.isValid())
            g.drawImage(backgroundImage, 0, 0, getWidth(), getHeight(), 0, 0, backgroundImage.getWidth(),
                        backgroundImage.getHeight());
        return;
    }
    synth.physicalPixelScale = pixelScale;
    triggerAsyncUpdate();
    g.fillAll(juce::Colour(0xFF000000));
}

// Runs on the message thread after paint has seen a new pixel scale. The constructor also calls it
// once.
void CHalvexaEditor::handleAsyncUpdate()
{
    scaleChanged();
    repaint();
}

void CHalvexaEditor::mouseDown(const juce::MouseEvent& e)
{
    const auto mods = e.mods;
    // A right-click, or a left-click with Ctrl held, opens the main menu.
    if (mods.isRightButtonDown() || (mods.isLeftButtonDown() && mods.isCtrlDown()))
        showMainMenuAt(e.getScreenPosition());
}

void CHalvexaEditor::showMainMenuAt(juce::Point<int>)
{
    buildMainMenu(-1);
    // Shown at the mouse, which is where the click was. Asynchronous: the host may close the editor
    // while the menu is open, so the answer reaches only an editor that still exists.
    juce::Component::SafePointer<CHalvexaEditor> safeThis(this);
    showPopupMenu(mainMenu, [safeThis](int result) {
        if (auto* editor = safeThis.getComponent())
            editor->handleMainMenuResult(result);
    });
}

// The menu is taken by value so it can be given this editor's look-and-feel. The callback runs
// done only while the editor still exists.
void CHalvexaEditor::showPopupMenu(juce::PopupMenu menu, std::function<void(int result)> done)
{
    juce::Component::SafePointer<CHalvexaEditor> safeThis(this);
    menu.setLookAndFeel(&lookAndFeel);
    menu.showMenuAsync(juce::PopupMenu::Options(), [safeThis, done = std::move(done)](int result) {
        if (safeThis != nullptr && done)
            done(result);
    });
}

// ---- Widget owner ----

juce::String CHalvexaEditor::getSkinPath() const
{
    return synth.getSkinName();
}

int CHalvexaEditor::getNotesHeld() const
{
    return synth.notesHeld;
}

int CHalvexaEditor::getGateStep() const
{
    return synth.gateStep;
}

halvexa::DialogRunner* CHalvexaEditor::getDialogRunner()
{
    return &synth.getDialogRunner();
}

// ---- Timer ----

void CHalvexaEditor::timerCallback()
{
    // What the audio thread and the host's parameter calls marked since the last tick.
    synth.deliverPendingNotifications();
    // exchange reads and clears the flag in one step, so a flag set by another thread in between
    // is not lost. However many program changes arrive, the defaults are applied at most once per
    // tick.
    if (knobDefaultsDirty.exchange(false))
        applyKnobDefaults();

    voiceCountDisplay->setNumber(int(synth.soundingVoices));
    padProgress->showProgress(padGenerationProgress());
    refreshDirtyParameters();
    if (morphAssignDirty.exchange(false))
        morphAssignLed->setToggleState(synth.morphAssign != 0, juce::dontSendNotification);
    if (padModeDirty.exchange(false))
        refreshPadButton();
    if (octaveShiftDirty.exchange(false))
        refreshOctaveShift();
    if (layerActivationDirty.exchange(false))
        refreshLayerActiveLeds();
    // Loads finish on the loaders' threads; the failure state is read without a lock.
    if (waveLoadStateChanged())
        refreshWaveName();

    // One press per tick, the latest first.
    const int code = synth.padQueue.takeLatest();
    // A negative code means no press is waiting.
    if (code >= 0)
        clickButtonFromMidi(code);
}

// ---- Processor notifications ----

void CHalvexaEditor::parameterChanged(int index, float)
{
    // Indices outside the parameter range are ignored. The release store pairs with the acquire
    // load in isDirty, so this may be called from any thread.
    if (index >= 0 && index < numParameters)
        dirtyParameters[size_t(index)].store(1, std::memory_order_release);
}

bool CHalvexaEditor::isDirty(int index) const
{
    return index >= 0 && index < numParameters && dirtyParameters[size_t(index)].load(std::memory_order_acquire) != 0;
}

// When no message manager exists, the defaults are also deferred to the next tick.
void CHalvexaEditor::programChanged()
{
    // The knobs' defaults belong to the message thread; from the audio thread they follow at the
    // next tick.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr
        && juce::MessageManager::getInstanceWithoutCreating()->isThisTheMessageThread())
        applyKnobDefaults();
    else
        knobDefaultsDirty = true;
}

void CHalvexaEditor::applyKnobDefaults()
{
    auto& bank = synth.getBank();
    masterVolumeKnob->setDefaultValue(bank.globals.masterVolume, false);
    // editLayer is clamped to 0 to kNumLayers - 1, so an out-of-range value cannot index past the
    // layers.
    const auto& layer = synth.getCurrentProgramRecord().layers[juce::jlimit(0, kNumLayers - 1, int(bank.globals.editLayer))];
    // Knob i takes its default from binding i, so knobBindings must have at least as many entries
    // as parameterKnobs.
    for (size_t i = 0; i < parameterKnobs.size(); ++i)
        parameterKnobs[i]->setDefaultValue((layer.*(halvexa::knobBindings[i].pair)).value);
}

// These setters may run on any thread. Each only raises a flag that timerCallback clears and acts
// on.
void CHalvexaEditor::morphAssignChanged() { morphAssignDirty = true; }
void CHalvexaEditor::padModeChanged() { padModeDirty = true; }
void CHalvexaEditor::octaveShiftChanged() { octaveShiftDirty = true; }
void CHalvexaEditor::layerActivationChanged() { layerActivationDirty = true; }

// ---- Step editors and readouts ----

void CHalvexaEditor::showReadout(const juce::String& name, const juce::String& value)
{
    readoutNameText->setText(name);
    readoutValueText->setText(value);
}

void CHalvexaEditor::gateStepHovered(HalvexaGateComponent* gate, int step)
{
    if (step < 0 || step >= HalvexaGateComponent::numSteps)
        return;
    auto& bank = synth.getBank();
    const auto& layer = synth.getCurrentProgramRecord().layers[juce::jlimit(0, kNumLayers - 1, int(bank.globals.editLayer))];
    if (gate == gateSteps)
    {
        // Only a stored 1 reads as On; any other value reads as Off.
        showReadout("Gate Amount " + juce::String(step + 1), layer.gate[step] == 1 ? "On" : "Off");
    }
    else if (gate == modSteps)
    {
        const float v = layer.mod_values[step];
        // When mod_dst is nonzero the value shows as a percentage, so 0.25 gives "25.0%".
        // Otherwise it shows as semitones, so 0.25 gives "15 Semitones".
        showReadout("Mod Amount " + juce::String(step + 1),
                    layer.mod_dst != 0 ? juce::String::formatted("%.1f%%", double(v) * 100.0)
                                       : juce::String::formatted("%.0f Semitones", double(v) * 60.0));
    }
}

void CHalvexaEditor::gateStepChanged(HalvexaGateComponent* gate, int step)
{
    if (step < 0 || step >= HalvexaGateComponent::numSteps)
        return;
    auto& bank = synth.getBank();
    auto& layer = synth.getCurrentProgramRecord().layers[juce::jlimit(0, kNumLayers - 1, int(bank.globals.editLayer))];
    if (gate == gateSteps)
    {
        storeRelaxed(layer.gate[size_t(step)], uint8_t(int(gate->getStepValue(step))));  // the audio thread reads it
        gateStepHovered(gate, step);
    }
    else if (gate == modSteps)
    {
        const float v = gate->getStepValue(step);
        if (layer.mod_dst != 0)
        {
            storeRelaxed(layer.mod_values[size_t(step)], v);
            readoutNameText->setText("Mod Amount " + juce::String(step + 1));
            readoutValueText->setText(juce::String::formatted("%.1f%%", double(v) * 100.0));
        }
        else
        {
            // With mod_dst at 0 the value is snapped to whole semitones. For example, 0.26 × 60 =
            // 15.6 rounds to 16, and 16 / 60 is stored.
            const int n = roundHalfEven(double(v) * 60.0);
            layer.mod_values[step] = float(n) / 60.0f;
            readoutNameText->setText("Mod Amount " + juce::String(step + 1));
            readoutValueText->setText(juce::String::formatted("%.0f Semitones", double(n)));
        }
    }
}

void CHalvexaEditor::volatileTextVisibilityChanged(HalvexaVolatileTextComponent* text, bool visible)
{
    // Only the name readout matters. While it is visible, the program and bank selector texts are
    // hidden, and they show again once it hides. Controls that were not created are skipped.
    if (text != readoutNameText)
        return;
    for (auto* selector : { programLabelText, programPrevText, programNextText, programNameText, bankLabelText,
                            bankPrevText, bankNextText, bankNameText })
        if (selector != nullptr)
            selector->setVisible(!visible);
}

// ---- Helpers ----

float CHalvexaEditor::displayPair(bool morphed, const float* pair)
{
    // Unmorphed, the base value is shown. Morphed, base plus offset is clamped to 0 to 1, so 0.8 +
    // 0.3 gives 1.0.
    if (!morphed)
        return pair[0];
    return juce::jlimit(0.0f, 1.0f, pair[0] + pair[1]);
}

int CHalvexaEditor::clickFiveStateLed(int delta, int code)
{
    // Worked values: code 1 with delta 1 gives 3, code 4 with delta 1 stays 4, and code 3 with
    // delta -1 gives 1. No other result is clamped.
    switch (delta)
    {
        case 2: return code + 1;
        case 1: return code == 4 ? code : code + 2;
        case 0: return code;
        case -1: return code - 2;
        case -2: return code - 1;
        default: return code;
    }
}

int CHalvexaEditor::clickFiveStateLedOrNone(int delta, int code)
{
    // A delta of 0 gives 5; every other delta gives the same result as clickFiveStateLed.
    return delta == 0 ? 5 : clickFiveStateLed(delta, code);
}

// ---- Key commands ----

void CHalvexaEditor::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    commands.addArray({ nextProgramKey, previousProgramKey, nextProgramPadKey, previousProgramPadKey });
}

void CHalvexaEditor::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    // The default keypresses added here are what resetToDefaultMappings installs in the
    // constructor.
    switch (commandID)
    {
        case nextProgramKey:
            result.setInfo("Move up", "Move the button + ", "Button", 0);
            result.addDefaultKeypress('+', juce::ModifierKeys::noModifiers);
            // Where '+' shares a key with another character it comes with Shift.
            result.addDefaultKeypress('+', juce::ModifierKeys::shiftModifier);
            break;
        case previousProgramKey:
            result.setInfo("Move right", "Move the button - ", "Button", 0);
            result.addDefaultKeypress('-', juce::ModifierKeys::noModifiers);
            break;
        case nextProgramPadKey:
            result.setInfo("Move down", "Move the button Pad + ", "Button", 0);
            result.addDefaultKeypress(juce::KeyPress::numberPadAdd, juce::ModifierKeys::noModifiers);
            break;
        case previousProgramPadKey:
            result.setInfo("Move left", "Move the button Pad -", "Button", 0);
            result.addDefaultKeypress(juce::KeyPress::numberPadSubtract, juce::ModifierKeys::noModifiers);
            break;
        default:
            break;
    }
}

bool CHalvexaEditor::perform(const InvocationInfo& info)
{
    int step = 0;
    switch (info.commandID)
    {
        case nextProgramKey:
        case nextProgramPadKey: step = 1; break;
        case previousProgramKey:
        case previousProgramPadKey: step = -1; break;
        default: return false;
    }
    // Program numbers wrap around. From program 0, step -1 gives kNumPrograms - 1, and from the
    // last program, step 1 gives 0.
    const int program = (int(synth.getCurrentProgram()) + step + kNumPrograms) % kNumPrograms;
    // The quick stack's changes are taken off the old program before the switch and applied to the
    // new one after it.
    restoreQuickStackProgram();
    synth.selectProgram(program);
    applyQuickStackToProgram();
    // Focus is taken back so that further keypresses keep reaching the command manager's key
    // listener.
    grabKeyboardFocus();
    return true;
}
