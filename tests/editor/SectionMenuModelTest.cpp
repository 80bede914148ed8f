// The section preset menu as data: its entries for each edited layer, kind and panel page, and what
// each chosen result does to the bank and the preset files.

#include "processor/CHalvexa.h"
#include "editor/SectionMenuModel.h"
#include "processor/PresetManager.h"
#include "patches/SectionPresetKinds.h"
#include "support/MessageLoopWait.h"
#include "support/ScriptedProcessorTest.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace halvexa;
namespace result = halvexa::section_menu_result;

namespace
{
// Section kind numbers as buildSectionMenu, createSectionPreset and applySectionMenuResult take
// them; gate and modulation gate are the two kinds that can gain the step entries.
constexpr int kLfo1 = 0;
constexpr int kFilter = 6;
constexpr int kGate = 8;
constexpr int kModGate = 9;

// "text" for an item ("*text" when ticked, "text>" for a sub-menu), "-" for a separator.
std::vector<std::string> texts(const std::vector<SectionMenuItem>& items)
{
    // Only the top level is flattened; a sub-menu shows as its text plus ">", and its own entries
    // are read through findSubMenu. A ticked "1x" item comes out as "*1x".
    std::vector<std::string> out;
    for (const auto& item : items)
    {
        switch (item.type)
        {
            case SectionMenuItem::Type::separator: out.push_back("-"); break;
            case SectionMenuItem::Type::subMenu: out.push_back(item.text.toStdString() + ">"); break;
            case SectionMenuItem::Type::item:
                out.push_back((item.ticked ? "*" : "") + item.text.toStdString());
                break;
        }
    }
    return out;
}

std::vector<int> results(const std::vector<SectionMenuItem>& items)
{
    // Parallel to texts(), so separators and sub-menu headers appear here too; the tests expect 0
    // for them.
    std::vector<int> out;
    for (const auto& item : items)
        out.push_back(item.result);
    return out;
}

const SectionMenuItem* findSubMenu(const SectionMenuModel& model, const char* text)
{
    // The text is matched without the ">" that texts() adds, and the first top-level match wins.
    // The pointer points into model.items, so it is only usable while that model lives; nullptr
    // when absent, which is why callers assert before using it.
    for (const auto& item : model.items)
        if (item.type == SectionMenuItem::Type::subMenu && item.text == text)
            return &item;
    return nullptr;
}

bool holdsFloats(const LayerField& f)
{
    // These three kinds are the ones whose bytes the tests treat as consecutive 4-byte floats,
    // walking f.size / 4 of them.
    return f.kind == FieldKind::Pair || f.kind == FieldKind::Float || f.kind == FieldKind::FloatArray;
}

// A float as it comes back from a preset's XML text: six significant digits.
float roundedThroughText(float v)
{
    // "%g" keeps six significant digits, so 0.1234567 comes back as 0.123457. Later tests compare
    // pasted floats exactly against this rounding.
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v));
    return float(std::strtod(text, nullptr));
}

// Built on ScriptedProcessorTest, which supplies the synth, the test home and the scripted dialogs
// used below.
class SectionMenuTest : public ScriptedProcessorTest
{
protected:
    // User presets of a kind live in Zone/<kind>; a kind's default lives in Layer/<kind>.xml, as
    // the deletion and existence checks below rely on.
    juce::File presets = home.dataFolder().getChildFile("Presets");


    PresetManager& manager() { return synth->getPresetManager(); }
    CProgram& program() { return synth->getCurrentProgramRecord(); }
    juce::File zone(const char* kind) { return presets.getChildFile("Zone").getChildFile(kind); }

    // Writes a one-element settings file whose attributes are given as raw XML text; the ASSERT
    // only ends this helper, not the calling test.
    void writeUserPreset(const char* kind, const char* name, const char* attributes)
    {
        zone(kind).createDirectory();
        ASSERT_TRUE(zone(kind).getChildFile(juce::String(name) + ".xml")
                            .replaceWithText(juce::String("<settings ") + attributes + "/>"));
    }

    SectionMenuModel build(int kind, const SectionMenuContext& context)
    {
        // Rescanning before every build makes presets written or deleted since the previous build
        // show up in the new model.
        manager().scanPresets();
        return buildSectionMenu(manager(), kind, context);
    }

