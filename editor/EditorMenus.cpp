// Building the main menu and its sub-menus, and the program and bank selectors.

#include "editor/CHalvexaEditor.h"

void CHalvexaEditor::buildMainMenu(int)
{
    for (auto* menu : { &mainMenu, &copyMenu, &pasteMenu, &pasteLayerToMenu, &randomizeMenu, &resetMenu, &unisonMenu,
                        &keySplitMenu, &programsMenu, &swapMenu, &tempoSyncMenu, &fxBypassMenu, &appearanceMenu,
                        &configMenu, &midiMenu, &bendRangeMenu, &bendUpMenu, &bendDownMenu, &filterTypeMenu })
        menu->clear();
}

void CHalvexaEditor::buildEngineMenu() {}
void CHalvexaEditor::buildProgramFilesMenu() {}
void CHalvexaEditor::buildSkinMenu() {}
void CHalvexaEditor::buildMidiMenu() {}
void CHalvexaEditor::refillBankSelector() {}
void CHalvexaEditor::refillProgramSelector() {}
