#pragma once
// The main menu family as plain data: built afresh from the processor and a little editor state
// each time a menu opens, inspected by tests, and turned into a juce::PopupMenu for showing.
//
// Ids: a fixed item's id is one to four ASCII letters packed into an int, the first letter in the
// highest byte used (menuId("dp") == 0x6470). Generated lists take a fixed base plus their index.
// A dismissed menu answers 0. The selectors (banks, programs), the bend menus and the filter-type
// menu are shown on their own and use small 1-based ids.
//
// Use (message thread):
//   auto model = buildMainMenu(processor, editorState);
//   toPopupMenu(model.main).showMenuAsync(options, [this, model](int id) {
//       handleMainMenuResult(id, model, ...);   // editor/MainMenuCommands.h
//   });

#include <juce_gui_basics/juce_gui_basics.h>

#include <string_view>
#include <vector>

class CHalvexa;

// Packs up to four ASCII letters into an id, the first letter in the highest used byte.
constexpr int menuId(std::string_view letters)
{
    unsigned id = 0;
    for (char c : letters)
        id = (id << 8) | static_cast<unsigned char>(c);
    return static_cast<int>(id);
}
static_assert(menuId("dp") == 0x6470 && menuId("epab") == 0x65706162);

namespace menu_base
{
constexpr int voiceCounts = 0x10000000;    // + 0..4: 8, 16, 32, 64, 128 voices
constexpr int unisonRecords = 0x20000000;  // + record index of the unison table
constexpr int midiMapFiles = 0x30000000;   // + index into MainMenuModel::midiMapFiles
constexpr int defaultSkin = 0x40000000;    // "Default"
constexpr int skinFolders = 0x40000001;    // + index into CHalvexa::skinFolders
constexpr int programFiles = 0x50000000;   // + index into MainMenuModel::programFiles
// Generated lists never reach the next base.
constexpr int listSpan = 0x0FFFFFFF;
} // namespace menu_base

struct MenuItem;

struct Menu
{
    std::vector<MenuItem> items;

    // The first item (searching sub-menus too) with this id; nullptr when none carries it.
    const MenuItem* findId(int id) const;
    // The sub-menu of the direct item with this text; nullptr when there is none.
    const Menu* subMenu(const juce::String& text) const;
    // Every id the menu and its sub-menus carry (separators and sub-menu entries carry none).
    std::vector<int> allIds() const;
};

struct MenuItem
{
    juce::String text;
    int id = 0;              // 0 for separators and sub-menu entries
    bool ticked = false;
    bool enabled = true;
    bool separator = false;
    bool hasSubMenu = false;
    Menu subMenu;
};

// What the editor knows that the processor does not.
struct MainMenuEditorState
{
    float guiScale = 1.0f;           // the scale the window shows now
    bool quickStackEditMode = false;
    bool afterTouchEditMode = false;
};

struct MainMenuModel
{
    Menu main;          // the background click and the menu button
    Menu config;        // also shown alone by the voice-count display
    // Shown by the bend-range text: "Up" ▸ (ids 1..48), "Down" ▸ (49..96), "Link". Only the
    // "Link" result goes to handleMainMenuResult; the numbers overlap fixed ids ("0" is 48).
    Menu bendRange;
    Menu filterType;    // shown by the filter-type text (ids 1..12, Filter_Type + 1); answered there
    // Full paths of the generated file items in item order: id − base is the index.
    juce::StringArray programFiles;
    juce::StringArray midiMapFiles;
};

// Rebuilds the whole family from the current program, settings and data folders. Refills the
// processor's skin folder list on the way (the skin items index it).
MainMenuModel buildMainMenu(CHalvexa& processor, const MainMenuEditorState& editor);

// The bank selector: rescans "Banks" (the current bank is found again by name, 0 when it is gone),
// then one item per listed bank, id index + 1, at most 256.
Menu buildBankSelector(CHalvexa& processor);
// The program selector: 128 items "001: name", id program + 1.
Menu buildProgramSelector(CHalvexa& processor);

// The name a menu shows for a path: the text after its last separator, cut before its last dot
// when that dot is not the first character.
juce::String menuFileName(const juce::String& path);

// The model as a framework menu (sub-menus, ticks, enabled states and separators kept).
juce::PopupMenu toPopupMenu(const Menu& menu);
