// The commands of the main menu, by item id (0: the menu was dismissed). The commands themselves
// live in editor/MainMenuCommands.cpp; what they ask of the window lands here.

#include "editor/CHalvexaEditor.h"
#include "editor/MainMenuCommands.h"
#include "editor/MainMenuModel.h"

class CHalvexaEditor::MenuCommandTarget : public MainMenuEditor
{
public:
    explicit MenuCommandTarget(CHalvexaEditor& owner) : editor(owner) {}

    void clickPanelButton(PanelButton button) override
    {
        if (auto* target = buttonFor(button))
            target->triggerClick();
    }

    void toggleQuickStackEditMode() override { editor.setQuickStackEditMode(!editor.isQuickStackEditMode()); }
    void toggleAfterTouchEditMode() override { editor.setAfterTouchEditMode(!editor.isAfterTouchEditMode()); }

    void randomizeStepPatterns(bool gate, bool mod, int pattern) override
    {
        if (gate && editor.gateSteps != nullptr)
            editor.gateSteps->randomizePattern(pattern);
        if (mod && editor.modSteps != nullptr)
            editor.modSteps->randomizePattern(pattern);
    }

    void keySplitChanged(bool endCustomSplitEdit) override
    {
        if (endCustomSplitEdit)
            editor.setCustomSplitEdit(false);
        editor.refreshKeySplit();
    }

    void refreshUnisonSwitches() override { editor.refreshUnisonSwitches(); }
    void refreshOscEnable() override { editor.refreshOscEnable(); }
    void refreshPadButton() override { editor.refreshPadButton(); }

    void skinChanged(const juce::String& skinPath) override
    {
        editor.lookAndFeel.setSkinName(skinPath);
        editor.reloadSkinImages();
    }

    // setScale resizes (through scaleChanged) only when the scale or the display differs.
    void selectScale(float scale) override { editor.setScale(scale, editor.isHiResDisplay()); }

    void startTutorial(const juce::String& folder) override
    {
        if (editor.tutorial != nullptr)
            editor.tutorial->start(folder);
    }

    void checkForUpdates() override { editor.checkForUpdates(); }

private:
    juce::Button* buttonFor(PanelButton button) const
    {
        switch (button)
        {
            case PanelButton::gateCopy: return editor.gateCopyButton;
            case PanelButton::gatePaste: return editor.gatePasteButton;
            case PanelButton::velocityToMorph: return editor.velocityToMorphLed;
            case PanelButton::lfo1Sync: return editor.lfo1SyncLed;
            case PanelButton::lfo2Sync: return editor.lfo2SyncLed;
            case PanelButton::panSync: return editor.panSyncLed;
            case PanelButton::delaySync: return editor.delaySyncLed;
        }
        return nullptr;
    }

    CHalvexaEditor& editor;
};

void CHalvexaEditor::handleMainMenuResult(int id)
{
    if (id == 0 || mainMenuModel == nullptr)
        return;
    // Held here: a command that rebuilds the menus must not pull the model from under itself.
    const auto model = mainMenuModel;
    MenuCommandTarget target(*this);
    ::handleMainMenuResult(id, *model, synth, target);
}
