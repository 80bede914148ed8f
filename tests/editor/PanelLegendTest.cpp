// The printed legend against the layout: every label on its picture, clear of the other labels
// and of every control that draws itself.

#include "editor/PanelLegend.h"
#include "controls/HalvexaScalableObject.h"

#include <gtest/gtest.h>

#include <algorithm>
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
bool hasPrint(const juce::Image& image, const legend::Box& box, int step, int originX, int originY,
              float brightness = 0.6f)
{
    const double k = step / 10.0;
    const int x0 = int((box.x - originX) * k), y0 = int((box.y - originY) * k);
    const int x1 = int((box.x - originX + box.width) * k), y1 = int((box.y - originY + box.height) * k);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (image.getPixelAt(x, y).getBrightness() > brightness)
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
            for (const auto& loose : legend::looseLabels)
                if (loose.sheet == sheet)
                {
                    const legend::Box box { loose.x, loose.y, legend::textWidth(loose.text), legend::capitalHeight };
                    EXPECT_TRUE(hasPrint(image, box, step, originX, originY)) << loose.text << " on " << name;
                }
            if (legend::productName.sheet == sheet)
            {
                EXPECT_TRUE(hasPrint(image, legend::nameBox(legend::productName), step, originX, originY, 0.5f))
                    << "the product name on " << name << " at " << step;
            }
        }
}

