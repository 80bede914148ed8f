// The main menu family in the editor window: the background click shows the main menu through the
// window's own menu path, the panel menus carry their item ids, the answer reaches the commands with
// the model the menu was built from, and no answer reaches an editor that is gone.

#include "core/bank/ProgramBankOps.h"
#include "processor/CHalvexa.h"
#include "processor/ProcessWide.h"
#include "editor/CHalvexaEditor.h"
#include "editor/MainMenuModel.h"
#include "patches/ProgramFiles.h"
#include "support/MessageLoopWait.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// One recorded popup: the menu exactly as the editor built it, and the callback the editor handed
// over for the answer. Calling done with an item id plays the user's pick, and calling it with 0
// plays a dismissal.
struct ShownMenu
{
    juce::PopupMenu menu;
    std::function<void(int)> done;
};

// An editor whose menus are recorded instead of shown; the record outlives the editor, so a test
// can answer a menu after the editor is gone.
class MenuSpyEditor : public CHalvexaEditor
{
public:
    using CHalvexaEditor::CHalvexaEditor;

    // Held through a shared_ptr because the fixture takes a copy. The recorded menus and their
    // callbacks therefore survive editor.reset(), which NoAnswerReachesAClosedEditor relies on.
    std::shared_ptr<std::vector<ShownMenu>> shown = std::make_shared<std::vector<ShownMenu>>();

    // Records the menu instead of showing it, and never calls done itself. Each test decides when
    // the answer arrives and which id it carries.
    void showPopupMenu(juce::PopupMenu menu, std::function<void(int)> done) override
    {
        shown->push_back({ std::move(menu), std::move(done) });
    }
};

// Builds a synthetic mouse event so mouseDown can be called directly without a real mouse. The
// component is both the event component and the originator, the click count is 1, there is no
// drag, and the mouse-down position equals the event position.
juce::MouseEvent clickAt(juce::Component& component, juce::Point<float> position, int modifiers)
{
    // A fixed time serves as both the event time and the mouse-down time, so every synthetic click
    // looks identical apart from position and modifiers.
    const juce::Time time(1000);
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position,
                            juce::ModifierKeys(modifiers), juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, time, position, time, 1, false);
}

// A flattened copy of one menu entry, so whole rows can be compared with EXPECT_EQ.
struct Item
{
    juce::String text;
    int id;
    bool ticked;
    bool hasSubMenu;
};

// The direct items of a menu (separators left out).
std::vector<Item> itemsOf(const juce::PopupMenu& menu)
{
    // The iterator visits only the top level of the menu and does not descend into submenus.
    // Because separators are skipped, indices such as bend[2], filters[3] and config[2] count real
    // items only.
    std::vector<Item> items;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        if (!item.isSeparator)
            items.push_back({ item.text, item.itemID, item.isTicked, item.subMenu != nullptr });
    }
    return items;
}

// Returns the first top-level item with this text that owns a submenu, or nullptr when there is
// none. The pointer belongs to the menu passed in and must not outlive it.
const juce::PopupMenu* subMenuOf(const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (it.getItem().text == text && it.getItem().subMenu != nullptr)
            return it.getItem().subMenu.get();
    return nullptr;
}

std::vector<int> idsOf(const std::vector<Item>& items)
{
    std::vector<int> ids;
    for (const auto& item : items)
        ids.push_back(item.id);
    return ids;
}

std::vector<int> tickedIdsOf(const std::vector<Item>& items)
{
    std::vector<int> ids;
    for (const auto& item : items)
        if (item.ticked)
            ids.push_back(item.id);
    return ids;
}

