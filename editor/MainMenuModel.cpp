/*
 * Builds the main menu family as plain Menu trees from the processor's current program, the
 * process-wide tables and settings, the user data folders and a small editor state. Each sub-menu
 * function appends items through MenuBuilder, with ids either packed from letters or made from a
 * menu_base base plus an index, and ticks that mirror current values. buildMainMenu assembles the
 * tree and fills the model's path lists in the same order as the generated ids, so a result id
 * minus its base indexes the list. The Menu lookups walk the finished tree, and toPopupMenu
 * converts it for showing.
 */
#include "editor/MainMenuModel.h"

#include "processor/CHalvexa.h"
#include "processor/DataFolder.h"
#include "processor/ProcessWide.h"
#include "core/util/ChildFile.h"
#include "core/util/FixedName.h"
#include "core/util/FolderListing.h"
#include "editor/Version.h"

#include <cstdio>

namespace
{
// A small builder so the tables below read like the menus they make.
struct MenuBuilder
{
    // The menu built so far; the functions below copy or move it out when done.
    Menu menu;

    // Appends a plain item without checking for duplicate ids, and returns the builder so calls
    // chain.
    MenuBuilder& item(const juce::String& text, int id, bool ticked = false, bool enabled = true)
    {
        MenuItem entry;
        entry.text = text;
        entry.id = id;
        entry.ticked = ticked;
        entry.enabled = enabled;
        menu.items.push_back(std::move(entry));
        return *this;
    }
    // Packs the letters with menuId, e.g. "dp" becomes 0x6470, so the tables can name items by
    // their letters.
    MenuBuilder& item(const juce::String& text, std::string_view letters, bool ticked = false, bool enabled = true)
    {
        return item(text, menuId(letters), ticked, enabled);
    }
    // Like the framework's menus, no separator first or straight after another (the skin list may
    // be empty).
    MenuBuilder& separator()
    {
        // Only leading and doubled separators are dropped; a separator can still end a menu.
        if (menu.items.empty() || menu.items.back().separator)
            return *this;
        MenuItem entry;
        entry.separator = true;
        menu.items.push_back(std::move(entry));
        return *this;
    }
    // The entry keeps id 0, so findId and allIds look inside it rather than at it.
    MenuBuilder& sub(const juce::String& text, Menu subMenu)
    {
        MenuItem entry;
        entry.text = text;
        entry.hasSubMenu = true;
        entry.subMenu = std::move(subMenu);
        menu.items.push_back(std::move(entry));
        return *this;
    }
};

juce::String programName(const CProgram& program)
{
    // Decodes the fixed-width name as UTF-8.
    return juce::String::fromUTF8(readFixedName(program.name).c_str());
}

// Files matching pattern in folder and its sub-folders (links followed), sorted by full path.
juce::Array<juce::File> filesUnder(const juce::File& folder, const char* pattern)
{
    auto files = listFolder(folder, FolderEntries::files, pattern, true);
    // Sorting by full path makes the order independent of the listing, so ids given while building
    // keep matching the list indices.
    std::sort(files.begin(), files.end(),
              [](const juce::File& a, const juce::File& b) { return a.getFullPathName() < b.getFullPathName(); });
    return files;
}

Menu fileMenu()
{
    MenuBuilder b;
    b.item("Open Presets Folder", "dp").item("Open Data Folder", "da").item("Open Unison Config", "un").separator();
    b.item("Import Nord Lead 2 SysEx...", "sx").item("Import Program...", "xp").item("Import Bank...", "imb");
    b.item("Import Wave...", "imw").separator();
    b.item("Export Nord Lead 2 SysEx Patch...", "en").item("Export Nord Lead 2 SysEx Bank...", "enb").separator();
    b.item("Export Program...", "ep").item("Export Program to Disk", "spd");
    b.item("Export Program to Active Bank", "epab").separator();
    b.item("Export Bank...", "eb");
    return b.menu;
}

Menu copyMenu()
{
    MenuBuilder b;
    b.item("Layer", "c").separator().item("Layer Delay", "cd").item("Layer Gate", "cg").item("Layer Mod", "cm");
    b.separator().item("Program", "a");
    return b.menu;
}

Menu pasteLayerToMenu()
{
    MenuBuilder b;
    b.item("All", "plal").separator().item("A", "pla").item("B", "plb").item("C", "plc").item("D", "pld");
    b.separator().item("A+B", "plab").item("C+D", "plcd");
    return b.menu;
}

Menu pasteMenu()
{
    const auto& pw = processWide();
    MenuBuilder b;
    // Only the two whole-item pastes depend on the clipboard flags; the other paste items stay
    // enabled.
    b.item("Layer", "p", false, pw.layerClipboardValid).separator();
    b.sub("Layer to", pasteLayerToMenu()).item("Layer Pitch to All", "ppal").item("Layer Morph to All", "pmal");
    b.separator().item("Layer Mod", "pm").item("Layer Delay", "pd").item("Layer Gate", "pg").separator();
    b.item("Program", "s", false, pw.programClipboardValid);
    return b.menu;
}

Menu randomizeMenu()
{
    MenuBuilder b;
    b.item("Layer", "r").item("Layer from Disk", "rlD").item("Layer Morphing", "rm").separator();
    b.item("Layer Gate", "rg").item("Layer Mod", "rM").item("Layer Gate and Mod", "rgM").separator();
    b.item("Program", "x").item("Program from Disk", "rpD");
    return b.menu;
}

Menu resetMenu()
{
    MenuBuilder b;
    b.item("Layer", "i").separator().item("Layer Gate", "ra").item("Layer Mod", "ro").item("Layer Delay", "rd");
    b.separator().item("Layer Aftertouch", "lat").item("Layer Morphing", "Rm").item("Layer Effects", "re");
    b.separator().item("Program", "g").item("Program Reload", "undo").separator();
    b.item("Program Morphing", "RmR").item("Program Aftertouch", "pat").separator().item("Bank", "j");
    return b.menu;
}

Menu tempoSyncMenu()
{
    MenuBuilder b;
    b.item("All Layer", "sa").item("Layer LFO 1", "l1").item("Layer LFO 2", "l2").item("Layer Panning", "ps");
    b.item("Layer Delay", "ds");
    return b.menu;
}

Menu keySplitMenu(const CLayer& layerA)
{
    MenuBuilder b;
    // Read from layer A, not the edited layer; Key_Split 0, 1 and 3 tick Off, AB/CD and Custom,
    // and any other value ticks none.
    b.item("Off", "kso", layerA.Key_Split == 0).item("AB/CD", "ksd", layerA.Key_Split == 1);
    b.item("Custom", "ksc", layerA.Key_Split == 3);
    return b.menu;
}

Menu fxBypassMenu(uint8_t bypass)
{
    // At 255 bit() answers false, so only "All" is ticked rather than every effect too; e.g.
    // bypass 6 ticks Delay and Gate, and "None" is ticked only at 0.
    const auto bit = [bypass](int mask) { return bypass != 255 && (bypass & mask) != 0; };
    MenuBuilder b;
    b.item("None", "bn", bypass == 0).item("All", "ba", bypass == 255).separator();
    b.item("Chorus", "bc", bit(1)).item("Delay", "bd", bit(2)).item("Gate", "bg", bit(4));
    b.item("Panning", "bp", bit(8)).item("Phaser", "bh", bit(16));
    return b.menu;
}

Menu unisonMenu()
{
    const auto& table = processWide().unisonTable;
    MenuBuilder b;
    // The count is clamped to 0..kMaxUnisonPresets so a negative or oversized count cannot index
    // past the records; record r gets id unisonRecords + r.
    for (int r = 0; r < juce::jlimit(0, kMaxUnisonPresets, table.count); ++r)
        b.item(juce::String::fromUTF8(readFixedName(table.records[r].name).c_str()), menu_base::unisonRecords + r);
    return b.menu;
}

Menu swapMenu(const CProgram& program, const CLayer& edited, uint8_t classicChorus, const MainMenuEditorState& editor)
{
    // The aftertouch source comes from layer 0, while the filter, velocity and oscillator ticks
    // below come from the edited layer.
    const auto source = program.layers[0].Aftertouch_Source;
    MenuBuilder aftertouch;
    aftertouch.item("Disabled", "msa", source == 0).item("Breath (2)", "msb", source == 1);
    aftertouch.item("Expression Pedal (11)", "msp", source == 2).item("Foot (4)", "msf", source == 3);

    MenuBuilder bankWide;
    bankWide.item("New Filter", "bfn").item("Classic Filter", "bfc").item("Chorus to Unison", "bcu");

    MenuBuilder oscillator;
    // Osc_Enable 1, 2 and 0 tick Free Running, Phase Reset and Off.
    oscillator.item("Free Running", "ofr", edited.Osc_Enable == 1).item("Phase Reset", "opr", edited.Osc_Enable == 2);
    oscillator.item("Off", "oof", edited.Osc_Enable == 0);

    MenuBuilder b;
    b.item("Aftertouch Mode", "af", editor.afterTouchEditMode).sub("Map Aftertouch to", aftertouch.menu).separator();
    b.item("Classic Chorus", "cc", classicChorus != 0).item("Classic Filter", "cf", edited.Filter_Model == 0);
    // Ticked when Midi2Velocity_Mode is 0.
    b.item("MIDI Velocity to Morph", "bu", edited.Midi2Velocity_Mode == 0).separator();
    b.sub("Bank", bankWide.menu).separator().sub("VA Oscillator", oscillator.menu);
    return b.menu;
}

Menu configMenu()
{
    const auto& settings = processWide().settings;
    MenuBuilder b;
    // Entry i gets id voiceCounts + i, e.g. 32 voices is voiceCounts + 2; it is ticked only when
    // polyphony equals the count exactly.
    const int counts[] = { 8, 16, 32, 64, 128 };
    for (int i = 0; i < 5; ++i)
        b.item(juce::String(counts[i]) + " Voices", menu_base::voiceCounts + i, settings.polyphony == counts[i]);
    b.separator();
    // renderQuality 0, 1 and 2 tick undersampling, none and oversampling.
    b.item("2x Undersampling", "00", settings.renderQuality == 0).item("No Oversampling", "9", settings.renderQuality == 1);
    b.item("2x Oversampling", "0", settings.renderQuality == 2).separator();
    b.item("HQ Distortion", "hd", settings.hqDistortion == 1).item("PadSynth Eco Mode", "em", settings.padEcoMode != 0);
    return b.menu;
}

Menu bendRangeMenu(const CLayer& edited)
{
    MenuBuilder up, down;
    // Up items carry ids 1..48 and Down items 49..96. With Bend_Range_Down at 0 (linked) Down
    // ticks the Up value: Up 12, Down 0 ticks "12" in both sub-menus and "Link".
    for (int n = 1; n <= 48; ++n)
    {
        up.item(juce::String(n), n, edited.Bend_Range_Up == n);
        const bool linked = edited.Bend_Range_Down == 0 && edited.Bend_Range_Up == n;
        down.item(juce::String(n), n + 48, edited.Bend_Range_Down == n || linked);
    }
    MenuBuilder b;
    b.sub("Up", up.menu).sub("Down", down.menu).item("Link", "li", edited.Bend_Range_Down == 0);
    return b.menu;
}

Menu filterTypeMenu(const CLayer& edited)
{
    static const char* const names[] = { "LowPass 12", "LowPass 24", "HghPass 24", "BndPass 24",
                                         "BndRjct 24", "HghPass 12", "Formant 24", "Phaser 8tp",
                                         "XFilter 12", "XFilter 24", "YFilter 12", "YFilter 24" };
    MenuBuilder b;
    // The id is Filter_Type + 1, so a dismissed menu's 0 never selects a type; e.g. type 1,
    // "LowPass 24", has id 2.
    for (int i = 0; i < 12; ++i)
        b.item(names[i], i + 1, edited.Filter_Type == i);
    return b.menu;
}

Menu programFilesMenu(CHalvexa& processor, juce::StringArray& programFiles)
{
    // Cleared first so index 0 of the list pairs with id menu_base::programFiles.
    programFiles.clear();
    MenuBuilder b;
    const auto folder = getUserDataFolder().getChildFile("Presets").getChildFile("Programs");
    int id = menu_base::programFiles;
    for (const auto& file : filesUnder(folder, "*.fxp"))
    {
        // Stops before the ids would reach the next base.
        if (id - menu_base::programFiles >= menu_base::listSpan)
            break;
        const auto path = file.getFullPathName();
        // Ticked when the full path equals the processor's last program file.
        b.item(menuFileName(path), id++, path == processor.lastProgramFile);
        programFiles.add(path);
    }
    return b.menu;
}

Menu appearanceMenu(CHalvexa& processor, const MainMenuEditorState& editor)
{
    const auto skinPath = processor.getSkinName();
    MenuBuilder b;
    b.item("Default", menu_base::defaultSkin, skinPath.isEmpty()).separator();
    // The scan runs before the loop reads skinFolders, and the skin ids index that same list:
    // folder i has id skinFolders + i, one above defaultSkin.
    processor.scanSkinFolders();
    int id = menu_base::skinFolders;
    for (const auto& folder : processor.skinFolders)
        b.item(menuFileName(folder.getFullPathName()), id++, skinPath == folder.getFullPathName());
    b.separator();
    // Exact float comparisons, so a scale other than 1.0, 1.5 or 2.0 ticks none.
    b.item("1.0x", "x1", editor.guiScale == 1.0f).item("1.5x", "xh", editor.guiScale == 1.5f);
    b.item("2.0x", "x2", editor.guiScale == 2.0f);
    return b.menu;
}

Menu midiMenu(CHalvexa& processor, juce::StringArray& midiMapFiles)
{
    // Cleared so that list index and id − midiMapFiles stay in step.
    midiMapFiles.clear();
    MenuBuilder b;
    b.item("MIDI Learn", "ml", processor.learnArmed.load() != 0).item("MIDI CC Buttons", "ec", processor.ccButtonMode != 0);
    b.item("MIDI Out", "mo", processor.midiOut != 0).separator();

    int id = menu_base::midiMapFiles;
    const auto add = [&](const juce::File& file) {
        const auto path = file.getFullPathName();
        b.item(menuFileName(path), id++, processor.getMidiMapPath() == path);
        midiMapFiles.add(path);
    };
    const auto folder = getUserDataFolder().getChildFile("MIDI");
    // Default.xml and Custom.xml, when present, come first and in this order, so they take the
    // first ids.
    for (const char* fixed : { "Default.xml", "Custom.xml" })
        if (plainChildFile(folder, fixed).existsAsFile())
            add(plainChildFile(folder, fixed));
    for (const auto& file : filesUnder(folder, "*.xml"))
    {
        const auto name = menuFileName(file.getFullPathName());
        // Names are compared without their extension, so a Default, Custom or config file in any
        // sub-folder is skipped as well; the span check keeps the ids below the next base.
        if (name != "Default" && name != "Custom" && name != "config"
            && id - menu_base::midiMapFiles < menu_base::listSpan)
            add(file);
    }
    return b.menu;
}

Menu helpMenu()
{
    MenuBuilder b;
    b.item("Open Manual", "ma").item("Basic Concepts", "tu").item("MIDI CC", "c1").separator();
    // Shown disabled, as a version line rather than a command.
    b.item("Check Updates", "upd").item("Release " + getVersionText(), "rln", false, false);
    return b.menu;
}
} // namespace

