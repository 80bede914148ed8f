// The MIDI controller help against the processor: each control entry of the slides names what the
// processor writes when that controller moves, found by watching the layer's fields change.

#include "processor/DispatchFixture.h"

#include "controls/TutorialSlides.h"
#include "controls/ControllerHelp.h"

#include <cstring>
#include <set>
#include <string>

namespace
{
using ControllerHelp = DispatchFixture;

// The fields of a layer whose bytes differ between two copies.
std::set<int> changedFields(const CLayer& before, const CLayer& after)
{
    std::set<int> changed;
    const auto* a = reinterpret_cast<const uint8_t*>(&before);
    const auto* b = reinterpret_cast<const uint8_t*>(&after);
    for (int f = 0; f < kNumLayerFields; ++f)
    {
        const auto& field = kLayerFields[f];
        // The settings only; the renderer's own state moves with every block.
        if (field.kind != FieldKind::Byte && field.kind != FieldKind::Pair)
            continue;
        const int size = field.kind == FieldKind::Pair ? 4 : field.size; // a pair's value half only
        if (std::memcmp(a + field.offset, b + field.offset, size_t(size)) != 0)
            changed.insert(f);
    }
    return changed;
}

std::string nameOfField(int f, int bit)
{
    for (const auto& entry : controller_help::kFieldNames)
        if (std::strcmp(entry.field, kLayerFields[f].name) == 0 && entry.bit == bit)
            return entry.name;
    return "(no help name for " + std::string(kLayerFields[f].name) + ")";
}
} // namespace

TEST_F(ControllerHelp, EveryControlEntryNamesTheFieldItsControllerWrites)
{
    for (const auto& entry : kMidiControlNames)
    {
        const juce::String shown = halvexa::tutorial::entryText(entry, false);
        EXPECT_TRUE(shown.isNotEmpty() && !shown.containsChar('_')) << entry.name << ": \"" << shown << "\"";
        // Sweep the controller and collect every field of layer A it moved.
        std::set<int> moved;
        int bit = -1;
        for (int v : { 0, 127, 64, 1, 0 })
        {
            const CLayer before = layer(0);
            controller(entry.id, v);
            // Wave and wave-bank controllers write their names from the loader threads: those
            // writes land here, with the controller that asked for them.
            processor->waitForWaveLoads();
            for (int f : changedFields(before, layer(0)))
                moved.insert(f);
            // The amp shape controllers each set one bit of one byte.
            if (const int diff = before.Amp_Shapes ^ layer(0).Amp_Shapes; diff != 0)
                bit = diff == 1 ? 0 : diff == 2 ? 1 : 2;
        }
        // Controllers that write no one setting of the layer (the wheel, morph assign, layer on/off,
        // waves, PAD mode, button mode, the arpeggiator choice) are said in words of their own.
        const ControlRow* row = controller_help::rowFor(entry.id);
        ASSERT_NE(row, nullptr) << entry.name;
        if (row->field < 0 || row->action == ControlAction::ArpeggiatorMode)
            continue;
        ASSERT_EQ(moved.size(), 1u) << "CC " << entry.id << " " << entry.name;
        EXPECT_EQ(shown.toStdString(), nameOfField(*moved.begin(), bit)) << "CC " << entry.id << " " << entry.name;
    }
}

TEST_F(ControllerHelp, EveryButtonEntryHasANameAndAPanelButton)
{
    for (const auto& entry : kMidiButtonNames)
    {
        const juce::String shown = halvexa::tutorial::entryText(entry, true);
        EXPECT_TRUE(shown.isNotEmpty() && !shown.containsChar('_')) << entry.name;
        EXPECT_NE(controller_help::buttonFor(entry.id), nullptr) << entry.name;
    }
}