// Both ends are inclusive: range(1, 48) yields the 48 ids 1 through 48.
std::vector<int> range(int first, int last)
{
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

class EditorMenus : public ::testing::Test
{
protected:
    // Supplies the data folder that the tests write preset and bank files into. It is declared
    // first, so it is destroyed after the synth and editor.
    ScopedTestHome home;
    std::unique_ptr<CHalvexa> synth;
    std::unique_ptr<MenuSpyEditor> editor;
    std::shared_ptr<std::vector<ShownMenu>> shown;

    // The GUI scale and pixel scale are fixed before the editor is built, so its size is known.
    // The later x1/x2 checks expect 890 wide at scale 0.
    void SetUp() override
    {
        synth = std::make_unique<CHalvexa>();
        processWide().settings.guiScale = 0;
        synth->physicalPixelScale = 1.0f;
        editor = std::make_unique<MenuSpyEditor>(*synth);
        editor->setVisible(true); // for getComponentAt
        // The fixture keeps its own handle on the record, so answers can still be read and called
        // after the editor is gone.
        shown = editor->shown;
    }

    void TearDown() override
    {
        // The editor was constructed from *synth, so it is destroyed first, while the processor it
        // refers to still exists.
        editor.reset();
        synth.reset();
    }

    CLayer& editedLayer()
    {
        // The mask keeps any stored byte on one of the four layers; for example, an editLayer of 6
        // selects layer 2.
        return synth->getCurrentProgramRecord().layers[synth->getBank().globals.editLayer & 3];
    }

    // A point of the window that no control covers.
    juce::Point<float> background() const
    {
        // Scans on a 5-pixel grid for the first point whose deepest component is the editor
        // itself. If no such point exists, the test fails.
        for (int y = 0; y < editor->getHeight(); y += 5)
            for (int x = 0; x < editor->getWidth(); x += 5)
                if (editor->getComponentAt(x, y) == editor.get())
                    return { float(x), float(y) };
        ADD_FAILURE() << "no bare background";
        return {};
    }

    // Right-clicks the background and returns the menu shown.
    ShownMenu& openMainMenu()
    {
        const auto before = shown->size();
        editor->mouseDown(clickAt(*editor, background(), juce::ModifierKeys::rightButtonModifier));
        // Exactly one new menu is expected per right-click on the background.
        EXPECT_EQ(shown->size(), before + 1);
        // On failure, an empty entry is pushed so a reference can still be returned; the EXPECT
        // above has already reported the problem.
        if (shown->size() == before)
            shown->push_back({});
        // The reference points into the vector and stays valid only until the next menu is
        // recorded.
        return shown->back();
    }
};
} // namespace

TEST_F(EditorMenus, BackgroundClickShowsTheMainMenu)
{
    struct Case
    {
        const char* name;
        int modifiers;
        bool opens;
    };
    // A right click opens the main menu with or without shift, and so does ctrl with left. A plain
    // left click or a middle click opens nothing.
    const Case cases[] = {
        { "right", juce::ModifierKeys::rightButtonModifier, true },
        { "right with shift", juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::shiftModifier, true },
        { "ctrl and left", juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier, true },
        { "left", juce::ModifierKeys::leftButtonModifier, false },
        { "middle", juce::ModifierKeys::middleButtonModifier, false },
    };
    const auto where = background();
    for (const auto& c : cases)
    {
        // Cleared for each case, so the size check counts only this click.
        shown->clear();
        editor->mouseDown(clickAt(*editor, where, c.modifiers));
        // ASSERT stops at the first mismatch, so front() is never read from an empty record.
        ASSERT_EQ(shown->size(), c.opens ? 1u : 0u) << c.name;
        if (!c.opens)
            continue;
        std::vector<juce::String> texts;
        for (const auto& item : itemsOf(shown->front().menu))
            texts.push_back(item.text);
        const std::vector<juce::String> expected { "File",  "Copy",      "Paste",      "Randomize", "Reset",
                                                   "Unison", "Rename",    "Key Split",  "Programs",  "Quick Stack",
                                                   "Swap",  "Tempo Sync", "FX Bypass", "Appearance", "Config",
                                                   "MIDI",  "Help" };
        EXPECT_EQ(texts, expected) << c.name;
    }
}