// Depth-first in item order, so with duplicate ids the earlier item wins; sub-menu entries are not
// matched themselves.
const MenuItem* Menu::findId(int id) const
{
    for (const auto& entry : items)
    {
        if (!entry.separator && !entry.hasSubMenu && entry.id == id)
            return &entry;
        if (entry.hasSubMenu)
            if (const auto* found = entry.subMenu.findId(id))
                return found;
    }
    return nullptr;
}

const Menu* Menu::subMenu(const juce::String& text) const
{
    // Only direct items are searched; the first entry with matching text wins.
    for (const auto& entry : items)
        if (entry.hasSubMenu && entry.text == text)
            return &entry.subMenu;
    return nullptr;
}

// Depth-first in item order; duplicate ids appear as often as they occur.
std::vector<int> Menu::allIds() const
{
    std::vector<int> ids;
    for (const auto& entry : items)
    {
        if (entry.hasSubMenu)
        {
            const auto inner = entry.subMenu.allIds();
            ids.insert(ids.end(), inner.begin(), inner.end());
        }
        else if (!entry.separator)
        {
            ids.push_back(entry.id);
        }
    }
    return ids;
}

juce::String menuFileName(const juce::String& path)
{
    // The later of either separator kind; with none the index is -1 and the whole path is kept.
    // E.g. "C:/a/b.fxp" gives "b", "a.b.xml" gives "a.b" and ".hidden" stays whole.
    const int separator = juce::jmax(path.lastIndexOfChar('\\'), path.lastIndexOfChar('/'));
    const auto name = path.substring(separator + 1);
    const int dot = name.lastIndexOfChar('.');
    return dot > 0 ? name.substring(0, dot) : name;
}

