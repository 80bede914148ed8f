// The MIDI controller help against the editor: every panel-button entry of the slides names the
// button that its code presses.

#include "EditorRig.h"

#include "controls/TutorialSlides.h"
#include "controls/ControllerHelp.h"

#include <gtest/gtest.h>

TEST(ControllerHelpButtons, EveryEntryNamesTheButtonItsCodePresses)
{
    editortest::Rig rig(0, 1.0f, {});
    for (int code = 0; code < 64; ++code)
    {
        const auto* help = controller_help::buttonFor(code);
        auto* pressed = rig.editor->buttonForMidiCode(code);
        if (help == nullptr)
        {
            EXPECT_EQ(pressed, nullptr) << "code " << code << " presses a button the help does not name";
            continue;
        }
        EXPECT_EQ(pressed, rig.editor->findChildWithID(help->control))
            << "code " << code << ": the help says " << help->control;
    }
    // Every button of the map has its entry.
    for (const auto& entry : kMidiButtonNames)
        EXPECT_NE(controller_help::buttonFor(entry.id), nullptr) << entry.name;
}
