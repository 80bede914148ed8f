// The bitmap displays: digits, fixed-font text cells, note names and the note menu, the readout
// that hides itself, and the static picture.

#include "WidgetTestKit.h"

#include "controls/HalvexaBigNumbersComponent.h"
#include "controls/HalvexaNoteTextComponent.h"
#include "controls/HalvexaStaticImageComponent.h"
#include "controls/HalvexaStaticTextComponent.h"
#include "controls/HalvexaVolatileTextComponent.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// Each test gets a fresh marker skin holding two strips, and the owner points at it. The numbers
// multiply out to the embedded 1.0× sizes: 10 cells of 16 give 160 by 30, and 95 cells of 6 give
// 570 by 10.
struct DisplayFixture : ::testing::Test
{
    MarkerSkin skin;
    FakeOwner owner;

    DisplayFixture()
    {
        skin.writeStrip("display_numbers", 10, 10, 16, 30);
        skin.writeStrip("fixed_font", 10, 95, 6, 10);
        // This is set before any test builds a component, because the components take their
        // pictures from the owner's skin path.
        owner.skinPath = skin.path();
    }

    // The cell shown in each column of a display of columns cells.
    static std::vector<int> cells(juce::Component& c, int columns)
    {
        // Samples one pixel per column, just left of the column's middle and at half height. For a
        // 48 by 32 display with 3 columns the width is 16, so the samples sit at x 7, 23 and 39
        // and y 16.
        const auto shot = snapshot(c);
        std::vector<int> result;
        const int width = c.getWidth() / columns;
        for (int i = 0; i < columns; ++i)
            result.push_back(markerAt(shot, i * width + width / 2 - 1, c.getHeight() / 2));
        return result;
    }

    // The fixed font starts at the space character. Code minus 32 is therefore the cell index: ' '
    // gives 0 and '~' gives 94.
    static std::vector<int> glyphsOf(const juce::String& text)
    {
        std::vector<int> result;
        for (auto c : text)
            result.push_back(int(c) - 32);
        return result;
    }
};

// Records every visibility change in the order it arrives, so a test can compare the whole
// sequence.
struct VisibilityListener : HalvexaVolatileTextComponent::Listener
{
    std::vector<bool> seen;
    void volatileTextVisibilityChanged(HalvexaVolatileTextComponent*, bool visible) override { seen.push_back(visible); }
};

// The items of a menu, flattened: text, id, ticked, and the sub-menu title they are in.
struct Item
{
    juce::String subMenu, text;
    int id;
    bool ticked;
};

// Only entries inside sub-menus are collected, and top-level items without one are skipped.
// subMenu holds the title of the top-level item that contains the entry.
std::vector<Item> itemsOf(const juce::PopupMenu& menu)
{
    std::vector<Item> items;
    for (juce::PopupMenu::MenuItemIterator outer(menu); outer.next();)
    {
        auto& top = outer.getItem();
        if (top.subMenu == nullptr)
            continue;
        for (juce::PopupMenu::MenuItemIterator inner(*top.subMenu); inner.next();)
        {
            auto& item = inner.getItem();
            items.push_back({ top.text, item.text, item.itemID, item.isTicked });
        }
    }
    return items;
}
} // namespace

TEST_F(DisplayFixture, DigitsAreClampedAndPaddedWithZeros)
{
    HalvexaBigNumbersComponent display(&owner, 3);
    display.setBounds(0, 0, 48, 32);
    struct Case
    {
        int number;
        const char* text;
    };
    // 1234 clamps to the three-digit maximum 999, -5 clamps to 000, and 7 is padded to 007.
    for (auto c : { Case { 7, "007" }, Case { 1234, "999" }, Case { -5, "000" }, Case { 128, "128" } })
    {
        display.setNumber(c.number);
        EXPECT_EQ(display.getDisplayedText(), c.text);
        const juce::String text(c.text);
        // Each column's sampled marker must equal its digit, because the digit strip's cell n
        // holds digit n.
        EXPECT_EQ(cells(display, 3), std::vector<int>({ text[0] - '0', text[1] - '0', text[2] - '0' })) << c.number;
    }
    HalvexaBigNumbersComponent two(&owner, 2);
    two.setNumber(100);
    // With two columns the maximum is 99, so 100 clamps as well.
    EXPECT_EQ(two.getDisplayedText(), "99");
}