    // The number of the listed preset with this name.
    static int numberOf(const SectionMenuModel& model, const char* name)
    {
        // Numbers are 1-based positions in model.presets, and 0 means not listed. With presets
        // default, "A", "b", "A" is 2 and "b" is 3, matching the results {0, 0, 2, 3} below.
        for (size_t i = 0; i < model.presets.size(); ++i)
            if (model.presets[i].name == name)
                return int(i) + 1;
        return 0;
    }
};
} // namespace

TEST_F(SectionMenuTest, EditSubMenuOffersEveryLayerButTheEditedOne)
{
    writeUserPreset("FILTER", "b", "filter_type=\"1\"");
    writeUserPreset("FILTER", "A", "filter_type=\"2\"");

    // Context fields in order: edited layer 1 (B), panel page 3, gate menu off. The default is
    // presets[0] and reached through Edit, so the user presets after the separator are numbered
    // from 2.
    const SectionMenuModel model = build(kFilter, { 1, 3, false });
    EXPECT_EQ(texts(model.items), (std::vector<std::string> { "Edit>", "-", "A", "b" }));
    EXPECT_EQ(results(model.items), (std::vector<int> { 0, 0, 2, 3 }));
    const auto* edit = findSubMenu(model, "Edit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(texts(edit->subItems), (std::vector<std::string> { "Paste to All Layers", "Paste to Layer A",
                                                                 "Paste to Layer C", "Paste to Layer D", "-",
                                                                 "Reset", "Save" }));
    // Paste to Layer k carries -10 - k (A -10, C -12, D -13) and all layers -14; Reset carries 1,
    // the default preset's own number, and Save -1.
    EXPECT_EQ(results(edit->subItems), (std::vector<int> { -14, -10, -12, -13, 0, 1, -1 }));
    ASSERT_EQ(model.presets.size(), 3u);
    EXPECT_TRUE(model.presets[0].isDefault);

    // sectionMenuContextOf collects the edit layer from the bank's globals, the page from the
    // processor and the gate flag from the preset manager.
    synth->getBank().globals.editLayer = 2;
    synth->panelPage = 1;
    manager().gateMenu = true;
    const auto context = sectionMenuContextOf(*synth);
    EXPECT_EQ(context.editLayer, 2);
    EXPECT_EQ(context.panelPage, 1);
    EXPECT_TRUE(context.gateMenu);

    // For every edited layer the Edit sub-menu keeps seven entries: all layers, the three other
    // layers, a separator, Reset and Save.
    for (int layer = 0; layer < kNumLayers; ++layer)
    {
        const auto sub = findSubMenu(build(kFilter, { layer, 3, false }), "Edit")->subItems;
        const std::string own = std::string("Paste to Layer ") + char('A' + layer);
        EXPECT_EQ(sub.size(), 7u) << layer;
        for (const auto& item : sub)
            EXPECT_NE(item.text.toStdString(), own);
    }

    // The popup menu carries the same entries and numbers.
    const auto popup = toPopupMenu(model);
    // The iterator walks the top level only; sub-menu sizes are added from each header's own menu,
    // 7 entries minus the separator.
    juce::PopupMenu::MenuItemIterator it(popup);
    std::vector<int> ids;
    int editEntries = 0;
    while (it.next())
    {
        ids.push_back(it.getItem().itemID);
        if (it.getItem().subMenu != nullptr)
            editEntries += it.getItem().subMenu->getNumItems();
    }
    EXPECT_EQ(ids, (std::vector<int> { 0, 0, 2, 3 }));
    EXPECT_EQ(editEntries, 6);  // the separator is not an item
}

TEST_F(SectionMenuTest, KindWithoutDefaultShowsOnlyItsPresets)
{
    // With the default file gone the kind has no default, so the menu holds no Edit sub-menu or
    // separator in this context and the user preset takes number 1.
    ASSERT_TRUE(presets.getChildFile("Layer").getChildFile("GATE.xml").deleteFile());
    writeUserPreset("GATE", "Pulse", "gate0=\"1\"");

    const SectionMenuModel model = build(kGate, { 0, kGatePanelPage, true });
    EXPECT_EQ(texts(model.items), (std::vector<std::string> { "Pulse" }));
    EXPECT_EQ(results(model.items), (std::vector<int> { 1 }));

    // Kinds outside the known range give an empty model marked kind -1. Applying anything changes
    // nothing, and showSectionMenu answers at once, before any message delivery, with a single
    // false.
    for (int kind : { -1, 11, 100 })
    {
        const SectionMenuModel none = build(kind, {});
        EXPECT_EQ(none.kind, -1);
        EXPECT_TRUE(none.items.empty());
        EXPECT_EQ(applySectionMenuResult(manager(), none, 1, false, {}), SectionMenuOutcome::unchanged);
        std::vector<bool> refreshes;
        showSectionMenu(manager(), kind, {}, { 10, 20, 300, 40 }, [&refreshes](bool r) { refreshes.push_back(r); });
        EXPECT_EQ(refreshes, (std::vector<bool> { false })) << kind;
    }
}

