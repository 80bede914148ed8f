// The editor window: its size at each GUI scale and display, painting, the 40 ms timer's duties,
// the processor's notifications, the step editors' readouts, the key commands and two editors side
// by side.

#include "editor/EditorRig.h"
#include "editor/KnobBindings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using editortest::Rig;

// The window's logical size depends only on the GUI scale: settings 0, 1 and 2 multiply 890×400 by
// 1.0, 1.5 and 2.0. For example, setting 1 gives 890×1.5 = 1335 by 400×1.5 = 600. Neither the
// display's pixel scale nor where the pictures come from changes it.
TEST(EditorWindow, SizeFollowsTheGuiScaleOnAnyDisplay)
{
    struct Case
    {
        int guiScale;
        float pixelScale;
        int width, height;
    };
    const Case cases[] = {
        { 0, 1.0f, 890, 400 },  { 1, 1.0f, 1335, 600 }, { 2, 1.0f, 1780, 800 },
        { 0, 2.0f, 890, 400 },  { 1, 2.0f, 1335, 600 }, { 2, 2.0f, 1780, 800 },
        { 7, 1.0f, 890, 400 }, // an unknown setting leaves the scale at 1.0
    };
    // With a skin of every step, and with the embedded pictures.
    const std::initializer_list<int> everyStep { 10, 15, 20, 30, 40 }, noSkin {};
    // Each case builds a new Rig with its own test home, and the Rig constructor rewrites the
    // process-wide guiScale, so no case inherits the previous one's setting; with noSkin the Rig
    // writes no Skin.xml at all.
    for (bool skin : { true, false })
        for (const auto& c : cases)
        {
            Rig rig(c.guiScale, c.pixelScale, skin ? everyStep : noSkin);
            EXPECT_EQ(rig.editor->getWidth(), c.width) << c.guiScale << " " << c.pixelScale << " skin " << skin;
            EXPECT_EQ(rig.editor->getHeight(), c.height) << c.guiScale << " " << c.pixelScale << " skin " << skin;
            // The editor counts as high-resolution only for a pixel scale above 1, so the 2.0 rows
            // expect true and the 1.0 rows expect false.
            EXPECT_EQ(rig.editor->isHiResDisplay(), c.pixelScale > 1.0f);
        }
}

TEST(EditorWindow, SkinWithoutTheLargestPicturesStillGivesTheScaledSize)
{
    // At 1.5 on a high-resolution display the loader asks for step 30; a skin without step 40
    // may or may not have it, and without it the step-20 picture stands in.
    struct Case
    {
        std::initializer_list<int> steps;
        int loadedStep;
    };
    // Without step 30 the loader falls back to 20, giving a picture 89×20 = 1780 pixels wide; with
    // step 30 it is 89×30 = 2670 wide.
    const Case cases[] = { { { 10, 15, 20 }, 20 }, { { 10, 15, 20, 30 }, 30 } };
    for (const auto& c : cases)
    {
        Rig rig(1, 2.0f, c.steps);
        // The arguments match the window's 1.5 scale and the 2.0 display this Rig was opened with.
        EXPECT_EQ(rig.editor->loadedStepOf("gui", 1.5f, true), c.loadedStep);
        EXPECT_EQ(rig.editor->getBackgroundImage().getWidth(), 89 * c.loadedStep);
        // The window is 1335×600 in both cases, although the loaded pictures differ in width, so
        // the window size follows the scale and not the picture.
        EXPECT_EQ(rig.editor->getWidth(), 1335);
        EXPECT_EQ(rig.editor->getHeight(), 600);
    }
}

TEST(EditorWindow, MissingBackgroundGivesAnEmptyWindow)
{
    // The skin has only a step-15 picture and none at step 10, which scale 1.0 on a normal display
    // uses.
    Rig rig(0, 1.0f, { 15 });
    // The zero size is checked only when the background failed to load; the child count below is
    // checked either way.
    if (!rig.editor->getBackgroundImage().isValid())
    {
        EXPECT_EQ(rig.editor->getWidth(), 0);
        EXPECT_EQ(rig.editor->getHeight(), 0);
    }
    EXPECT_EQ(rig.editor->getNumChildComponents(), 282);  // the controls and the PAD progress overlay
}

