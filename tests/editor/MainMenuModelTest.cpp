// The main menu family as data: texts, ids, ticks and separators for a given state, and the
// generated lists following the folders.

#include "MainMenuTestKit.h"

#include "core/util/FixedName.h"
#include "editor/Version.h"
#include "patches/ProgramFiles.h"

#include <cstring>

using Rows = std::vector<std::string>;

// menuId packs up to four ASCII letters into one int, with the first letter in the highest byte
// used: "dp" is 'd' 0x64 then 'p' 0x70, giving 0x6470, and one letter "c" stays 0x63.
TEST(MainMenuIds, LettersPackWithTheFirstLetterHighest)
{
    EXPECT_EQ(menuId("dp"), 0x6470);
    EXPECT_EQ(menuId("epab"), 0x65706162);
    EXPECT_EQ(menuId("c"), 0x63);
    EXPECT_EQ(menuId("00"), 0x3030);
    EXPECT_EQ(menuId("RmR"), 0x526D52);
}

TEST(MainMenuFileNames, CutAtTheLastDotUnlessItIsTheFirstCharacter)
{
    // menuFileName drops the folder part after either '/' or '\' and then cuts at the last dot.
    // "Bank 1.v2.fxp" loses only ".fxp", while a dot at the first character, as in ".hidden",
    // keeps the whole name.
    const std::pair<const char*, const char*> cases[] = {
        { "/a/Skins/Silver Haze", "Silver Haze" }, { "/a/b/Night.old", "Night" },
        { "/a/Bank 1.v2.fxp", "Bank 1.v2" },       { "/a/.hidden", ".hidden" },
        { "C:\\x\\Lead.fxp", "Lead" },            { "", "" },
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(menuFileName(path), name) << path;
}

TEST_F(MainMenuFixture, TopLevelLists)
{
    const auto model = build();
    // A sub-menu row shows only "text >" and no id, so only the leaf items "Rename" ("rn") and
    // "Quick Stack" ("qs") carry ids at this level.
    EXPECT_EQ(menuRows(model.main),
              (Rows { "File >", "Copy >", "Paste >", "Randomize >", "Reset >", "Unison >", "Rename #726e", "--",
                      "Key Split >", "Programs >", "Quick Stack #7173", "--", "Swap >", "Tempo Sync >", "FX Bypass >",
                      "--", "Appearance >", "Config >", "MIDI >", "--", "Help >" }));
}

TEST_F(MainMenuFixture, FixedSubMenus)
{
    const auto model = build();
    // In the fresh fixture, Paste's "Layer" and "Program" rows are disabled, matching the rows the
    // clipboard test below expects when neither clipboard is valid.
    const std::pair<const char*, Rows> tables[] = {
        { "File",
          { "Open Presets Folder #6470", "Open Data Folder #6461", "Open Unison Config #756e", "--",
            "Import Nord Lead 2 SysEx... #7378", "Import Program... #7870", "Import Bank... #696d62",
            "Import Wave... #696d77", "--", "Export Nord Lead 2 SysEx Patch... #656e",
            "Export Nord Lead 2 SysEx Bank... #656e62", "--", "Export Program... #6570",
            "Export Program to Disk #737064", "Export Program to Active Bank #65706162", "--", "Export Bank... #6562" } },
        { "Copy", { "Layer #63", "--", "Layer Delay #6364", "Layer Gate #6367", "Layer Mod #636d", "--", "Program #61" } },
        { "Paste",
          { "Layer #70 (off)", "--", "Layer to >", "Layer Pitch to All #7070616c", "Layer Morph to All #706d616c", "--",
            "Layer Mod #706d", "Layer Delay #7064", "Layer Gate #7067", "--", "Program #73 (off)" } },
        { "Randomize",
          { "Layer #72", "Layer from Disk #726c44", "Layer Morphing #726d", "--", "Layer Gate #7267",
            "Layer Mod #724d", "Layer Gate and Mod #72674d", "--", "Program #78", "Program from Disk #727044" } },
        { "Reset",
          { "Layer #69", "--", "Layer Gate #7261", "Layer Mod #726f", "Layer Delay #7264", "--",
            "Layer Aftertouch #6c6174", "Layer Morphing #526d", "Layer Effects #7265", "--", "Program #67",
            "Program Reload #756e646f", "--", "Program Morphing #526d52", "Program Aftertouch #706174", "--",
            "Bank #6a" } },
        { "Tempo Sync",
          { "All Layer #7361", "Layer LFO 1 #6c31", "Layer LFO 2 #6c32", "Layer Panning #7073", "Layer Delay #6473" } },
        { "Help",
          { "Open Manual #6d61", "Basic Concepts #7475", "MIDI CC #6331", "--", "Check Updates #757064",
            ("Release " + getVersionText() + " #726c6e (off)").toStdString() } },
    };
    // Streaming the name labels a failure with the sub-menu it came from, since all tables share
    // one loop.
    for (const auto& [name, rows] : tables)
        EXPECT_EQ(menuRows(sub(model, name)), rows) << name;

    // The nested sub-menu is reached from the Paste sub-menu, not from main. Its ids extend "pl"
    // by a suffix, for example "pla" = 0x706c61 and "plab" = 0x706c6162.
    EXPECT_EQ(menuRows(*sub(model, "Paste").subMenu("Layer to")),
              (Rows { "All #706c616c", "--", "A #706c61", "B #706c62", "C #706c63", "D #706c64", "--",
                      "A+B #706c6162", "C+D #706c6364" }));
}

TEST_F(MainMenuFixture, SwapMenuFollowsTheProgramAndTheEditor)
{
    editLayer(2);
    // Map Aftertouch reads layer 0 even though layer 2 is edited: source 2 ticks the third entry,
    // "Expression Pedal (11)".
    layer(0).Aftertouch_Source = 2;
    // Layer 0 gets a non-classic model so that the tick can only come from the edited layer 2.
    layer(0).Filter_Model = 2;
    layer(2).Filter_Model = 0;          // the edited layer's model ticks "Classic Filter"
    layer(2).Midi2Velocity_Mode = 0;
    // Osc_Enable 2 ticks "Phase Reset", the middle entry of the VA Oscillator sub-menu.
    layer(2).Osc_Enable = 2;
    synth->getBank().globals.classicChorus = 1;
    state.afterTouchEditMode = true;

    const auto model = build();
    const auto& swap = sub(model, "Swap");
    EXPECT_EQ(menuRows(swap),
              (Rows { "Aftertouch Mode #6166 [x]", "Map Aftertouch to >", "--", "Classic Chorus #6363 [x]",
                      "Classic Filter #6366 [x]", "MIDI Velocity to Morph #6275 [x]", "--", "Bank >", "--",
                      "VA Oscillator >" }));
    EXPECT_EQ(menuRows(*swap.subMenu("Map Aftertouch to")),
              (Rows { "Disabled #6d7361", "Breath (2) #6d7362", "Expression Pedal (11) #6d7370 [x]", "Foot (4) #6d7366" }));
    EXPECT_EQ(menuRows(*swap.subMenu("Bank")),
              (Rows { "New Filter #62666e", "Classic Filter #626663", "Chorus to Unison #626375" }));
    EXPECT_EQ(menuRows(*swap.subMenu("VA Oscillator")),
              (Rows { "Free Running #6f6672", "Phase Reset #6f7072 [x]", "Off #6f6f66" }));

    // Each top-level tick is undone here. Layer 0's aftertouch source and layer 2's Osc_Enable
    // still tick entries inside sub-menus, but tickedTexts does not descend into sub-menus, so the
    // list stays empty.
    layer(2).Filter_Model = 2;
    layer(2).Midi2Velocity_Mode = 1;
    synth->getBank().globals.classicChorus = 0;
    state.afterTouchEditMode = false;
    EXPECT_TRUE(tickedTexts(sub(build(), "Swap")).empty());
}

TEST_F(MainMenuFixture, TicksOfKeySplitFxBypassAndQuickStack)
{
    // Key_Split 2 ticks no entry; 0, 1 and 3 each tick one.
    const std::pair<uint8_t, Rows> splits[] = {
        { 0, { "Off" } }, { 1, { "AB/CD" } }, { 2, {} }, { 3, { "Custom" } } };
    for (const auto& [split, ticked] : splits)
    {
        layer(0).Key_Split = split;
        EXPECT_EQ(tickedTexts(sub(build(), "Key Split")), ticked) << int(split);
    }

    // FX Bypass reads a bit mask: 1 Chorus, 2 Delay, 4 Gate, 8 Panning, 16 Phaser. So 3 ticks
    // Chorus and Delay, 24 = 8+16 ticks Panning and Phaser, and only 255 ticks "All", not 31.
    const std::pair<uint8_t, Rows> bypasses[] = {
        { 0, { "None" } }, { 255, { "All" } }, { 2, { "Delay" } }, { 3, { "Chorus", "Delay" } },
        { 31, { "Chorus", "Delay", "Gate", "Panning", "Phaser" } }, { 24, { "Panning", "Phaser" } } };
    for (const auto& [bypass, ticked] : bypasses)
    {
        synth->fxBypass = bypass;
        EXPECT_EQ(tickedTexts(sub(build(), "FX Bypass")), ticked) << int(bypass);
    }

    for (bool on : { false, true })
    {
        state.quickStackEditMode = on;
        // findId looks up the "qs" item by its id (0x7173) rather than by its position.
        EXPECT_EQ(build().main.findId(menuId("qs"))->ticked, on);
    }
}

TEST_F(MainMenuFixture, ConfigMenuFollowsTheSettings)
{
    auto& settings = processWide().settings;
    settings.polyphony = 32;
    settings.renderQuality = 2;
    settings.hqDistortion = 1;
    settings.padEcoMode = 0;
    // Polyphony ids are 0x10000000 plus the index in 8, 16, 32, 64, 128, so 32 ticks index 2.
    // Render quality 2 ticks "2x Oversampling" and 0 ticks "2x Undersampling".
    EXPECT_EQ(menuRows(build().config),
              (Rows { "8 Voices #10000000", "16 Voices #10000001", "32 Voices #10000002 [x]", "64 Voices #10000003",
                      "128 Voices #10000004", "--", "2x Undersampling #3030", "No Oversampling #39",
                      "2x Oversampling #30 [x]", "--", "HQ Distortion #6864 [x]", "PadSynth Eco Mode #656d" }));

    settings.polyphony = 128;
    settings.renderQuality = 0;
    settings.hqDistortion = 0;
    settings.padEcoMode = 1;
    const auto model = build();
    EXPECT_EQ(tickedTexts(model.config), (Rows { "128 Voices", "2x Undersampling", "PadSynth Eco Mode" }));
    // The Config sub-menu inside main must list the same rows as the standalone config menu.
    EXPECT_EQ(menuRows(*model.main.subMenu("Config")), menuRows(model.config));
}

TEST_F(MainMenuFixture, BendRangeAndFilterTypeMenusFollowTheEditedLayer)
{
    editLayer(1);
    layer(1).Bend_Range_Down = 0;
    layer(1).Bend_Range_Up = 12;
    layer(1).Filter_Type = 7;
    auto model = build();
    // A Down range of 0 ticks "Link", and Down then shows the Up value 12 as its tick.
    EXPECT_EQ(menuRows(model.bendRange), (Rows { "Up >", "Down >", "Link #6c69 [x]" }));
    EXPECT_EQ(tickedTexts(*model.bendRange.subMenu("Up")), (Rows { "12" }));
    const auto* down = model.bendRange.subMenu("Down");
    ASSERT_EQ(down->items.size(), 48u);
    EXPECT_EQ(tickedTexts(*down), (Rows { "12" }));
    // The Down list has 48 entries, and the entry at index 11 carries id 60.
    EXPECT_EQ(down->items[11].id, 60);
    // Filter ids are the type plus one, so Filter_Type 7 ticks "Phaser 8tp" with id 8.
    EXPECT_EQ(menuRows(model.filterType),
              (Rows { "LowPass 12 #1", "LowPass 24 #2", "HghPass 24 #3", "BndPass 24 #4", "BndRjct 24 #5",
                      "HghPass 12 #6", "Formant 24 #7", "Phaser 8tp #8 [x]", "XFilter 12 #9", "XFilter 24 #a",
                      "YFilter 12 #b", "YFilter 24 #c" }));

    // A non-zero Down value unlinks, so "Link" loses its tick and Down ticks its own value.
    layer(1).Bend_Range_Down = 5;
    model = build();
    EXPECT_EQ(menuRows(model.bendRange).back(), "Link #6c69");
    EXPECT_EQ(tickedTexts(*model.bendRange.subMenu("Down")), (Rows { "5" }));
}

TEST_F(MainMenuFixture, PasteItemsFollowTheProcessWideClipboards)
{
    auto& pw = processWide();
    const std::tuple<bool, bool, const char*, const char*> cases[] = {
        { false, false, "Layer #70 (off)", "Program #73 (off)" },
        { true, false, "Layer #70", "Program #73 (off)" },
        { false, true, "Layer #70 (off)", "Program #73" },
    };
    for (const auto& [layerValid, programValid, layerRow, programRow] : cases)
    {
        pw.layerClipboardValid = layerValid;
        pw.programClipboardValid = programValid;
        const auto rows = menuRows(sub(build(), "Paste"));
        EXPECT_EQ(rows.front(), layerRow);
        EXPECT_EQ(rows.back(), programRow);
    }

    // A copy made through one processor's menu enables pasting in another's.
    pw.layerClipboardValid = pw.programClipboardValid = false;
    // "c" is Copy > Layer and "a" is Copy > Program; they set the process-wide flags that the
    // second processor's menu reads.
    run("c");
    run("a");
    CHalvexa second(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    const auto rows = menuRows(*buildMainMenu(second, state).main.subMenu("Paste"));
    EXPECT_EQ(rows.front(), "Layer #70");
    EXPECT_EQ(rows.back(), "Program #73");
}

TEST_F(MainMenuFixture, ProgramListFollowsTheProgramsFolder)
{
    const auto folder = data().getChildFile("Presets").getChildFile("Programs");
    folder.deleteRecursively();
    // Deleting the folder leaves the list empty.
    EXPECT_TRUE(sub(build(), "Programs").items.empty());

    CProgram p;
    std::memset(&p, 0, sizeof p);
    // The list takes ".fxp" files from sub-folders too and leaves out "notes.txt". ".fxp" keeps
    // its whole name because its only dot is the first character.
    for (const char* name : { "Pads/Warm.fxp", "Bass.fxp", "Lead.v2.fxp", ".fxp", "notes.txt" })
    {
        const auto file = folder.getChildFile(name);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE(file.replaceWithData(&p, sizeof p));
    }
    synth->lastProgramFile = folder.getChildFile("Lead.v2.fxp").getFullPathName();

    auto model = build();
    // Each id is 0x50000000 plus the item's index in programFiles, and the tick follows
    // lastProgramFile.
    EXPECT_EQ(menuRows(sub(model, "Programs")),
              (Rows { ".fxp #50000000", "Bass #50000001", "Lead.v2 #50000002 [x]", "Warm #50000003" }));
    juce::StringArray expectedPaths;
    for (const char* name : { ".fxp", "Bass.fxp", "Lead.v2.fxp", "Pads/Warm.fxp" })
        expectedPaths.add(folder.getChildFile(name).getFullPathName());
    EXPECT_EQ(model.programFiles, expectedPaths);

    // Removing Bass renumbers what follows: Lead.v2 moves from 0x50000002 to 0x50000001 and keeps
    // its tick, so ids must be read against the model built with them.
    folder.getChildFile("Bass.fxp").deleteFile();
    model = build();
    EXPECT_EQ(model.programFiles.size(), 3);
    EXPECT_EQ(menuRows(sub(model, "Programs"))[1], "Lead.v2 #50000001 [x]");
}

TEST_F(MainMenuFixture, SkinListFollowsTheSkinsFolderAndTheScale)
{
    const auto skins = data().getChildFile("Skins");
    // Only folders become skins, so the .png file is left out of both the rows and skinFolders;
    // "Night.old" is shown cut to "Night".
    for (const char* name : { "Silver Haze", "Night.old" })
        ASSERT_TRUE(skins.getChildFile(name).createDirectory());
    skins.getChildFile("not a folder.png").replaceWithText("x");
    state.guiScale = 1.5f;

    auto rows = menuRows(sub(build(), "Appearance"));
    // "Default" takes 0x40000000 and each folder takes the next id in list order. The scale ids
    // "x1", "xh", "x2" are fixed, and guiScale 1.5 ticks "1.5x".
    EXPECT_EQ(rows, (Rows { "Default #40000000 [x]", "--", "Night #40000001", "Silver Haze #40000002", "--",
                            "1.0x #7831", "1.5x #7868 [x]", "2.0x #7832" }));
    EXPECT_EQ(synth->skinFolders.size(), 2);

    synth->setSkinName(skins.getChildFile("Silver Haze").getFullPathName());
    state.guiScale = 2.0f;
    EXPECT_EQ(tickedTexts(sub(build(), "Appearance")), (Rows { "Silver Haze", "2.0x" }));

    // A new folder is picked up on the next build: "Amber" comes first among the folders and takes
    // 0x40000001, giving nine rows.
    ASSERT_TRUE(skins.getChildFile("Amber").createDirectory());
    rows = menuRows(sub(build(), "Appearance"));
    EXPECT_EQ(rows[2], "Amber #40000001");
    EXPECT_EQ(rows.size(), 9u);
}

TEST_F(MainMenuFixture, MidiMenuListsDefaultAndCustomFirstAndNeverTheConfig)
{
    const auto midi = data().getChildFile("MIDI");
    ASSERT_TRUE(midi.getChildFile("Default.xml").existsAsFile());   // written by every processor
    auto model = build();
    // "Default" is ticked only when the processor's current map is that file, so the expected row
    // tests the path instead of assuming a tick.
    EXPECT_EQ(menuRows(sub(model, "MIDI")),
              (Rows { "MIDI Learn #6d6c", "MIDI CC Buttons #6563", "MIDI Out #6d6f", "--",
                      ("Default #30000000" + std::string(synth->getMidiMapPath() == midi.getChildFile("Default.xml").getFullPathName() ? " [x]" : "")) }));

    // "config.xml", "readme.txt" and the second "Default.xml" inside Sub do not appear in the
    // rows; files from Sub are listed otherwise.
    for (const char* name : { "Custom.xml", "config.xml", "Alpha.xml", "Sub/Nord Lead 2.xml", "Sub/Default.xml", "readme.txt" })
    {
        midi.getChildFile(name).getParentDirectory().createDirectory();
        midi.getChildFile(name).replaceWithText("<Data/>");
    }
    synth->selectMidiMapFile(midi.getChildFile("Alpha.xml"));
    synth->armMidiLearn();
    synth->ccButtonMode = 1;
    synth->midiOut = 1;
    model = build();
    EXPECT_EQ(menuRows(sub(model, "MIDI")),
              (Rows { "MIDI Learn #6d6c [x]", "MIDI CC Buttons #6563 [x]", "MIDI Out #6d6f [x]", "--", "Default #30000000",
                      "Custom #30000001", "Alpha #30000002 [x]", "Nord Lead 2 #30000003" }));
    // The id 0x30000003 indexes midiMapFiles, so its entry is the full path of the file inside
    // Sub.
    EXPECT_EQ(model.midiMapFiles[3], midi.getChildFile("Sub/Nord Lead 2.xml").getFullPathName());
}

TEST_F(MainMenuFixture, UnisonMenuListsTheTableInOrder)
{
    auto& table = processWide().unisonTable;
    table.count = 3;
    const char* names[] = { "Wide", "Octaves", "Fat" };
    for (int r = 0; r < 3; ++r)
        writeFixedName(table.records[r].name, names[r]);
    // Rows follow the record order, not the alphabet, and only the first count records are shown.
    EXPECT_EQ(menuRows(sub(build(), "Unison")), (Rows { "Wide #20000000", "Octaves #20000001", "Fat #20000002" }));
    table.count = 0;
    EXPECT_TRUE(sub(build(), "Unison").items.empty());
}

TEST_F(MainMenuFixture, BankSelectorRescansAndStopsAt256)
{
    const auto banks = data().getChildFile("Banks");
    banks.deleteRecursively();
    banks.createDirectory();
    // An empty Banks folder gives an empty selector.
    EXPECT_TRUE(buildBankSelector(*synth).items.empty());

    for (int i = 0; i < 300; ++i)
        banks.getChildFile(juce::String::formatted("B%03d.fxb", i)).replaceWithText("x");
    // Renaming B000.fxb to "A.FXB" tests that an upper-case extension is still listed and cut. The
    // renamed file sorts first.
    banks.getChildFile("B000.fxb").moveFileTo(banks.getChildFile("A.FXB"));
    const auto menu = buildBankSelector(*synth);
    // 300 files are capped at 256: "A" plus B001 through B255 is 1 + 255 items. Ids are 1-based,
    // so index 255 has id 256.
    ASSERT_EQ(menu.items.size(), 256u);
    EXPECT_EQ(menu.items[0].text, "A");
    EXPECT_EQ(menu.items[0].id, 1);
    EXPECT_EQ(menu.items[255].text, "B255");
    EXPECT_EQ(menu.items[255].id, 256);
    EXPECT_EQ(tickedTexts(menu), (Rows { "A" }));   // the old bank's name is gone: bank 0
}

TEST_F(MainMenuFixture, ProgramSelectorNumbersAndCutsNames)
{
    synth->setCurrentProgram(4);
    // The stored name keeps ".FXP", which the selector cuts away.
    writeFixedName(synth->getBank().programs[0].name, "Warm Pad.FXP");
    writeFixedName(synth->getBank().programs[4].name, "Lead");
    const auto menu = buildProgramSelector(*synth);
    // The selector always shows 128 slots, each numbered from 1 with three digits and given ids 1
    // to 128. The current program 4 ticks the fifth item.
    ASSERT_EQ(menu.items.size(), 128u);
    EXPECT_EQ(menu.items[0].text, "001: Warm Pad");
    EXPECT_EQ(menu.items[4].text, "005: Lead");
    EXPECT_EQ(menu.items[127].id, 128);
    EXPECT_EQ(tickedTexts(menu), (Rows { "005: Lead" }));
}

TEST_F(MainMenuFixture, EveryFixedIdIsUniqueAndThePopupMenuKeepsTheModel)
{
    const auto model = build();
    auto ids = model.main.allIds();
    std::sort(ids.begin(), ids.end());
    // After sorting, adjacent_find returns end only when no two ids are equal.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());

    // Walk the framework menu alongside the model.
    std::function<void(const juce::PopupMenu&, const Menu&)> compare = [&](const juce::PopupMenu& popup, const Menu& menu) {
        juce::PopupMenu::MenuItemIterator it(popup);
        size_t index = 0;
        while (it.next())
        {
            // ASSERT_LT returns from the lambda if the popup has more items than the model, before
            // indexing past the end.
            ASSERT_LT(index, menu.items.size());
            const auto& expected = menu.items[index++];
            const auto& got = it.getItem();
            EXPECT_EQ(got.isSeparator, expected.separator);
            if (expected.separator)
                continue;
            EXPECT_EQ(got.text, expected.text);
            EXPECT_EQ(got.isTicked, expected.ticked);
            // (The framework greys out an empty sub-menu by itself.)
            if (!expected.hasSubMenu)
            {
                // Only leaf items are checked for enabled, because the framework greys out an
                // empty sub-menu on its own.
                EXPECT_EQ(got.isEnabled, expected.enabled) << expected.text;
            }
            if (expected.hasSubMenu)
            {
                ASSERT_NE(got.subMenu, nullptr);
                compare(*got.subMenu, expected.subMenu);
            }
            else
            {
                // Sub-menu items carry no id in the model, so only leaves compare itemID.
                EXPECT_EQ(got.itemID, expected.id);
            }
        }
        // This also catches a popup that has fewer items than the model.
        EXPECT_EQ(index, menu.items.size());
    };
    compare(toPopupMenu(model.main), model.main);
}