TEST_F(EditorMenus, PanelMenusCarryTheirItemIds)
{
    auto& layer = editedLayer();
    // With Link ticked, the Down submenu ticks 60. That is the up value 12 placed into the down
    // ids 49..96 (48 + 12), even though Bend_Range_Down is 0.
    layer.Bend_Range_Up = 12;
    layer.Bend_Range_Down = 0;
    // Filter item ids are type + 1, so type 3 ticks id 4, the fourth item, "BndPass 24".
    layer.Filter_Type = 3;
    processWide().settings.polyphony = 32;
    // buildMainMenu rebuilds the panel menus from the current layer and settings; the getters
    // below read those built menus back.
    editor->buildMainMenu(-1);

    const auto bend = itemsOf(editor->getBendRangeMenu());
    ASSERT_EQ(bend.size(), 3u);
    EXPECT_EQ(bend[2].text, "Link");
    EXPECT_EQ(bend[2].id, 0x6C69);
    EXPECT_TRUE(bend[2].ticked);
    const auto* up = subMenuOf(editor->getBendRangeMenu(), "Up");
    const auto* down = subMenuOf(editor->getBendRangeMenu(), "Down");
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(idsOf(itemsOf(*up)), range(1, 48));
    EXPECT_EQ(idsOf(itemsOf(*down)), range(49, 96));
    // Linked: the down range follows the up range.
    EXPECT_EQ(tickedIdsOf(itemsOf(*up)), std::vector<int> { 12 });
    EXPECT_EQ(tickedIdsOf(itemsOf(*down)), std::vector<int> { 60 });

    const auto filters = itemsOf(editor->getFilterTypeMenu());
    EXPECT_EQ(idsOf(filters), range(1, 12));
    EXPECT_EQ(tickedIdsOf(filters), std::vector<int> { 4 });
    EXPECT_EQ(filters[3].text, "BndPass 24");

    const auto config = itemsOf(editor->getConfigMenu());
    const std::vector<int> configIds { 0x10000000, 0x10000001, 0x10000002, 0x10000003, 0x10000004,
                                       0x3030,     0x39,       0x30,       0x6864,     0x656D };
    EXPECT_EQ(idsOf(config), configIds);
    EXPECT_EQ(config[2].text, "32 Voices");
    EXPECT_TRUE(config[2].ticked);

    // Built again from the program as it is now.
    layer.Filter_Type = 11;
    editor->buildMainMenu(-1);
    EXPECT_EQ(tickedIdsOf(itemsOf(editor->getFilterTypeMenu())), std::vector<int> { 12 });
}

TEST_F(EditorMenus, AnswerRunsTheCommandOnThisEditor)
{
    // A generated item: its id indexes the file list of the model the menu was built from.
    const auto folder = home.dataFolder().getChildFile("Presets").getChildFile("Programs");
    ASSERT_TRUE(folder.createDirectory());
    CProgram chosen {};
    // The program is zero-initialised before initProgram. Filter_Type 7 on layer 1 then marks it,
    // so the load can be detected after the answer.
    initProgram(chosen);
    chosen.layers[1].Filter_Type = 7;
    const auto file = folder.getChildFile("Chosen.fxp");
    ASSERT_EQ(writeProgramFile(file, chosen), PatchFileResult::ok);
    auto& menu = openMainMenu();
    // Chosen.fxp is the only file written to Presets/Programs, so the first generated id,
    // menu_base::programFiles, selects it.
    menu.done(menu_base::programFiles);
    EXPECT_EQ(synth->lastProgramFile, file.getFullPathName());
    EXPECT_EQ(synth->getCurrentProgramRecord().layers[1].Filter_Type, 7);

    // Items that act on the window itself.
    openMainMenu().done(menuId("x2"));
    EXPECT_EQ(editor->getWidth(), 1780);
    EXPECT_EQ(editor->getHeight(), 800);
    EXPECT_EQ(processWide().settings.guiScale, 2);
    openMainMenu().done(menuId("x1"));
    EXPECT_EQ(editor->getWidth(), 890);
    EXPECT_EQ(processWide().settings.guiScale, 0);

    openMainMenu().done(menuId("af"));
    EXPECT_TRUE(editor->isAfterTouchEditMode());
    // This menu is built while aftertouch edit mode is on, so its Swap submenu shows the mode
    // ticked.
    const auto swap = subMenuOf(openMainMenu().menu, "Swap");
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(tickedIdsOf(itemsOf(*swap)).front(), menuId("af"));
    // This answers the menu opened just above, and the same id now switches the mode off.
    shown->back().done(menuId("af"));
    EXPECT_FALSE(editor->isAfterTouchEditMode());

    editor->setCustomSplitEdit(true);
    openMainMenu().done(menuId("kso"));
    EXPECT_FALSE(editor->isCustomSplitEdit());

    // Dismissed: nothing.
    synth->fxBypass = 255;
    openMainMenu().done(0);
    EXPECT_EQ(synth->fxBypass, 255);
    openMainMenu().done(menuId("bn"));
    EXPECT_EQ(synth->fxBypass, 0);
}

