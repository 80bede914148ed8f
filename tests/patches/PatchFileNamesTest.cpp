// Export names and the file names programs get in "Presets/Programs".

#include "patches/PatchFileNames.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

TEST(PatchFileNames, ExportsGetTheirExtensionAndAskAgainForAnExistingResult)
{
    // The test home gives a folder of its own, where "taken.fxp" can exist without touching real
    // files.
    ScopedTestHome home;
    const auto folder = home.home();
    folder.getChildFile("taken.fxp").replaceWithText("x");
    struct Case { const char* chosen; bool program; const char* written; bool askAgain; };
    // The extension is added only when the chosen name does not already end in it, compared
    // case-sensitively. A confirmation is asked for again only when adding the extension lands on
    // an existing file, since the dialog asked only about the name as chosen.
    const Case cases[] = {
        { "song.fxp", true, "song.fxp", false },
        { "song.FXP", true, "song.FXP.fxp", false },   // compared case-sensitively
        { "song", true, "song.fxp", false },
        { "song.fxp", false, "song.fxp.fxb", false },
        { "bank.fxb", false, "bank.fxb", false },
        { "taken", true, "taken.fxp", true },           // the dialog only asked about "taken"
        { "taken.fxp", true, "taken.fxp", false },      // the dialog asked about this very name
    };
    for (const auto& c : cases)
    {
        const auto target = resolveExportTarget(folder.getChildFile(c.chosen), c.program);
        EXPECT_EQ(target.file, folder.getChildFile(c.written)) << c.chosen;
        EXPECT_EQ(target.mustConfirmOverwrite, c.askAgain) << c.chosen;
    }
}

TEST(PatchFileNames, ProgramNamesStayInsideTheirFolder)
{
    const juce::File folder("/tmp/presets/Programs");
    struct Case { juce::String name; const char* file; };
    // Path separators, reserved characters, control characters and leading spaces and dots are
    // removed. A name left empty or reduced to ".." becomes "Program", and UTF-8 letters stay as
    // they are.
    const Case cases[] = {
        { "Warm Pad", "Warm Pad.fxp" },
        { "../../etc/passwd", "etcpasswd.fxp" },
        { "..", "Program.fxp" },
        { "", "Program.fxp" },
        { "a/b\\c:d*e?f\"g<h>i|j", "abcdefghij.fxp" },
        { juce::String("tab\there\nnew"), "tabherenew.fxp" },
        { " .hidden", "hidden.fxp" },
        { juce::String::fromUTF8("Gl\xC3\xBC" "ck"), "Gl\xC3\xBC" "ck.fxp" },
    };
    for (const auto& c : cases)
    {
        const auto file = presetFileForProgramName(folder, c.name);
        // Whatever the name, the file's parent must be the folder itself.
        EXPECT_EQ(file.getParentDirectory(), folder) << c.name;
        EXPECT_EQ(file.getFileName(), juce::String::fromUTF8(c.file)) << c.name;
    }
}