MainMenuModel buildMainMenu(CHalvexa& processor, const MainMenuEditorState& editor)
{
    auto& bank = processor.getBank();
    const auto& program = processor.getCurrentProgramRecord();
    // Masking with 3 keeps any stored editLayer value on one of the four layers.
    const auto& edited = program.layers[bank.globals.editLayer & 3];

    MainMenuModel model;
    // Kept in the model for the voice-count display and also placed in the main menu below.
    model.config = configMenu();
    model.bendRange = bendRangeMenu(edited);
    model.filterType = filterTypeMenu(edited);

    MenuBuilder b;
    b.sub("File", fileMenu()).sub("Copy", copyMenu()).sub("Paste", pasteMenu()).sub("Randomize", randomizeMenu());
    b.sub("Reset", resetMenu()).sub("Unison", unisonMenu()).item("Rename", "rn").separator();
    // programFilesMenu refills model.programFiles here, so its indices match this model's ids.
    b.sub("Key Split", keySplitMenu(program.layers[0])).sub("Programs", programFilesMenu(processor, model.programFiles));
    b.item("Quick Stack", "qs", editor.quickStackEditMode).separator();
    b.sub("Swap", swapMenu(program, edited, bank.globals.classicChorus, editor));
    b.sub("Tempo Sync", tempoSyncMenu()).sub("FX Bypass", fxBypassMenu(processor.fxBypass)).separator();
    b.sub("Appearance", appearanceMenu(processor, editor)).sub("Config", model.config);
    // Refills model.midiMapFiles in step with the MIDI map ids.
    b.sub("MIDI", midiMenu(processor, model.midiMapFiles)).separator();
    b.sub("Help", helpMenu());
    model.main = std::move(b.menu);
    return model;
}

