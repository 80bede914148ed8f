// What a drop of files imports and where, as a table: dropped paths and the current program in,
// the drag test's answer and the import steps out. No window, processor or dialog is involved.

#include "editor/FileDropPlan.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using filedrop::DropStep;
using filedrop::extensionOf;

namespace
{
// The files that exist as files; "/d/Folder.fxp" and "/d/Waves.hwb" are folders, so not here.
const std::set<juce::String> existingFiles {
    "/d/Pads.fxp", "/d/PAD.FXP", "/d/A.fxp",  "/d/B.fxp",     "/d/C.fxp",         "/d/Lead.hwb", "/d/Bank.fxb",
    "/d/Font.sf2", "/d/W.wav",   "/d/V.wav",  "/d/Dump.syx",  "/d/Lead.NGF",      "/d/Song.mid", "/x/My.Banks/Pad",
    "/d/Notes.txt", "C:\\My.Banks\\Pad",
};

// Checks the file-drop planner as a table, with no window or dialog involved. Each case gives
// dropped paths and the current program, then compares isInterested's answer and planDrop's steps
// against the expected ones; describe renders each step as one string. exists answers from
// existingFiles alone, so a folder and a missing file both count as absent paths. A second test
// feeds planDrop 500 seeded random lists and checks only the program numbers it hands out.
bool exists(const juce::String& path)
{
    // std::set::count gives 0 or 1, and the match is exact, case included, so "/d/PAD.FXP" and
    // "/d/Pads.fxp" are separate entries.
    return existingFiles.count(path) > 0;
}

// One line per step, for readable comparisons.
std::vector<std::string> describe(const std::vector<DropStep>& steps)
{
    std::vector<std::string> lines;
    for (const auto& step : steps)
    {
        juce::String line;
        // The label names the step kind; each path is then appended after a space, e.g. one
        // program step becomes "program /d/Pads.fxp @10".
        switch (step.kind)
        {
            case DropStep::Kind::importSysEx: line = "sysex"; break;
            case DropStep::Kind::loadProgram: line = "program"; break;
            case DropStep::Kind::installBank: line = "bank"; break;
            case DropStep::Kind::installWaves: line = "waves"; break;
            case DropStep::Kind::reloadWaves: line = "reload waves"; break;
        }
        for (const auto& path : step.paths)
            line << " " << path;
        // Only a non-negative program gets the "@" suffix, so the expected tables rely on bank,
        // wave and reload steps carrying a negative program.
        if (step.program >= 0)
            line << " @" << step.program;
        lines.push_back(line.toStdString());
    }
    return lines;
}

using Lines = std::vector<std::string>;
} // namespace

TEST(FileDropPlan, ExtensionIsTheLowerCasedPartFromTheLastDotOfTheFileName)
{
    // The extension comes only from the last dot of the file name. A dot in a folder name never
    // counts, whether the separator is "/" or "\\", and "/x/My.Banks\\Pad" shows a backslash ends
    // a folder even in a forward-slash path. A trailing dot gives ".", and the empty path gives
    // "".
    const std::pair<const char*, const char*> cases[] = {
        { "/d/PAD.FXP", ".fxp" },       { "/d/a.b.Syx", ".syx" },      { "/x/My.Banks/Pad", "" },
        { "C:\\My.Banks\\Pad", "" },    { "C:\\Banks\\Lead.HWB", ".hwb" }, { "/x/My.Banks\\Pad", "" },
        { "/d/Pad", "" },               { "/d/Pad.", "." },            { "", "" },
        { "Song.MID", ".mid" },
    };
    for (const auto& [path, extension] : cases)
        EXPECT_EQ(extensionOf(path), extension) << path;
}

