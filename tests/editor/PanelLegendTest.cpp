// The printed legend against the layout: every label on its picture, clear of the other labels
// and of every control that draws itself.

#include "editor/PanelLegend.h"
#include "controls/HalvexaScalableObject.h"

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

namespace
{
juce::Image embeddedImage(const juce::String& name)
{
    int size = 0;
    const void* data = getEmbeddedResource((name + "_png").toRawUTF8(), size);
    return data != nullptr ? juce::ImageFileFormat::loadFrom(data, size_t(size)) : juce::Image();
}

// Whether the box (editor units, at a step) holds a pixel of the print's brightness.
bool hasPrint(const juce::Image& image, const legend::Box& box, int step, int originX, int originY)
{
    const double k = step / 10.0;
    const int x0 = int((box.x - originX) * k), y0 = int((box.y - originY) * k);
    const int x1 = int((box.x - originX + box.width) * k), y1 = int((box.y - originY + box.height) * k);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (image.getPixelAt(x, y).getBrightness() > 0.6f)
                return true;
    return false;
}
} // namespace

TEST(PanelLegend, EmbeddedPicturesPrintEveryLabelInItsBox)
{
    const std::pair<int, const char*> sheets[] = { { legend::mainPanel, "gui" }, { 3, "gui_wave" }, { 1, "gui_gate" },
                                                   { 2, "gui_mod" }, { 0, "gui_delay" } };
    for (int step : { 10, 20, 40 })
        for (const auto& [sheet, name] : sheets)
        {
            const auto image = embeddedImage(juce::String(name) + "_" + juce::String(step) + "x");
            ASSERT_TRUE(image.isValid()) << name << " " << step;
            const int originX = sheet == legend::mainPanel ? 0 : legend::lowerPanelX;
            const int originY = sheet == legend::mainPanel ? 0 : legend::lowerPanelY;
            for (const auto& label : legend::labels)
            {
                if (legend::sheetOf(label.control) != sheet)
                    continue;
                EXPECT_TRUE(hasPrint(image, legend::labelBox(label), step, originX, originY))
                    << label.text << " of " << label.control << " on " << name << " at " << step;
            }
        }
}