Menu buildBankSelector(CHalvexa& processor)
{
    // Rescanned first so the process-wide names reflect the folder as it is now.
    processor.rescanBanks();
    const auto& pw = processWide();
    MenuBuilder b;
    // The count is clamped to kMaxBanks; ids start at 1 so 0 stays the dismissal.
    for (int i = 0; i < juce::jlimit(0, kMaxBanks, pw.numBanks); ++i)
    {
        auto text = pw.bankNames[size_t(i)];
        const int cut = text.indexOfIgnoreCase(".fxb");
        // The extension is removed only when the name ends with ".fxb".
        if (text.endsWithIgnoreCase(".fxb") && cut >= 0)
            text = text.substring(0, cut);
        b.item(text, i + 1, i == processor.currentBank);
    }
    return b.menu;
}

Menu buildProgramSelector(CHalvexa& processor)
{
    const int current = processor.currentProgram.load();
    MenuBuilder b;
    for (int i = 0; i < kNumPrograms; ++i)
    {
        auto name = programName(processor.getBank().programs[i]);
        const int cut = name.indexOfIgnoreCase(".fxp");
        if (name.endsWithIgnoreCase(".fxp") && cut >= 0)
            name = name.substring(0, cut);
        char number[8];
        // "%.3d" pads to three digits: program 7 shows "007: "; eight bytes hold the longest "128:
        // " with its terminator.
        std::snprintf(number, sizeof(number), "%.3d: ", i + 1);
        b.item(juce::String(number) + name, i + 1, i == current);
    }
    return b.menu;
}

juce::PopupMenu toPopupMenu(const Menu& menu)
{
    juce::PopupMenu popup;
    for (const auto& entry : menu.items)
    {
        // Separators, sub-menus converted recursively, and items with their id, enabled state and
        // tick.
        if (entry.separator)
            popup.addSeparator();
        else if (entry.hasSubMenu)
            popup.addSubMenu(entry.text, toPopupMenu(entry.subMenu));
        else
            popup.addItem(entry.id, entry.text, entry.enabled, entry.ticked);
    }
    return popup;
}