TEST_F(EditorMenus, NoAnswerReachesAClosedEditor)
{
    synth->fxBypass = 255;
    // Both callbacks are copied out before the editor goes. The program selector records a menu
    // through the same showPopupMenu path.
    auto main = openMainMenu().done;
    editor->refillProgramSelector();
    auto programs = shown->back().done;
    const int program = synth->getCurrentProgram();

    editor.reset();
    main(menuId("bn"));
    // Program answers are program + 1, so answer 6 would pick program 5. When 5 is already
    // current, answer 3 (program 2) is used instead, so a wrongly delivered answer would always
    // change the program.
    programs(program == 5 ? 3 : 6);
    EXPECT_EQ(synth->fxBypass, 255);
    EXPECT_EQ(synth->getCurrentProgram(), program);
}

TEST_F(EditorMenus, SelectorsShowTheListsAndLoadTheAnswer)
{
    editor->refillProgramSelector();
    ASSERT_EQ(shown->size(), 1u);
    const auto programs = itemsOf(shown->back().menu);
    ASSERT_EQ(programs.size(), 128u);
    EXPECT_EQ(idsOf(programs), range(1, 128));
    // The only ticked item is the current program, shown one-based.
    EXPECT_EQ(tickedIdsOf(programs), std::vector<int> { synth->getCurrentProgram() + 1 });
    // Item 11 is program 11, labelled with a three-digit one-based number, "012: ". Answering 12
    // selects program 11.
    EXPECT_TRUE(programs[11].text.startsWith("012: "));
    shown->back().done(12);
    EXPECT_EQ(synth->getCurrentProgram(), 11);

    auto other = std::make_unique<CProgramBank>();
    initBank(*other);
    // Filter_Type 9 in the first program of the written bank marks it, so loading the bank can be
    // detected.
    other->programs[0].layers[2].Filter_Type = 9;
    ASSERT_EQ(writeBankFile(home.dataFolder().getChildFile("Banks").getChildFile("Zed.fxb"), *other),
              PatchFileResult::ok);
    editor->refillBankSelector();
    ASSERT_EQ(shown->size(), 2u);
    const auto banks = itemsOf(shown->back().menu);
    ASSERT_FALSE(banks.empty());
    EXPECT_EQ(banks.back().text, "Zed");
    // Answering with the id of the last bank item, "Zed", loads Zed.fxb into the synth.
    shown->back().done(banks.back().id);
    EXPECT_EQ(juce::String(processWide().currentBankName), "Zed.fxb");
    EXPECT_EQ(synth->getBank().programs[0].layers[2].Filter_Type, 9);
}

TEST(EditorMenusShown, MenuOpenWhenTheEditorClosesIsHarmless)
{
    // Needs a display, because this test shows a real JUCE popup.
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display (the test command starts one)";
    ScopedTestHome home;
    auto synth = std::make_unique<CHalvexa>();
    synth->fxBypass = 255;
    // A plain CHalvexaEditor, not the spy, so the right-click at (2, 2) goes through the real menu
    // code.
    auto editor = std::make_unique<CHalvexaEditor>(*synth);
    editor->mouseDown(clickAt(*editor, { 2.0f, 2.0f }, juce::ModifierKeys::rightButtonModifier));
    editor.reset();
    // The menu was really up, with the closed editor's look-and-feel.
    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    // Runs the queued messages so that any answer produced by the dismissal fires before fxBypass
    // is checked.
    ASSERT_TRUE(deliverPendingMessages());
    EXPECT_EQ(synth->fxBypass, 255);
}