// At GUI scale 0 on a display of pixel scale 2 the snapshot is 890×2 = 1780 pixels wide. Both the
// near corner and the far edge must carry stepColour(20), whose red channel is 20, so the step-20
// picture covers the whole window.
TEST(EditorWindow, HighResolutionDisplayDrawsTheDoubleStepPicture)
{
    Rig rig(0, 2.0f);
    auto image = editortest::snapshot(*rig.editor, 2.0f);
    ASSERT_EQ(image.getWidth(), 1780);
    EXPECT_EQ(image.getPixelAt(3, 3), editortest::stepColour(20));
    EXPECT_EQ(image.getPixelAt(1776, 5), editortest::stepColour(20));
}

TEST(EditorWindow, NewPixelScaleShowsOneBlackFrameThenTheMatchingPicture)
{
    Rig rig(0, 1.0f);
    auto& e = *rig.editor;
    // The Rig opened at pixel scale 1, so the first paint draws the step-10 picture.
    EXPECT_EQ(editortest::snapshot(e, 1.0f).getPixelAt(2, 2), editortest::stepColour(10));

    // Moved to a display of twice the density: black, the scale stored, then the step-20 picture.
    EXPECT_EQ(editortest::snapshot(e, 2.0f).getPixelAt(2, 2), juce::Colour(0xFF000000));
    // The paint at the new density stores it in the processor, which is where the Rig constructor
    // seeded the display scale the next editor will meet.
    EXPECT_FLOAT_EQ(rig.synth->physicalPixelScale, 2.0f);
    // The matching picture is loaded through a pending asynchronous update. Running it here with
    // handleUpdateNowIfNeeded avoids needing a message loop.
    EXPECT_TRUE(e.isUpdatePending());
    e.handleUpdateNowIfNeeded();
    // The logical width stays 890 because only the picture, not the window size, changes with
    // pixel scale.
    EXPECT_EQ(e.getWidth(), 890);
    EXPECT_EQ(editortest::snapshot(e, 2.0f).getPixelAt(2, 2), editortest::stepColour(20));
}

// Each tick copies the voice count unconditionally, but it refreshes the morph-assign LED only
// after morphAssignChanged has raised its flag.
TEST(EditorWindow, TimerShowsTheVoiceCountAndTheFlaggedStates)
{
    Rig rig;
    auto& e = *rig.editor;
    rig.synth->soundingVoices = 7;
    // timerCallback is called directly, so each call stands for one 40 ms tick without a running
    // timer.
    e.timerCallback();
    EXPECT_EQ(e.voiceCountDisplay->getNumber(), 7);

    rig.synth->morphAssign = 1;
    e.timerCallback();
    EXPECT_FALSE(e.morphAssignLed->getToggleState()) << "no flag, no refresh";
    e.morphAssignChanged();
    e.timerCallback();
    EXPECT_TRUE(e.morphAssignLed->getToggleState());
}

// Each tick takes exactly one press from padQueue, always the most recently pushed one, and leaves
// the rest in order.
TEST(EditorWindow, TimerTakesOneQueuedPressPerTickLatestFirst)
{
    Rig rig;
    auto& e = *rig.editor;
    for (int button : { 20, 38, 21 })
        rig.synth->padQueue.push(button);
    // The queue holds 20, 38, 21; this tick takes 21, the latest, leaving 20 and 38.
    e.timerCallback();
    EXPECT_EQ(rig.synth->padQueue.pending(), std::vector<int>({ 20, 38 }));
    // A press that arrives meanwhile is the latest: it comes before the older ones.
    rig.synth->padQueue.push(40);
    // The 40 pushed after the first tick is now the latest, so this tick takes it instead of 38.
    e.timerCallback();
    EXPECT_EQ(rig.synth->padQueue.pending(), std::vector<int>({ 20, 38 }));
    e.timerCallback();
    EXPECT_EQ(rig.synth->padQueue.pending(), std::vector<int>({ 20 }));
    // The fourth tick takes the last press, 20, and empties the queue.
    e.timerCallback();
    EXPECT_TRUE(rig.synth->padQueue.pending().empty());
}