TEST_F(SectionMenuTest, StepSequencerPagesAddSpeedWithTicksAndRepeat)
{
    struct Case
    {
        int kind;
        bool gateMenu;
        int panelPage;
        bool stepEntries;
    };
    // Speed and Repeat appear only for the two gate kinds, with the gate menu on, on pages 1 and
    // 2; every other row expects just Edit and the separator.
    const Case cases[] = {
        { kGate, true, 1, true },     { kGate, true, 2, true },      { kModGate, true, 1, true },
        { kModGate, true, 2, true },  { kGate, true, 0, false },     { kGate, true, 3, false },
        { kGate, false, 1, false },   { kFilter, false, 2, false },
    };
    for (const auto& c : cases)
    {
        const auto model = build(c.kind, { 0, c.panelPage, c.gateMenu });
        const auto expected = c.stepEntries ? std::vector<std::string> { "Edit>", "Speed>", "Repeat>", "-" }
                                            : std::vector<std::string> { "Edit>", "-" };
        EXPECT_EQ(texts(model.items), expected) << c.kind << " " << c.panelPage << " " << c.gateMenu;
    }

    const auto gateMenu = build(kGate, { 0, 1, true });
    const auto repeat = findSubMenu(gateMenu, "Repeat");
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(texts(repeat->subItems), (std::vector<std::string> { "Each 4", "Each 8", "Each 16" }));
    EXPECT_EQ(results(repeat->subItems), (std::vector<int> { -19, -20, -21 }));

    // Gate_Speed 5 ticks 0.5x, 3 ticks 2x, and 4 or any other value (0, 9 here) ticks 1x; the
    // result numbers stay -15 to -17 whatever is ticked.
    const std::pair<uint8_t, std::vector<std::string>> ticks[] = {
        { 5, { "*0.5x", "1x", "2x" } }, { 4, { "0.5x", "*1x", "2x" } }, { 0, { "0.5x", "*1x", "2x" } },
        { 9, { "0.5x", "*1x", "2x" } }, { 3, { "0.5x", "1x", "*2x" } },
    };
    for (const auto& [speed, expected] : ticks)
    {
        program().layers[2].Gate_Speed = speed;
        // Layer 0 holds the 2x value while layer 2 is edited, so a tick taken from the wrong layer
        // would show as "*2x".
        program().layers[0].Gate_Speed = 3;  // another layer's speed plays no part
        const auto model = build(kGate, { 2, 2, true });
        const auto menu = findSubMenu(model, "Speed");
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(texts(menu->subItems), expected) << int(speed);
        EXPECT_EQ(results(menu->subItems), (std::vector<int> { -15, -16, -17 }));
    }
}