TEST_F(DisplayFixture, TextShowsItsFirstCellsAndBlanksTheRest)
{
    HalvexaStaticTextComponent text(&owner, 8);
    text.setBounds(0, 0, 48, 10);
    // Eight cells keep "Hello Wo" and drop the rest of the text.
    text.setText("Hello World");
    EXPECT_EQ(text.getDisplayText(), "Hello Wo");
    EXPECT_EQ(cells(text, 8), glyphsOf("Hello Wo"));
    text.setText("Hi");
    EXPECT_EQ(cells(text, 8), glyphsOf("Hi      "));
    // The tab and the two-byte é are one character each, and each becomes a blank cell. Five
    // characters fill five cells and the last three stay blank.
    text.setText(juce::String::fromUTF8("a\tb\xc3\xa9~"));
    EXPECT_EQ(cells(text, 8), glyphsOf("a b ~   ")) << "characters outside the font are blank cells";

    // Each glyph's last pixel column and each cell's last column stay blank.
    const auto shot = snapshot(text);
    EXPECT_EQ(shot.getPixelAt(5, 5).getAlpha(), 0);
    EXPECT_EQ(markerAt(shot, 4, 5), 'a' - 32);

    // A limit of zero cells does not cut the text.
    HalvexaStaticTextComponent unlimited(&owner, 0);
    unlimited.setText("a long text");
    EXPECT_EQ(unlimited.getDisplayText(), "a long text");
    // Codes below 32 or above 126 fall back to index 0, the blank space cell. '~' (126) is the
    // last cell, 94.
    EXPECT_EQ(HalvexaStaticTextComponent::glyphIndex(127), 0);
    EXPECT_EQ(HalvexaStaticTextComponent::glyphIndex(31), 0);
    EXPECT_EQ(HalvexaStaticTextComponent::glyphIndex('~'), 94);
}

TEST_F(DisplayFixture, NoteNamesShowLetterAndOctave)
{
    HalvexaNoteTextComponent note(&owner);
    // A new note display starts hidden, on MIDI note 69, shown as "A5".
    EXPECT_FALSE(note.isVisible());
    EXPECT_EQ(note.getNote(), 69);
    EXPECT_EQ(note.getText(), "A5");
    struct Case
    {
        int midi;
        const char* name;
    };
    // The octave is the MIDI note divided by 12 with no offset, so 60 is C5. A sharp shows as its
    // plain letter: 61 shows C and 70 shows A.
    for (auto c : { Case { 60, "C5" }, Case { 61, "C5" }, Case { 70, "A5" }, Case { 0, "C0" }, Case { 11, "B0" },
                    Case { 127, "G1" }, Case { 121, "C1" } })
    {
        // Notes 127 and 121 are in octave 10. The display shows only two characters, "G1" and
        // "C1", while noteName keeps the full "G10".
        note.setNote(c.midi);
        EXPECT_EQ(note.getDisplayText(), c.name) << c.midi;
    }
    EXPECT_EQ(HalvexaNoteTextComponent::noteName(127), "G10");
}

TEST_F(DisplayFixture, TheNoteMenuTicksTheNoteAndAnswersWithTheChoice)
{
    HalvexaNoteTextComponent note(&owner);
    note.setNote(64);
    int answer = -2;
    // Menu ids are the MIDI note plus one. Answer 32 therefore picks note 31, which is 2 × 12 + 7,
    // G in octave 2.
    owner.menuAnswer = 7 + 12 * 2 + 1; // G2
    note.chooseNote([&](int chosen) { answer = chosen; });
    ASSERT_EQ(owner.menus.size(), 1u);
    const auto items = itemsOf(owner.menus[0]);
    // The only ticked entry must be note 64 (E5) with id 65, and the entries run from C0 (id 1) to
    // B9.
    ASSERT_EQ(items.size(), 70u);
    int ticks = 0;
    for (auto& item : items)
        if (item.ticked)
        {
            ++ticks;
            EXPECT_EQ(item.subMenu, "E");
            EXPECT_EQ(item.text, "E5");
            EXPECT_EQ(item.id, 65);
        }
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(items[0].subMenu, "C");
    EXPECT_EQ(items[0].text, "C0");
    EXPECT_EQ(items[0].id, 1);
    EXPECT_EQ(items[69].text, "B9");
    EXPECT_EQ(answer, 31);
    EXPECT_EQ(note.getNote(), 31);

    // C0 can be chosen; a dismissed menu answers −1 and changes nothing.
    owner.menuAnswer = 1;
    note.chooseNote([&](int chosen) { answer = chosen; });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(note.getNote(), 0);
    // A dismissed menu is passed on to the callback as -1, and the note stays 0.
    owner.menuAnswer = 0;
    note.chooseNote([&](int chosen) { answer = chosen; });
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(note.getNote(), 0);
}

