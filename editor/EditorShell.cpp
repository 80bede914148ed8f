// The editor's calls into the shell helpers: the update check of the Help menu.

#include "editor/CHalvexaEditor.h"
#include "editor/UpdateCheck.h"

void CHalvexaEditor::checkForUpdates()
{
    if (updateChecker == nullptr)
        updateChecker = std::make_unique<UpdateChecker>(synth.getDialogRunner());
    updateChecker->checkForUpdates();
}