TEST_F(SectionMenuTest, ResultsPasteResetSpeedAndRepeat)
{
    writeUserPreset("LFO1", "Slow", "lfo1_rate_0_=\"0.75\" lfo1_waveform=\"3\"");
    const SectionMenuContext context { 1, 3, false };
    auto model = build(kLfo1, context);
    // Snapshot for byte comparisons with memcmp, which also catches changes in bytes no field
    // names.
    const CProgram before = program();

    // Dismissed: nothing changes, the editor refreshes anyway.
    EXPECT_EQ(applySectionMenuResult(manager(), model, result::dismissed, false, context), SectionMenuOutcome::refresh);
    EXPECT_EQ(std::memcmp(&before, &program(), sizeof before), 0);

    // A user preset goes into the edited layer only.
    EXPECT_EQ(applySectionMenuResult(manager(), model, numberOf(model, "Slow"), false, context),
              SectionMenuOutcome::refresh);
    EXPECT_FLOAT_EQ(program().layers[1].Lfo1_Rate.value, 0.75f);
    EXPECT_EQ(program().layers[1].Lfo1_Waveform, 3);
    for (int layer : { 0, 2, 3 })
        EXPECT_EQ(std::memcmp(&before.layers[layer], &program().layers[layer], sizeof(CLayer)), 0) << layer;

    // "Reset" pastes the default into the edited layer.
    CProgram expected = before;
    // The expected program is made by the manager's own default preset pasting into a copy, so the
    // check does not depend on what the default holds.
    for (const auto& p : manager().getPresets())
        if (p->isDefault && p->getKind() == kLfo1)
            p->pasteInto(expected.layers[1]);
    EXPECT_EQ(applySectionMenuResult(manager(), model, numberOf(model, "LFO1"), false, context),
              SectionMenuOutcome::refresh);
    EXPECT_EQ(std::memcmp(&expected, &program(), sizeof expected), 0);
    // Restores the program so the speed checks start from the snapshot.
    program() = before;

    // Speeds on the edited layer.
    const std::pair<int, uint8_t> speeds[] = { { result::speedHalf, 5 }, { result::speedNormal, 4 },
                                               { result::speedDouble, 3 } };
    // Results are applied one after another to the same layer; speedHalf sets 5, speedNormal 4,
    // speedDouble 3, matching the tick table above.
    for (const auto& [chosen, speed] : speeds)
    {
        EXPECT_EQ(applySectionMenuResult(manager(), model, chosen, false, context), SectionMenuOutcome::refresh);
        EXPECT_EQ(program().layers[1].Gate_Speed, speed) << chosen;
        EXPECT_EQ(program().layers[0].Gate_Speed, before.layers[0].Gate_Speed);
    }

    // Repeats act on the row of the panel page shown.
    auto& layer = program().layers[1];
    // Step i holds i + 1 on the gate row and (i + 1) / 32 on the modulation row, so each step's
    // source can be read back after a repeat.
    const auto fillRows = [&layer] {
        for (int i = 0; i < kNumGateSteps; ++i)
        {
            layer.gate[i] = uint8_t(i + 1);
            layer.mod_values[i] = float(i + 1) / 32.0f;
        }
    };
    struct RepeatCase
    {
        int page;
        int chosen;
        int n;         // the repeat length seen on the gate row (0: untouched)
        int nModRow;   // the same on the modulation row
    };
    // Page 1 repeats the gate row, page 2 the modulation row, and pages 0 and 3 touch neither,
    // though each case still asks for a refresh.
    const RepeatCase repeats[] = {
        { 1, result::repeatEach4, 4, 0 },  { 1, result::repeatEach16, 16, 0 }, { 2, result::repeatEach8, 0, 8 },
        { 0, result::repeatEach4, 0, 0 },  { 3, result::repeatEach8, 0, 0 },
    };
    for (const auto& r : repeats)
    {
        fillRows();
        const SectionMenuContext page { 1, r.page, true };
        EXPECT_EQ(applySectionMenuResult(manager(), model, r.chosen, false, page), SectionMenuOutcome::refresh);
        for (int i = 0; i < kNumGateSteps; ++i)
        {
            // After "Each n" step i equals step i % n; with n 4, step 9 takes step 1's value, so
            // gate[9] becomes 2.
            const int gateFrom = r.n ? i % r.n : i;
            const int modFrom = r.nModRow ? i % r.nModRow : i;
            EXPECT_EQ(layer.gate[i], gateFrom + 1) << r.page << " " << i;
            EXPECT_EQ(layer.mod_values[i], float(modFrom + 1) / 32.0f) << r.page << " " << i;
        }
    }
    // The last repeat case left both rows as fillRows set them, and these two direct calls, one
    // with 32 and one with -3, must leave the gate row that way too.
    repeatGateSteps(program(), 1, 1, 32);  // nothing to repeat
    repeatGateSteps(program(), 1, 1, -3);
    for (int i = 0; i < kNumGateSteps; ++i)
        EXPECT_EQ(layer.gate[i], i + 1);
}

