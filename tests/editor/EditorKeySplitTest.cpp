// The key-split modes, the custom split edit mode and what the key-split area shows.

#include "editor/RefreshRig.h"
#include "support/MessageLoopWait.h"

#include <gtest/gtest.h>

#include <array>

using refreshtest::RefreshRig;

namespace
{
using Ranges = std::array<int, 8>; // A low, A high, B low, ... D high
constexpr Ranges presetRanges { 12, 59, 12, 59, 60, 119, 60, 119 };
constexpr Ranges editedRanges { 0, 40, 41, 60, 61, 80, 81, 127 };

// Layer k's low and high keys go to slots 2k and 2k+1, in the order the Ranges comment gives.
Ranges rangesOf(RefreshRig& rig)
{
    Ranges r {};
    for (int k = 0; k < 4; ++k)
    {
        r[size_t(2 * k)] = rig.layer(k).Key_Low;
        r[size_t(2 * k + 1)] = rig.layer(k).Key_High;
    }
    return r;
}

// Stored as uint8_t. The values used here all lie in 0..127, so nothing wraps.
void setRanges(RefreshRig& rig, const Ranges& r)
{
    for (int k = 0; k < 4; ++k)
    {
        rig.layer(k).Key_Low = uint8_t(r[size_t(2 * k)]);
        rig.layer(k).Key_High = uint8_t(r[size_t(2 * k + 1)]);
    }
}

// Same order as Ranges, so index i of a display matches slot i of a Ranges.
std::array<HalvexaNoteTextComponent*, 8> noteDisplays(CHalvexaEditor& e)
{
    return { e.keyLowTextA, e.keyHighTextA, e.keyLowTextB, e.keyHighTextB,
             e.keyLowTextC, e.keyHighTextC, e.keyLowTextD, e.keyHighTextD };
}

// What the area shows, in one line: the images (d dual, c custom, n custom notes, x close), then
// "notes" or "buttons" for what stands in the layer row, and "disabled" when the notes are.
std::string areaOf(CHalvexaEditor& e)
{
    // "nx notes", for example, means the custom-notes and close images are visible, all eight
    // notes are shown and no layer button is. With no image visible the text starts with a space,
    // as in " buttons".
    std::string s;
    s += e.keySplitDualImage->isVisible() ? "d" : "";
    s += e.keySplitCustomImage->isVisible() ? "c" : "";
    s += e.keySplitCustomNotesImage->isVisible() ? "n" : "";
    s += e.keySplitCloseImage->isVisible() ? "x" : "";
    const auto notes = noteDisplays(e);
    bool allNotes = true, noNotes = true, allEnabled = true;
    for (auto* n : notes)
    {
        allNotes = allNotes && n->isVisible();
        noNotes = noNotes && !n->isVisible();
        // Every note display counts, hidden ones too, so " disabled" can follow " buttons".
        allEnabled = allEnabled && n->isEnabled();
    }
    bool allButtons = true, noButtons = true;
    for (auto* b : { e.layerButtonA, e.layerButtonB, e.layerButtonC, e.layerButtonD })
    {
        allButtons = allButtons && b->isVisible();
        noButtons = noButtons && !b->isVisible();
    }
    if (allNotes && noButtons)
        s += " notes";
    else if (noNotes && allButtons)
        s += " buttons";
    else
        s += " mixed";
    if (!allEnabled)
        s += " disabled";
    return s;
}
} // namespace

