// The printed legend against the layout: every label on its picture, clear of the other labels
// and of every control that draws itself.

#include "editor/PanelLegend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
namespace layout = halvexa::layout;
namespace legend = halvexa::legend;

bool drawsItself(layout::ControlKind kind)
{
    return kind != layout::ControlKind::ClickArea && kind != layout::ControlKind::StaticImage
        && kind != layout::ControlKind::Tutorial;
}

std::string describe(const legend::Box& b)
{
    return std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.width) + "x"
         + std::to_string(b.height);
}
} // namespace

TEST(PanelLegend, LabelsLieOnTheirPictures)
{
    const legend::Box panel { 0, 0, layout::panelWidth, layout::panelHeight };
    for (const auto& label : legend::labels)
    {
        const auto box = legend::labelBox(label);
        const int sheet = legend::sheetOf(label.control);
        EXPECT_TRUE(legend::contains(sheet == legend::mainPanel ? panel : legend::lowerPanelBox, box))
            << label.control << " " << label.text << " at " << describe(box);
    }
}

TEST(PanelLegend, LabelsDoNotOverlapEachOtherOrTheControls)
{
    const auto& labels = legend::labels;
    const int count = int(std::size(labels));
    for (int i = 0; i < count; ++i)
    {
        const auto box = legend::labelBox(labels[i]);
        const int sheet = legend::sheetOf(labels[i].control);
        for (int j = i + 1; j < count; ++j)
        {
            if (legend::sheetOf(labels[j].control) != sheet)
                continue;
            EXPECT_FALSE(legend::intersects(box, legend::labelBox(labels[j])))
                << labels[i].text << " (" << labels[i].control << ") and " << labels[j].text << " ("
                << labels[j].control << ")";
        }
        for (int row = 0; row < layout::numControls; ++row)
        {
            const auto& c = layout::controls[row];
            if (!drawsItself(c.kind) || legend::sheetOf(c.name) != sheet)
                continue;
            // The lower panels' own controls only meet the print of their own picture.
            if (sheet == legend::mainPanel && legend::contains(legend::lowerPanelBox, legend::boundsOf(c.name)))
                continue;
            EXPECT_FALSE(legend::intersects(box, legend::boundsOf(c.name)))
                << labels[i].text << " (" << labels[i].control << ") covers " << c.name;
        }
    }
}

TEST(PanelLegend, EveryKnobHasALabel)
{
    for (const auto& c : layout::controls)
    {
        if (c.kind != layout::ControlKind::ParameterKnob && c.kind != layout::ControlKind::ImageKnob
            && c.kind != layout::ControlKind::PitchWheel && c.kind != layout::ControlKind::ModWheel)
            continue;
        // A label of a knob at the same place serves the knobs of the other lower panels; the wave
        // pitch knobs are named between their step areas.
        const std::string name = c.name;
        bool labelled = name == "waveCoarseKnob" || name == "waveFinetuneKnob";
        for (const auto& label : legend::labels)
        {
            const auto r = legend::boundsOf(label.control);
            labelled = labelled || (r.x == c.x && r.y == c.y && r.width == c.width && r.height == c.height);
        }
        EXPECT_TRUE(labelled) << c.name;
    }
}