TEST_F(SectionMenuTest, ShiftDeletesUserPresetsOnlyAndReopens)
{
    writeUserPreset("LFO1", "Slow", "lfo1_rate_0_=\"0.75\"");
    writeUserPreset("LFO1", "Fast", "lfo1_rate_0_=\"0.25\"");
    const SectionMenuContext context { 0, 3, false };
    auto model = build(kLfo1, context);
    const CProgram before = program();

    // Shift on the default asks for the menu to reopen, but its file in Layer stays.
    EXPECT_EQ(applySectionMenuResult(manager(), model, numberOf(model, "LFO1"), true, context),
              SectionMenuOutcome::reopen);
    EXPECT_TRUE(presets.getChildFile("Layer").getChildFile("LFO1.xml").existsAsFile());

    // Shift on a user preset deletes only that file and leaves the program untouched.
    EXPECT_EQ(applySectionMenuResult(manager(), model, numberOf(model, "Slow"), true, context),
              SectionMenuOutcome::reopen);
    EXPECT_FALSE(zone("LFO1").getChildFile("Slow.xml").exists());
    EXPECT_TRUE(zone("LFO1").getChildFile("Fast.xml").exists());
    EXPECT_EQ(std::memcmp(&before, &program(), sizeof before), 0);

    // The reopened menu no longer lists it; the old menu's number for it now does nothing.
    const auto reopened = build(kLfo1, context);
    EXPECT_EQ(texts(reopened.items), (std::vector<std::string> { "Edit>", "-", "Fast" }));
    // The stale model still lists "Slow" at its old number; applying it now changes nothing yet
    // still asks for a refresh, as does the unknown number 99.
    EXPECT_EQ(applySectionMenuResult(manager(), model, numberOf(model, "Slow"), false, context),
              SectionMenuOutcome::refresh);
    EXPECT_EQ(std::memcmp(&before, &program(), sizeof before), 0);
    EXPECT_EQ(applySectionMenuResult(manager(), model, 99, false, context), SectionMenuOutcome::refresh);
}

TEST_F(SectionMenuTest, SaveOpensTheDialogAndAsksForNoRefresh)
{
    program().layers[2].Lfo1_Rate.value = 0.625f;
    synth->getBank().globals.editLayer = 2;
    const SectionMenuContext context { 2, 3, false };
    const auto model = build(kLfo1, context);

    // The first scripted answer cancels the dialog: Save reports false through the callback and
    // writes no file.
    dialogs.textAnswers = { { false, {} } };
    std::vector<bool> answers;
    const auto record = [&answers](bool saved) { answers.push_back(saved); };
    EXPECT_EQ(applySectionMenuResult(manager(), model, result::save, false, context, record),
              SectionMenuOutcome::unchanged);
    ASSERT_EQ(dialogs.prompts.size(), 1u);
    EXPECT_EQ(dialogs.prompts[0].title, "Save Preset");
    EXPECT_EQ(answers, (std::vector<bool> { false }));
    EXPECT_EQ(zone("LFO1").findChildFiles(juce::File::findFiles, false).size(), 0);

    // The second answer names the preset; it is saved from the edited layer 2, whose 0.625 has an
    // exact short text form.
    dialogs.textAnswers = { { true, "Mine" } };
    EXPECT_EQ(applySectionMenuResult(manager(), model, result::save, false, context, record),
              SectionMenuOutcome::unchanged);
    EXPECT_EQ(answers, (std::vector<bool> { false, true }));
    const auto saved = zone("LFO1").getChildFile("Mine.xml");
    ASSERT_TRUE(saved.existsAsFile());
    EXPECT_TRUE(saved.loadFileAsString().contains("lfo1_rate_0_=\"0.625\""));
}