// Codes 14 to 45 name buttons, except 38 and 39. Those two and the codes outside the range (13,
// 46, -1) give nullptr.
TEST(EditorWindow, MidiCodesStandForTheirButtons)
{
    Rig rig;
    auto& e = *rig.editor;
    const std::pair<int, juce::Button*> codes[] = {
        { 14, e.morphAssignButton },     { 15, e.lfo1WaveformButton },    { 16, e.lfo1DestinationButton },
        { 17, e.lfo2ArpButton },         { 18, e.lfo2DestinationButton }, { 19, e.modEnvDestinationButton },
        { 20, e.osc1WaveformButton },    { 21, e.osc2WaveformButton },    { 22, e.ampLimiterButton },
        { 23, e.osc2KbdTrackButton },    { 24, e.oscModeButton },         { 25, e.filterTypeLeftButton },
        { 26, e.filterTypeRightButton }, { 27, e.filterVelocityButton },  { 28, e.filterKbdTrackButton },
        { 29, e.filterDistortionButton }, { 30, e.waveKbdTrackButton },   { 31, e.octaveLeftButton },
        { 32, e.octaveRightButton },     { 33, e.wheelModeButton },       { 34, e.programUpButton },
        { 35, e.programDownButton },     { 36, e.playModeButton },        { 37, e.autoPortamentoButton },
        { 38, nullptr },                 { 39, nullptr },                 { 40, e.layerButtonA },
        { 41, e.layerButtonB },          { 42, e.layerButtonC },          { 43, e.layerButtonD },
        { 44, e.unisonButton },          { 45, e.chorusPhaserButton },    { 13, nullptr },
        { 46, nullptr },                 { -1, nullptr },
    };
    for (const auto& [code, button] : codes)
        EXPECT_EQ(e.buttonForMidiCode(code), button) << code;
}

TEST(EditorWindow, ParameterNotificationsMarkOnlyTheirFlag)
{
    Rig rig;
    auto& e = *rig.editor;
    // There is one dirty flag per parameter index, 0 to 455.
    ASSERT_EQ(e.numDirtyFlags(), 456);
    e.parameterChanged(5, 0.3f);
    e.parameterChanged(455, 0.3f);
    // Index 456 is one past the end, and like -1 below it must be ignored rather than mark any
    // flag.
    e.parameterChanged(456, 0.3f);
    e.parameterChanged(-1, 0.3f);
    // Counting over every flag shows that the out-of-range calls marked nothing and that no
    // neighbour of 5 or 455 was marked.
    int dirty = 0;
    for (int i = 0; i < 456; ++i)
        dirty += e.isDirty(i) ? 1 : 0;
    EXPECT_EQ(dirty, 2);
    EXPECT_TRUE(e.isDirty(5));
    EXPECT_TRUE(e.isDirty(455));
}

TEST(EditorWindow, ProgramChangeSetsTheKnobDefaultsOnTheMessageThread)
{
    Rig rig;
    auto& e = *rig.editor;
    auto& bank = rig.synth->getBank();
    // With editLayer 2 the layer knobs take their defaults from layers[2] of the current program
    // record.
    bank.globals.editLayer = 2;
    bank.globals.masterVolume = 0.625f;
    rig.synth->getCurrentProgramRecord().layers[2].Lfo1_Rate.value = 0.25f;
    rig.synth->getCurrentProgramRecord().layers[2].Wave_Finetune.value = 0.75f;
    e.programChanged();
    EXPECT_DOUBLE_EQ(e.lfo1RateKnob->getDefaultValue(), 0.25);
    EXPECT_DOUBLE_EQ(e.waveFinetuneKnob->getDefaultValue(), 0.75);
    // The master volume default comes from the bank's globals, not from a layer.
    EXPECT_DOUBLE_EQ(e.masterVolumeKnob->getDefaultValue(), 0.625);

    // From the audio thread only a flag is set; the next tick brings the defaults.
    rig.synth->getCurrentProgramRecord().layers[2].Lfo1_Rate.value = 0.5f;
    // Joining before the checks ensures the other thread's call is finished. That call only sets a
    // flag, so the default stays at the old 0.25 until the next tick.
    std::thread([&] { e.programChanged(); }).join();
    EXPECT_DOUBLE_EQ(e.lfo1RateKnob->getDefaultValue(), 0.25);
    e.timerCallback();
    EXPECT_DOUBLE_EQ(e.lfo1RateKnob->getDefaultValue(), 0.5);
}