TEST_F(DisplayFixture, AMenuAnsweredAfterTheDisplayIsGoneCallsNothing)
{
    // This owner keeps the menu callback instead of answering at once, so the test can answer
    // after the component is destroyed.
    struct LateOwner : FakeOwner
    {
        std::function<void(int)> pending;
        void showPopupMenu(juce::PopupMenu, std::function<void(int)> done) override { pending = std::move(done); }
    } late;
    auto note = std::make_unique<HalvexaNoteTextComponent>(&late);
    bool called = false;
    note->chooseNote([&](int) { called = true; });
    // The display is destroyed while its menu is still open.
    note.reset();
    // The late answer runs the callback the display handed over. It must not reach the test's
    // callback.
    late.pending(5);
    EXPECT_FALSE(called);
}

TEST_F(DisplayFixture, TheReadoutShowsForItsPeriodUnlessPinned)
{
    HalvexaVolatileTextComponent readout(&owner);
    VisibilityListener listener;
    readout.addListener(&listener);
    EXPECT_FALSE(readout.isVisible());
    // The readout shows at most 29 characters.
    EXPECT_EQ(readout.getMaxLength(), 29);

    readout.setText("Amp Gain");
    EXPECT_TRUE(readout.isVisible());
    EXPECT_TRUE(readout.isHideTimerRunning());
    EXPECT_EQ(readout.getHideDelay(), 850);
    // Calling timerCallback directly stands for the hide delay running out, without waiting.
    readout.timerCallback();
    EXPECT_FALSE(readout.isVisible());
    EXPECT_FALSE(readout.isHideTimerRunning());
    EXPECT_EQ(listener.seen, std::vector<bool>({ true, false }));

    // The same text again shows it again and restarts the timer.
    readout.setText("Amp Gain");
    EXPECT_TRUE(readout.isVisible());
    EXPECT_TRUE(readout.isHideTimerRunning());

    // Pinning stops the hide timer, and setText while pinned shows the text without starting it.
    readout.setPinned(true);
    EXPECT_FALSE(readout.isHideTimerRunning());
    readout.setText("50.0%");
    EXPECT_TRUE(readout.isVisible());
    EXPECT_FALSE(readout.isHideTimerRunning());
    // Unpinning a visible readout starts the timer again with the full 850 delay.
    readout.setPinned(false);
    EXPECT_TRUE(readout.isHideTimerRunning());
    EXPECT_EQ(readout.getHideDelay(), 850);
    readout.timerCallback();
    EXPECT_FALSE(readout.isVisible());

    // Pinning or unpinning a hidden readout does not show it.
    readout.setPinned(true);
    readout.setPinned(false);
    EXPECT_FALSE(readout.isVisible());
    EXPECT_FALSE(readout.isHideTimerRunning());
}

TEST_F(DisplayFixture, AReadoutGoingAwayTellsNoListener)
{
    VisibilityListener listener;
    {
        HalvexaVolatileTextComponent readout(&owner);
        readout.addListener(&listener);
        readout.setText("Amp Gain");
    }
    // Only the show is reported. Destroying a visible readout does not tell the listener it became
    // hidden.
    EXPECT_EQ(listener.seen, std::vector<bool>({ true }));
}

TEST_F(DisplayFixture, AStaticImageFillsItsBoundsAndLetsClicksThrough)
{
    skin.writeSolid("gui_gate", 10, 30, 6, markerColour(3), false);
    skin.writeSolid("keysplit_dual", 10, 14, 2, markerColour(4), true);
    HalvexaStaticImageComponent panel(&owner, "gui_gate");
    HalvexaStaticImageComponent overlay(&owner, "keysplit_dual");
    panel.setBounds(0, 0, 45, 9);
    // Opacity comes from the picture, so the panel is opaque and the overlay is not.
    EXPECT_TRUE(panel.isOpaque());
    EXPECT_FALSE(overlay.isOpaque());
    EXPECT_TRUE(panel.isVisible());
    // Both flags start opposite to what is expected, so the check proves the call writes both of
    // them.
    bool self = true, children = false;
    panel.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_TRUE(children);
    // The points near the far corner and near the origin both show marker 3, so the picture is
    // stretched over all 45 by 9 pixels.
    EXPECT_EQ(markerAt(snapshot(panel), 40, 6), 3);
    EXPECT_EQ(markerAt(snapshot(panel), 2, 2), 3);

    // A name missing from the skin gives a component that is not opaque and paints nothing.
    HalvexaStaticImageComponent missing(&owner, "no_such_picture");
    missing.setBounds(0, 0, 10, 10);
    EXPECT_FALSE(missing.isOpaque());
    EXPECT_EQ(snapshot(missing).getPixelAt(5, 5).getAlpha(), 0);
}