TEST_F(SectionMenuTest, CopyToLayersChangesOnlyTheSectionsFields)
{
    // Every layer distinct in every byte that has a value, floats with more digits than the text keeps.
    for (int l = 0; l < kNumLayers; ++l)
    {
        auto& layer = program().layers[l];
        int index = 0;
        // Each field gets bytes that differ per layer: floats from layer and field index with
        // seven digits, more than "%g" keeps; text "name<l>"; other bytes l * 37 + index + i,
        // which wraps past 255.
        for (const auto& f : kLayerFields)
        {
            uint8_t* at = fieldBytes(layer, f);
            ++index;
            if (holdsFloats(f))
            {
                for (int i = 0; i < f.size / 4; ++i)
                {
                    const float v = 0.1234567f * float(l + 1) + 0.0010101f * float(index + i);
                    std::memcpy(at + 4 * i, &v, 4);
                }
            }
            else if (f.kind == FieldKind::Text)
            {
                std::memset(at, 0, f.size);
                std::snprintf(reinterpret_cast<char*>(at), f.size, "name%d", l);
            }
            else
            {
                for (int i = 0; i < f.size; ++i)
                    at[i] = uint8_t(l * 37 + index + i);
            }
        }
    }

    for (int kind = 0; kind < kNumPresetKinds; ++kind)
    {
        const auto sectionKind = createSectionPreset(kind);
        // The bytes of the kind's fields, from its own table.
        std::vector<const LayerField*> fields;
        // Marks every byte offset the kind's keys name, so all bytes outside its fields can be
        // required to stay as they were.
        std::vector<bool> covered(sizeof(CLayer), false);
        for (const auto& row : sectionKind->getKeys())
        {
            const LayerField* f = findLayerField(row.field);
            ASSERT_NE(f, nullptr) << row.field;
            fields.push_back(f);
            for (int i = 0; i < f->size; ++i)
                covered[size_t(f->offset + i)] = true;
        }
        ASSERT_FALSE(fields.empty());

        const CProgram before = program();
        const SectionMenuContext context { 1, 3, false };
        const auto model = build(kind, context);
        // pasteToLayerA - 2 is -12, Paste to Layer C: the section of the edited layer 1 is copied
        // into layer index 2.
        EXPECT_EQ(applySectionMenuResult(manager(), model, result::pasteToLayerA - 2, false, context),
                  SectionMenuOutcome::refresh);

        // The source layer and the two uninvolved layers stay identical byte for byte.
        for (int l : { 0, 1, 3 })
            EXPECT_EQ(std::memcmp(&before.layers[l], &program().layers[l], sizeof(CLayer)), 0) << kind << " " << l;
        const auto* was = reinterpret_cast<const uint8_t*>(&before.layers[2]);
        const auto* now = reinterpret_cast<const uint8_t*>(&program().layers[2]);
        for (size_t i = 0; i < sizeof(CLayer); ++i)
        {
            if (covered[i])
                continue;
            ASSERT_EQ(was[i], now[i]) << kind << " byte " << i;
        }
        const CLayer& from = before.layers[1];
        const CLayer& to = program().layers[2];
        for (const auto* f : fields)
        {
            // Floats arrive with six significant digits, so the target must equal the source after
            // the same text rounding, not the source itself.
            if (holdsFloats(*f))
            {
                for (int i = 0; i < f->size / 4; ++i)
                {
                    float a = 0, b = 0;
                    std::memcpy(&a, fieldBytes(from, *f) + 4 * i, 4);
                    std::memcpy(&b, fieldBytes(to, *f) + 4 * i, 4);
                    EXPECT_EQ(b, roundedThroughText(a)) << f->name << "[" << i << "]";
                }
            }
            else if (f->kind == FieldKind::Text)
            {
                EXPECT_STREQ(reinterpret_cast<const char*>(fieldBytes(to, *f)),
                             reinterpret_cast<const char*>(fieldBytes(from, *f)))
                        << f->name;
            }
            else
            {
                EXPECT_EQ(std::memcmp(fieldBytes(to, *f), fieldBytes(from, *f), f->size), 0) << f->name;
            }
        }
        // Restores the program so every kind starts from the same distinct layers.
        program() = before;
    }

    // "Paste to All Layers" gives every layer the edited layer's section, the edited one included.
    const CProgram before = program();
    const SectionMenuContext context { 3, 3, false };
    const auto model = build(kFilter, context);
    EXPECT_EQ(applySectionMenuResult(manager(), model, result::pasteToAllLayers, false, context),
              SectionMenuOutcome::refresh);
    // Paste to All Layers also rewrites the edited layer 3 itself, so its own Fil_Attack comes
    // back rounded; the LFO field outside the filter section keeps each layer's value.
    for (int l = 0; l < kNumLayers; ++l)
    {
        EXPECT_EQ(program().layers[l].Filter_Type, before.layers[3].Filter_Type) << l;
        EXPECT_EQ(program().layers[l].Fil_Attack.value, roundedThroughText(before.layers[3].Fil_Attack.value)) << l;
        EXPECT_EQ(program().layers[l].Lfo1_Rate.value, before.layers[l].Lfo1_Rate.value) << l;
    }
}

TEST_F(SectionMenuTest, ShownMenuAnswersOnlyWhileTheProcessorLives)
{
    std::vector<bool> refreshes;
    const auto record = [&refreshes](bool r) { refreshes.push_back(r); };
    // With a live processor the answer comes only once the dismissal is delivered through the
    // message loop, and it asks for a refresh.
    showSectionMenu(manager(), kFilter, { 1, 3, false }, { 10, 20, 300, 40 }, record);
    EXPECT_TRUE(refreshes.empty());
    ASSERT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    ASSERT_TRUE(deliverPendingMessages());
    EXPECT_EQ(refreshes, (std::vector<bool> { true }));

    // A menu still open when the processor goes never calls back into it.
    showSectionMenu(manager(), kFilter, { 1, 3, false }, { 10, 20, 300, 40 }, record);
    // Destroying the processor while the menu is open must drop its callback, so the later
    // dismissal adds nothing to refreshes.
    synth.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE(deliverPendingMessages());
    EXPECT_EQ(refreshes.size(), 1u);
}