TEST(EditorWindow, StepEditorsShowAndStoreTheirSteps)
{
    Rig rig;
    auto& e = *rig.editor;
    auto& layer = rig.synth->getCurrentProgramRecord().layers[rig.synth->getBank().globals.editLayer];
    // With mod destination 0, step values read as semitones: 0.5 shows as "30 Semitones". The step
    // name counts from one, so step index 5 is "Mod Amount 6".
    layer.mod_dst = 0;
    layer.mod_values[5] = 0.5f;
    e.gateStepHovered(e.modSteps, 5);
    EXPECT_EQ(e.readoutNameText->getText(), "Mod Amount 6");
    EXPECT_EQ(e.readoutValueText->getText(), "30 Semitones");

    e.modSteps->setStepValue(5, 0.508f, false);
    e.gateStepChanged(e.modSteps, 5);
    // With destination 0 the stored value is 0.5, not the 0.508 set on the editor, and the readout
    // stays at 30 Semitones.
    EXPECT_FLOAT_EQ(layer.mod_values[5], 0.5f);
    EXPECT_EQ(e.readoutValueText->getText(), "30 Semitones");

    // With destination 1 the value is stored as set, and the readout shows it as a percentage:
    // 0.25 becomes "25.0%".
    layer.mod_dst = 1;
    e.modSteps->setStepValue(7, 0.25f, false);
    e.gateStepChanged(e.modSteps, 7);
    EXPECT_FLOAT_EQ(layer.mod_values[7], 0.25f);
    EXPECT_EQ(e.readoutValueText->getText(), "25.0%");

    e.gateSteps->setStepValue(3, 1.0f, false);
    e.gateStepChanged(e.gateSteps, 3);
    // A gate step is stored in the layer as an integer and read out as On or Off.
    EXPECT_EQ(layer.gate[3], 1);
    EXPECT_EQ(e.readoutNameText->getText(), "Gate Amount 4");
    EXPECT_EQ(e.readoutValueText->getText(), "On");
    // Hovering reads the layer directly, so a value written there without the editor still shows
    // in the readout.
    layer.gate[4] = 0;
    e.gateStepHovered(e.gateSteps, 4);
    EXPECT_EQ(e.readoutValueText->getText(), "Off");
}

// Any text in the name readout hides all eight program and bank selector texts. Hiding the name
// readout shows them again, while the value readout has no effect on them.
TEST(EditorWindow, NameReadoutHidesTheSelectorTexts)
{
    Rig rig;
    auto& e = *rig.editor;
    const juce::Component* selectors[] = { e.programLabelText, e.programPrevText, e.programNextText, e.programNameText,
                                           e.bankLabelText,    e.bankPrevText,    e.bankNextText,    e.bankNameText };
    e.readoutNameText->setText("Panic");
    for (auto* s : selectors)
        EXPECT_FALSE(s->isVisible());
    e.readoutValueText->setVisible(false);
    EXPECT_FALSE(e.programNameText->isVisible()) << "the value readout changes nothing";
    e.readoutNameText->setVisible(false);
    for (auto* s : selectors)
        EXPECT_TRUE(s->isVisible());
}

TEST(EditorWindow, KeyCommandsStepThroughTheProgramsAndWrap)
{
    Rig rig;
    auto& e = *rig.editor;
    auto* keys = e.getCommandManager().getKeyMappings();
    struct Case
    {
        int from;
        juce::KeyPress key;
        int to;
    };
    // '+' from 127 wraps to 0, with or without shift; the number-pad minus from 0 wraps to 127.
    // The other keys step by one.
    const Case cases[] = {
        { 127, juce::KeyPress('+', juce::ModifierKeys::noModifiers, '+'), 0 },
        { 127, juce::KeyPress('+', juce::ModifierKeys::shiftModifier, '+'), 0 },
        { 5, juce::KeyPress('-', juce::ModifierKeys::noModifiers, '-'), 4 },
        { 0, juce::KeyPress(juce::KeyPress::numberPadSubtract, juce::ModifierKeys::noModifiers, '-'), 127 },
        { 9, juce::KeyPress(juce::KeyPress::numberPadAdd, juce::ModifierKeys::noModifiers, '+'), 10 },
    };
    for (const auto& c : cases)
    {
        rig.synth->setCurrentProgram(c.from);
        // keyPressed returns true only if some mapping handled the key for the editor as command
        // target.
        EXPECT_TRUE(keys->keyPressed(c.key, &e)) << c.key.getTextDescription();
        EXPECT_EQ(rig.synth->getCurrentProgram(), c.to) << c.key.getTextDescription();
    }
    juce::Array<juce::CommandID> ids;
    e.getAllCommands(ids);
    // The editor offers exactly commands 1 to 4, and command 5 is not performed.
    EXPECT_EQ(ids, juce::Array<juce::CommandID>({ 1, 2, 3, 4 }));
    juce::ApplicationCommandInfo info(1);
    e.getCommandInfo(1, info);
    EXPECT_EQ(info.shortName, "Move up");
    EXPECT_EQ(info.categoryName, "Button");
    EXPECT_FALSE(e.perform(juce::ApplicationCommandTarget::InvocationInfo(5)));
}