TEST(FileDropPlan, DroppedFileSetsGiveTheirImports)
{
    struct Case
    {
        const char* what;
        juce::StringArray paths;
        int current;
        bool interested;
        Lines steps;
    };
    // Rules the table pins down. A single file is checked for existence, so a folder or a missing
    // file gives neither interest nor steps, while several files are not checked ("/d/Gone.fxp"
    // still plans). ".hwb" installs the same-named ".fxb" bank, and ".sf2" is accepted with no
    // steps. Among several files only program and SysEx files take numbers. One "reload waves"
    // closes the plan when it has program steps but no SysEx step.
    const Case cases[] = {
        // One file.
        { "a folder named like a program", { "/d/Folder.fxp" }, 10, false, {} },
        { "a missing program file", { "/d/Gone.fxp" }, 10, false, {} },
        { "one program file", { "/d/Pads.fxp" }, 10, true, { "program /d/Pads.fxp @10", "reload waves" } },
        { "upper-case extension", { "/d/PAD.FXP" }, 3, true, { "program /d/PAD.FXP @3", "reload waves" } },
        { "SysEx into the current program; the import reloads the waves itself",
          { "/d/Dump.syx" }, 5, true, { "sysex /d/Dump.syx @5" } },
        { "Nord Lead file", { "/d/Lead.NGF" }, 0, true, { "sysex /d/Lead.NGF @0" } },
        { "MIDI file", { "/d/Song.mid" }, 127, true, { "sysex /d/Song.mid @127" } },
        { "a bank", { "/d/Bank.fxb" }, 10, true, { "bank /d/Bank.fxb" } },
        { "a wave bank installs its bank", { "/d/Lead.hwb" }, 10, true, { "bank /d/Lead.fxb" } },
        { "a wave-bank folder", { "/d/Waves.hwb" }, 10, false, {} },
        { "one WAV file", { "/d/W.wav" }, 10, true, { "waves /d/W.wav" } },
        { "a SoundFont is accepted and imports nothing", { "/d/Font.sf2" }, 10, true, {} },
        { "another kind of file", { "/d/Notes.txt" }, 10, false, {} },
        { "a dot only in a folder name", { "/x/My.Banks/Pad" }, 10, false, {} },
        { "a dot only in a folder name, backslashes", { "C:\\My.Banks\\Pad" }, 10, false, {} },
        { "nothing", {}, 10, false, {} },

        // Several files: programs from the current one on; other files skipped without a number.
        { "three programs and a WAV", { "/d/A.fxp", "/d/W.wav", "/d/B.fxp", "/d/C.fxp" }, 10, true,
          { "program /d/A.fxp @10", "program /d/B.fxp @11", "program /d/C.fxp @12", "reload waves" } },
        { "two WAV files", { "/d/W.wav", "/d/V.wav" }, 10, false, {} },
        { "a bank and a wave bank", { "/d/Bank.fxb", "/d/Lead.hwb" }, 10, false, {} },
        { "SysEx and programs mixed", { "/d/Dump.syx", "/d/Font.sf2", "/d/A.fxp", "/d/Song.mid" }, 20, true,
          { "sysex /d/Dump.syx @20", "program /d/A.fxp @21", "sysex /d/Song.mid @22" } },
        { "a program into the current one, then SysEx that reloads the waves anyway",
          { "/d/A.fxp", "/d/Dump.syx" }, 7, true, { "program /d/A.fxp @7", "sysex /d/Dump.syx @8" } },
        { "SysEx into the current program, then a program that leaves it alone",
          { "/d/Dump.syx", "/d/A.fxp" }, 7, true, { "sysex /d/Dump.syx @7", "program /d/A.fxp @8" } },
        { "no existence test for several files", { "/d/Gone.fxp", "/d/Bank.fxb" }, 2, true,
          { "program /d/Gone.fxp @2", "reload waves" } },
        { "upper-case extensions among several", { "/d/PAD.FXP", "/d/Lead.NGF" }, 0, true,
          { "program /d/PAD.FXP @0", "sysex /d/Lead.NGF @1" } },

        // The counter stops after the last program: nothing wraps onto program 0.
        { "past the last program", { "/d/A.fxp", "/d/B.fxp", "/d/C.fxp" }, 126, true,
          { "program /d/A.fxp @126", "program /d/B.fxp @127", "reload waves" } },
        { "SysEx at the last program", { "/d/Dump.syx", "/d/A.fxp", "/d/Song.mid" }, 127, true,
          { "sysex /d/Dump.syx @127" } },
        { "skipped files after the stop", { "/d/W.wav", "/d/A.fxp", "/d/B.fxp", "/d/V.wav" }, 127, true,
          { "program /d/A.fxp @127", "reload waves" } },
    };
    // SCOPED_TRACE tags every failure with the case text, and both calls get the same exists, so
    // interest and plan are judged on one file set.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(filedrop::isInterested(c.paths, exists), c.interested);
        EXPECT_EQ(describe(filedrop::planDrop(c.paths, c.current, exists)), c.steps);
    }
}

TEST(FileDropPlan, SeveralFilesFillProgramsUpToTheLastAndNoneTwice)
{
    // Random lists from any current program: the program files and SysEx files, in order, take the
    // programs from the current one up to 127, each once; the rest of the list is left out.
    const juce::StringArray kinds { "/d/A.fxp", "/d/Dump.syx", "/d/W.wav", "/d/Bank.fxb" };
    // A fixed seed makes the 500 lists the same on every run, so a failure can be reproduced.
    juce::Random random(23);
    for (int round = 0; round < 500; ++round)
    {
        juce::StringArray paths;
        // count runs from 2 to 201, so every list takes the several-file path, where existence is
        // not tested and ".wav" and ".fxb" entries are skipped.
        const int count = 2 + random.nextInt(200);
        int programFiles = 0;
        for (int i = 0; i < count; ++i)
        {
            paths.add(kinds[random.nextInt(kinds.size())]);
            // Only ".fxp" and ".syx" entries are counted, since they are the only kinds in this
            // list that consume a program number.
            programFiles += paths[i].endsWith(".fxp") || paths[i].endsWith(".syx") ? 1 : 0;
        }
        // current ranges over 0 to 127, the full program range the expected sequence is capped at.
        const int current = random.nextInt(128);
        std::vector<int> written;
        // Reload steps carry no program, so they are left out; every other step here is a program
        // or SysEx step, because bank and wave files among several are skipped.
        for (const auto& step : filedrop::planDrop(paths, current, exists))
            if (step.kind != DropStep::Kind::reloadWaves)
                written.push_back(step.program);

        std::vector<int> expected;
        // expected holds min(programFiles, 128 - current) consecutive numbers. For example,
        // current 125 with 5 program files gives 125, 126, 127, and nothing wraps to 0.
        for (int p = current; p <= 127 && int(expected.size()) < programFiles; ++p)
            expected.push_back(p);
        EXPECT_EQ(written, expected) << "current " << current << ", " << programFiles << " program files";
    }
}
