#pragma once
// The commands of the main menu family (editor/MainMenuModel.h). Almost every command edits the
// current program or the settings through the processor; the few that belong to the editor window
// (its modes, panel buttons, skin images, scale, tutorial, update check) go through
// MainMenuEditor, which the editor implements. Message thread only.
//
//   const auto ending = handleMainMenuResult(id, model, processor, editor);
//
// Each command ends in one of three ways: nothing further, the processor's change message (the
// editor refreshes its controls), or the current program's waves reloaded and then the change
// message. handleMainMenuResult performs that ending and returns which it was.

#include "core/bank/ProgramBank.h"
#include "editor/MainMenuModel.h"

#include <functional>

class CHalvexa;

class MainMenuEditor
{
public:
    virtual ~MainMenuEditor() = default;

    // Panel buttons some commands press, so that menu and panel share one implementation.
    enum class PanelButton
    {
        gateCopy,
        gatePaste,
        velocityToMorph,
        lfo1Sync,
        lfo2Sync,
        panSync,
        delaySync
    };
    // Presses the button as a click would (delivered later on the message thread).
    virtual void clickPanelButton(PanelButton button) = 0;
    virtual void toggleQuickStackEditMode() = 0;
    virtual void toggleAfterTouchEditMode() = 0;
    // Randomises the gate and/or modulation step editors with pattern kind 0..2; the steps reach
    // the program through the editors' listeners, as if painted.
    virtual void randomizeStepPatterns(bool gate, bool mod, int pattern) = 0;
    // After Key_Split changed: leaves custom split editing when asked, then shows the split.
    virtual void keySplitChanged(bool endCustomSplitEdit) = 0;
    virtual void refreshUnisonSwitches() = 0;
    virtual void refreshOscEnable() = 0;
    virtual void refreshPadButton() = 0;
    // The processor's skin path changed (empty: the built-in images): look-and-feel and images.
    virtual void skinChanged(const juce::String& skinPath) = 0;
    // Shows the window at this scale (1.0, 1.5 or 2.0); resizes only when scale or resolution differ.
    virtual void selectScale(float scale) = 0;
    virtual void startTutorial(const juce::String& folder) = 0;
    virtual void checkForUpdates() = 0;
};

enum class MenuEnding
{
    done,     // nothing further (also for 0 and unknown ids)
    notify,   // the processor's change message
    reload    // the current program's waves reloaded, then the change message
};

// Carries out the item chosen from a menu built as model (whose file lists the generated ids index).
MenuEnding handleMainMenuResult(int id, const MainMenuModel& model, CHalvexa& processor, MainMenuEditor& editor);

// The selectors' answers (result r > 0 of buildBankSelector / buildProgramSelector); 0 does nothing.
// quickStackRestore and quickStackApply bracket the change (the editor's Quick Stack steps).
void handleBankSelectorResult(int r, CHalvexa& processor, const std::function<void()>& quickStackRestore,
                              const std::function<void()>& quickStackApply);
void handleProgramSelectorResult(int r, CHalvexa& processor, const std::function<void()>& quickStackRestore,
                                 const std::function<void()>& quickStackApply);

// Whole-layer copy that keeps the target's Key_Split, Key_Low and Key_High.
void copyLayerKeepKeyRange(CLayer& target, const CLayer& source);

// Writes "Config/Skin.xml" with the skin path (empty for the built-in images) at once.
void storeSkinSetting(const juce::String& skinPath);