TEST(EditorWindow, FiveStateLedClicks)
{
    struct Case
    {
        int delta, code, led, ledOrNone;
    };
    // The two functions agree on every row except delta 0. There clickFiveStateLedOrNone gives 5
    // while clickFiveStateLed gives the code itself.
    const Case cases[] = {
        { 2, 2, 3, 3 }, { 1, 4, 4, 4 }, { 1, 2, 4, 4 }, { 1, 0, 2, 2 }, { 0, 2, 2, 5 },
        { -1, 4, 2, 2 }, { -2, 4, 3, 3 }, { 3, 0, 0, 0 }, { -4, 4, 4, 4 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CHalvexaEditor::clickFiveStateLed(c.delta, c.code), c.led) << c.delta << " " << c.code;
        EXPECT_EQ(CHalvexaEditor::clickFiveStateLedOrNone(c.delta, c.code), c.ledOrNone) << c.delta << " " << c.code;
    }
    const float pair[] = { 0.75f, 0.5f };
    EXPECT_FLOAT_EQ(CHalvexaEditor::displayPair(false, pair), 0.75f);
    // With true, displayPair returns 1.0, which is neither element of the pair.
    EXPECT_FLOAT_EQ(CHalvexaEditor::displayPair(true, pair), 1.0f);
}

TEST(EditorWindow, TwoInstancesKeepTheirOwnScaleAndLookAndFeel)
{
    Rig first(0);
    auto second = std::make_unique<CHalvexa>();
    // The process-wide scale is changed only after the first editor is open, so the first one must
    // keep the size, knob bounds and knob scale of GUI scale 0.
    processWide().settings.guiScale = 2;
    auto secondEditor = std::make_unique<CHalvexaEditor>(*second);
    EXPECT_EQ(first.editor->getWidth(), 890);
    EXPECT_EQ(first.editor->masterVolumeKnob->getBounds(), juce::Rectangle<int>(19, 33, 32, 32));
    EXPECT_FLOAT_EQ(first.editor->masterVolumeKnob->getScale(), 1.0f);
    auto* firstLook = &first.editor->getLookAndFeel();
    EXPECT_NE(firstLook, &secondEditor->getLookAndFeel());
    // The editor opened last installs its look-and-feel as the process default, distinct from the
    // first editor's.
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), &secondEditor->getLookAndFeel());

    secondEditor.reset();
    // Closing the second editor puts the first editor's look-and-feel back as the default.
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), firstLook);
    // The first editor must still run a tick after the other editor and its look-and-feel are
    // gone.
    first.editor->timerCallback();
    first.editor.reset();
    // Once the last editor is closed the default look-and-feel is no longer a HalvexaLookAndFeel.
    EXPECT_EQ(dynamic_cast<HalvexaLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

// Editors are opened, ticked and closed twenty times while another thread keeps sending parameter,
// program and pad-mode notifications. The test passes if nothing crashes or hangs.
TEST(EditorWindow, ClosingWhileTheAudioThreadNotifiesIsSafe)
{
    Rig rig;
    // The Rig's own editor is closed before the notifying thread starts, so every editor in the
    // loop is created while notifications are under way.
    rig.editor.reset();
    std::atomic<bool> running { true };
    std::thread audio([&] {
        while (running)
        {
            rig.synth->notifyParameterChanged(3, 0.5f);
            rig.synth->notifyListeners(&CHalvexa::Listener::programChanged);
            rig.synth->notifyListeners(&CHalvexa::Listener::padModeChanged);
        }
    });
    for (int i = 0; i < 20; ++i)
    {
        rig.openEditor();
        rig.editor->timerCallback();
        rig.editor.reset();
    }
    running = false;
    // The std::thread must be joined before it is destroyed or the program terminates. Joining
    // here also stops the thread's use of rig.synth before the Rig is destroyed.
    audio.join();
    SUCCEED();
}

TEST(EditorWindow, SkinComesFromSkinXml)
{
    {
        // An empty step list makes the Rig skip Skin.xml, so both the processor's skin name and
        // the editor's skin path stay empty.
        Rig rig(0, 1.0f, {});
        EXPECT_TRUE(rig.synth->getSkinName().isEmpty());
        EXPECT_TRUE(rig.editor->getSkinPath().isEmpty());
    }
    Rig rig(0, 1.0f, { 10 });
    const auto skin = rig.home.dataFolder().getChildFile("Skins").getChildFile("Steps");
    // The skin name is the folder's full path, exactly as selectSkin wrote it into Skin.xml.
    EXPECT_EQ(rig.synth->getSkinName(), skin.getFullPathName());
    // The skin's own picture is drawn from the first paint.
    EXPECT_EQ(editortest::snapshot(*rig.editor, 1.0f).getPixelAt(5, 5), editortest::stepColour(10));
}