namespace
{
// Everything printed on the pictures as one list: texts of every table, the product name and the
// preset marks, each on the sheets it is printed on.
struct Print
{
    std::string what;
    legend::Box box;
    int sheet;
    int captionSide; // +1 printed below its control, −1 above, 0 neither
    bool mark;
};

std::vector<Print> allPrints()
{
    std::vector<Print> prints;
    for (const auto& label : legend::labels)
    {
        const int side = label.place == legend::Place::below ? 1 : label.place == legend::Place::above ? -1 : 0;
        prints.push_back({ std::string(label.text) + " (" + label.control + ")", legend::labelBox(label),
                           legend::sheetOf(label.control), side, false });
    }
    for (const auto& title : legend::titles)
        prints.push_back({ title.text, { title.x, title.y, legend::textWidth(title.text), legend::capitalHeight },
                           title.sheet, 0, false });
    for (const auto& loose : legend::looseLabels)
        prints.push_back({ loose.text, { loose.x, loose.y, legend::textWidth(loose.text), legend::capitalHeight },
                           loose.sheet, 0, false });
    for (const auto& frame : legend::frames)
        if (frame.title != nullptr)
            prints.push_back({ frame.title,
                               { frame.x + 4, frame.y + 3, legend::textWidth(frame.title), legend::capitalHeight },
                               legend::mainPanel, 0, false });
    prints.push_back({ legend::productName.text, legend::nameBox(legend::productName), legend::productName.sheet, 0,
                       false });
    for (const auto& mark : legend::presetMarks)
        for (int sheet : { legend::mainPanel, 0, 1, 2, 3 })
            if (legend::markPrintedOn(mark, sheet))
                prints.push_back({ std::string("mark of ") + mark.control, legend::markBox(mark), sheet, 0, true });
    return prints;
}

legend::Box grown(const legend::Box& b, int by)
{
    return { b.x - by, b.y - by, b.width + 2 * by, b.height + 2 * by };
}

bool sameBox(const legend::Box& a, const legend::Box& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Blank units between two boxes along one axis (negative when they overlap on it).
int gapX(const legend::Box& a, const legend::Box& b)
{
    return std::max(b.x - (a.x + a.width), a.x - (b.x + b.width));
}
int gapY(const legend::Box& a, const legend::Box& b)
{
    return std::max(b.y - (a.y + a.height), a.y - (b.y + b.height));
}
} // namespace

// Prints read as one only where they are meant to: no two touch, two on one line keep clearly more
// than a letter's spacing between them (5 units, near the 7 of a word space), and a caption keeps a
// line clear on the side away from its control, so it is not read with the next control's caption.
TEST(PanelLegend, PrintsStandApartFromEachOther)
{
    const auto prints = allPrints();
    for (size_t i = 0; i < prints.size(); ++i)
        for (size_t j = 0; j < prints.size(); ++j)
        {
            const auto& a = prints[i];
            const auto& b = prints[j];
            if (i == j || a.sheet != b.sheet || (a.mark && b.mark && sameBox(a.box, b.box)))
                continue;
            if (i < j)
            {
                EXPECT_FALSE(legend::intersects(grown(a.box, 1), b.box))
                    << a.what << " at " << describe(a.box) << " touches " << b.what << " at " << describe(b.box);
                if (gapY(a.box, b.box) < 0 && !a.mark && !b.mark)
                {
                    EXPECT_GE(gapX(a.box, b.box), 5)
                        << a.what << " and " << b.what << " run together on one line";
                }
            }
            if (a.captionSide != 0 && b.captionSide != 0)
            {
                const int clear = legend::capitalHeight + 1;
                const legend::Box beyond { a.box.x, a.captionSide > 0 ? a.box.y + a.box.height : a.box.y - clear,
                                           a.box.width, clear };
                EXPECT_FALSE(legend::intersects(beyond, b.box))
                    << a.what << " and " << b.what << " stack as one block";
            }
        }
}

// A print on "gui" under a picture is not seen: the lower panels always cover their rectangle and
// the key-split overlays cover theirs while shown. Only a print that the covering picture repeats
// at the same place may cross it.
TEST(PanelLegend, NothingPrintedOnTheMainPanelHidesUnderAPicture)
{
    const auto prints = allPrints();
    for (const auto& print : prints)
    {
        if (print.sheet != legend::mainPanel)
            continue;
        for (int row = 0; row < layout::numControls; ++row)
        {
            const auto& c = layout::controls[row];
            if (c.kind != layout::ControlKind::StaticImage || !legend::intersects(print.box, legend::boundsOf(c.name)))
                continue;
            int page = legend::mainPanel;
            for (const auto& panel : layout::lowerPanels)
                if (panel.firstRow == row)
                    page = panel.page;
            bool repeated = false;
            for (const auto& other : prints)
                repeated = repeated || (page != legend::mainPanel && other.sheet == page && other.what == print.what
                                        && sameBox(other.box, print.box));
            // The lower panels' marks share one place; each picture prints its own there.
            for (const auto& other : prints)
                repeated = repeated || (page != legend::mainPanel && print.mark && other.mark && other.sheet == page
                                        && sameBox(other.box, print.box));
            EXPECT_TRUE(repeated) << print.what << " at " << describe(print.box) << " hides under " << c.name;
        }
    }
}

// Marks, the product name and the loose labels lie on their sheet, clear of the controls that draw
// themselves; a mark sits in its button and does not straddle a frame's border.
TEST(PanelLegend, MarksAndNamesSitClearOfControlsAndBorders)
{
    const legend::Box panel { 0, 0, layout::panelWidth, layout::panelHeight };
    for (const auto& print : allPrints())
    {
        EXPECT_TRUE(legend::contains(panel, print.box)) << print.what;
        if (print.sheet != legend::mainPanel)
        {
            EXPECT_TRUE(legend::intersects(legend::lowerPanelBox, print.box)) << print.what << " is off its picture";
        }
        for (const auto& c : layout::controls)
        {
            // "gui" meets the controls outside the lower panels, a lower panel's picture its own.
            const bool onLowerPanel = legend::contains(legend::lowerPanelBox, legend::boundsOf(c.name));
            const bool sameSheet = print.sheet == legend::mainPanel
                                       ? !onLowerPanel
                                       : onLowerPanel && legend::sheetOf(c.name) == print.sheet;
            if (drawsItself(c.kind) && sameSheet)
            {
                EXPECT_FALSE(legend::intersects(print.box, legend::boundsOf(c.name)))
                    << print.what << " covers " << c.name;
            }
        }
    }
    for (const auto& mark : legend::presetMarks)
    {
        const auto box = legend::markBox(mark);
        EXPECT_TRUE(legend::contains(legend::boundsOf(mark.control), box)) << mark.control;
        for (const auto& frame : legend::frames)
        {
            const legend::Box outer { frame.x, frame.y, frame.width, frame.height };
            const legend::Box inner { frame.x + 2, frame.y + 2, frame.width - 4, frame.height - 4 };
            EXPECT_TRUE(legend::contains(inner, box) || !legend::intersects(outer, box))
                << mark.control << " at " << describe(box) << " sits on the border of the frame at " << frame.x
                << "," << frame.y;
        }
    }
}

// In the custom key-split overlay each layer's low and high note are joined by a dash that keeps a
// blank column from the glyphs of both notes ("C1 - B4", not "C1-B4").
TEST(PanelLegend, TheKeySplitDashStandsClearOfTheNotes)
{
    const auto overlay = legend::boundsOf("keySplitCustomNotesImage");
    const auto image = embeddedImage("keysplit_custom_notes_10x");
    ASSERT_TRUE(image.isValid());
    const auto litIn = [&](int column) {
        for (int y = 0; y < 15; ++y)
            if (image.getPixelAt(column - overlay.x, y).getBrightness() > 0.4f)
                return true;
        return false;
    };
    for (const char* layer : { "A", "B", "C", "D" })
    {
        const auto low = legend::boundsOf((std::string("keyLowText") + layer).c_str());
        const auto high = legend::boundsOf((std::string("keyHighText") + layer).c_str());
        // The last glyph column of the low note is low.x + width − 2 (cells end in a blank column).
        const int firstFree = low.x + low.width - 1, lastFree = high.x - 1;
        EXPECT_FALSE(litIn(firstFree)) << layer;
        EXPECT_FALSE(litIn(lastFree)) << layer;
        bool dash = false;
        for (int x = firstFree + 1; x < lastFree; ++x)
            dash = dash || litIn(x);
        EXPECT_TRUE(dash) << layer;
    }
}