TEST(EditorKeySplit, ModesAndTheEditModeTable)
{
    struct Case
    {
        const char* what;
        int splitBefore;
        bool editBefore;
        std::function<void(CHalvexaEditor&)> act;
        int splitAfter;
        bool editAfter;
        bool presetWritten;
        const char* area;
    };
    // Each row gives the split mode and edit state before, one action, the mode and edit state
    // after, and whether the preset ranges replaced the edited ones. It also gives the expected
    // area text.
    const Case cases[] = {
        { "Off to Custom writes the preset ranges", 0, false, [](CHalvexaEditor& e) { e.setKeySplitMode(3); }, 3, false, true, "c buttons" },
        { "Custom again keeps the edited ranges", 3, false, [](CHalvexaEditor& e) { e.setKeySplitMode(3); }, 3, false, false, "c buttons" },
        { "Custom while editing keeps edit mode", 3, true, [](CHalvexaEditor& e) { e.setKeySplitMode(3); }, 3, true, false, "nx notes" },
        { "AB/CD always rewrites and leaves edit mode", 1, true, [](CHalvexaEditor& e) { e.setKeySplitMode(1); }, 1, false, true, "d buttons disabled" },
        { "Off leaves edit mode, ranges stay", 3, true, [](CHalvexaEditor& e) { e.setKeySplitMode(0); }, 0, false, false, " buttons" },
        { "Mode 2 is stored and shows no split", 0, false, [](CHalvexaEditor& e) { e.setKeySplitMode(2); }, 2, false, false, " buttons" },
        { "Edit on an Off program makes it Custom", 0, false, [](CHalvexaEditor& e) { e.setCustomSplitEdit(true); }, 3, true, true, "nx notes" },
        { "Edit off keeps Custom", 3, true, [](CHalvexaEditor& e) { e.setCustomSplitEdit(false); }, 3, false, false, "c buttons" },
        { "Edit on in AB/CD: notes shown but disabled", 1, false, [](CHalvexaEditor& e) { e.setCustomSplitEdit(true); }, 1, true, false, "dx notes disabled" },
        { "Edit on with mode 2", 2, false, [](CHalvexaEditor& e) { e.setCustomSplitEdit(true); }, 2, true, false, "x notes" },
    };
    RefreshRig rig;
    auto& e = *rig.editor;
    for (const auto& c : cases)
    {
        rig.layer(0).Key_Split = uint8_t(c.splitBefore);
        setRanges(rig, editedRanges);
        // Reach the edit state without touching the program the case starts from.
        e.setCustomSplitEdit(c.editBefore);
        rig.layer(0).Key_Split = uint8_t(c.splitBefore);
        setRanges(rig, editedRanges);

        c.act(e);
        EXPECT_EQ(e.getKeySplitMode(), c.splitAfter) << c.what;
        EXPECT_EQ(e.isCustomSplitEdit(), c.editAfter) << c.what;
        EXPECT_EQ(rangesOf(rig), c.presetWritten ? presetRanges : editedRanges) << c.what;
        EXPECT_EQ(areaOf(e), c.area) << c.what;
    }
}

TEST(EditorKeySplit, NoteDisplaysShowTheRangesDownToC0)
{
    RefreshRig rig;
    auto& e = *rig.editor;
    rig.layer(0).Key_Split = 3;
    // Layer A starts at 0, which is C0, so the lowest note is shown as a note and not as empty.
    setRanges(rig, { 0, 61, 12, 59, 60, 119, 120, 127 });
    e.setCustomSplitEdit(true);
    const auto notes = noteDisplays(e);
    const char* const shown[] = { "C0", "C5", "C1", "B4", "C5", "B9", "C1", "G1" };
    const int values[] = { 0, 61, 12, 59, 60, 119, 120, 127 };
    for (size_t i = 0; i < notes.size(); ++i)
    {
        EXPECT_EQ(notes[i]->getNote(), values[i]) << i;
        EXPECT_EQ(notes[i]->getDisplayText(), shown[i]) << i;
        EXPECT_TRUE(notes[i]->isVisible()) << i;
    }

    // The note menu through the editor: dismissed it answers −1, so C0 (0) stays a note that can
    // be chosen.
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "the menu needs a display (the test command starts one)";
    // Starting at -2 separates a dismissal's -1 from no answer at all.
    int answer = -2;
    e.keyHighTextA->chooseNote([&](int note) { answer = note; });
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE(runMessagesUntil([&] { return answer != -2; })) << "no answer";
    EXPECT_EQ(answer, -1);
    // A dismissed menu leaves the display's note at 61.
    EXPECT_EQ(e.keyHighTextA->getNote(), 61);
}

TEST(EditorKeySplit, NewEditorStartsOutsideEditModeWhateverTheProgramHolds)
{
    RefreshRig rig;
    // Entering edit mode makes the program Custom. The old editor is destroyed before the new one
    // is built on the same synth.
    rig.editor->setCustomSplitEdit(true);
    ASSERT_EQ(rig.editor->getKeySplitMode(), 3);
    rig.editor.reset();
    rig.editor = std::make_unique<CHalvexaEditor>(*rig.synth);
    // Edit mode lives in the editor: the new one starts outside it and shows "c buttons", while
    // the program keeps mode 3.
    EXPECT_FALSE(rig.editor->isCustomSplitEdit());
    EXPECT_EQ(rig.editor->getKeySplitMode(), 3);
    EXPECT_EQ(areaOf(*rig.editor), "c buttons");
}
