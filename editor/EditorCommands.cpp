// The commands of the main menu, by item id (0: the menu was dismissed).

#include "editor/CHalvexaEditor.h"

void CHalvexaEditor::handleMainMenuResult(int) {}
