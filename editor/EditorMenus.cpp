// The main menu family and the two selectors as the window shows them. The menus are built as data
// (editor/MainMenuModel.h); the window keeps that model for reading the answer and copies each menu
// into the member that the background click or a panel control shows.

#include "editor/CHalvexaEditor.h"
#include "editor/MainMenuCommands.h"
#include "editor/MainMenuModel.h"

namespace
{
juce::PopupMenu popupOf(const Menu* menu)
{
    return menu != nullptr ? toPopupMenu(*menu) : juce::PopupMenu();
}

const Menu* subMenuOf(const Menu* menu, const char* text)
{
    return menu != nullptr ? menu->subMenu(text) : nullptr;
}
} // namespace

void CHalvexaEditor::buildMainMenu(int)
{
    MainMenuEditorState state;
    state.guiScale = getScale();
    state.quickStackEditMode = quickStackEditMode;
    state.afterTouchEditMode = afterTouchEditMode;
    mainMenuModel = std::make_shared<const MainMenuModel>(::buildMainMenu(synth, state));

    const auto& model = *mainMenuModel;
    const auto* main = &model.main;
    copyMenu = popupOf(main->subMenu("Copy"));
    pasteMenu = popupOf(main->subMenu("Paste"));
    pasteLayerToMenu = popupOf(subMenuOf(main->subMenu("Paste"), "Layer to"));
    randomizeMenu = popupOf(main->subMenu("Randomize"));
    resetMenu = popupOf(main->subMenu("Reset"));
    unisonMenu = popupOf(main->subMenu("Unison"));
    keySplitMenu = popupOf(main->subMenu("Key Split"));
    swapMenu = popupOf(main->subMenu("Swap"));
    tempoSyncMenu = popupOf(main->subMenu("Tempo Sync"));
    fxBypassMenu = popupOf(main->subMenu("FX Bypass"));
    buildEngineMenu();
    bendUpMenu = popupOf(model.bendRange.subMenu("Up"));
    bendDownMenu = popupOf(model.bendRange.subMenu("Down"));
    bendRangeMenu = toPopupMenu(model.bendRange);
    filterTypeMenu = toPopupMenu(model.filterType);
    buildProgramFilesMenu();
    buildSkinMenu();
    buildMidiMenu();
    mainMenu = toPopupMenu(model.main);
}

// The four generated sub-menus come from the model that buildMainMenu has just made.

void CHalvexaEditor::buildEngineMenu()
{
    configMenu = mainMenuModel != nullptr ? toPopupMenu(mainMenuModel->config) : juce::PopupMenu();
}

void CHalvexaEditor::buildProgramFilesMenu()
{
    programsMenu = popupOf(mainMenuModel != nullptr ? mainMenuModel->main.subMenu("Programs") : nullptr);
    programFiles = mainMenuModel != nullptr ? mainMenuModel->programFiles : juce::StringArray();
}

void CHalvexaEditor::buildSkinMenu()
{
    appearanceMenu = popupOf(mainMenuModel != nullptr ? mainMenuModel->main.subMenu("Appearance") : nullptr);
}

void CHalvexaEditor::buildMidiMenu()
{
    midiMenu = popupOf(mainMenuModel != nullptr ? mainMenuModel->main.subMenu("MIDI") : nullptr);
    midiMapFiles = mainMenuModel != nullptr ? mainMenuModel->midiMapFiles : juce::StringArray();
}

// The selectors answer asynchronously: the editor may be gone by then, and the processor with it.

void CHalvexaEditor::refillBankSelector()
{
    bankListMenu = toPopupMenu(buildBankSelector(synth));
    juce::Component::SafePointer<CHalvexaEditor> safeThis(this);
    showPopupMenu(bankListMenu, [safeThis](int result) {
        if (auto* editor = safeThis.getComponent())
            handleBankSelectorResult(
                result, editor->synth, [editor] { editor->restoreQuickStackProgram(); },
                [editor] { editor->applyQuickStackToProgram(); });
    });
}

void CHalvexaEditor::refillProgramSelector()
{
    programListMenu = toPopupMenu(buildProgramSelector(synth));
    juce::Component::SafePointer<CHalvexaEditor> safeThis(this);
    showPopupMenu(programListMenu, [safeThis](int result) {
        if (auto* editor = safeThis.getComponent())
            handleProgramSelectorResult(
                result, editor->synth, [editor] { editor->restoreQuickStackProgram(); },
                [editor] { editor->applyQuickStackToProgram(); });
    });
}
