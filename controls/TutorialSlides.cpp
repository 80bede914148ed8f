/*
 * Draws the MIDI controller help slides and writes them as PNG files. tablePages splits the
 * control and button name tables into pages of up to 42 rows. renderControllerSlide draws slide 0
 * as the introduction and slide n as page n-1, each inside a common frame with title and footer.
 * installControllerSlides encodes each slide and saves it under a two-digit number. The page list
 * is rebuilt on every call, so slide count and pages agree.
 */
#include "controls/TutorialSlides.h"

#include "controls/HalvexaLookAndFeel.h"
#include "core/midi/MidiMapNames.h"
#include "controls/ControllerHelp.h"
#include "core/util/ChildFile.h"
#include "core/util/FolderListing.h"

namespace halvexa::tutorial
{
namespace
{
// The two background colours have alpha 0xf0, so they are slightly translucent; the others are
// opaque.
const juce::Colour kBackgroundTop{0xf01d2126};
const juce::Colour kBackgroundBottom{0xf0141619};
const juce::Colour kTitle{0xff74c2ff};
const juce::Colour kText{0xffd6dbe2};
const juce::Colour kDim{0xff838c98};
const juce::Colour kRule{0xff343a43};

// 14 rows of 40 pixels from y 140 end at 700, above the footer at 740.
constexpr int kRowsPerColumn = 14;
constexpr int kColumns = 3;
constexpr int kRowsPerSlide = kRowsPerColumn * kColumns;

struct Page
{
    const MidiMapName* names;
    int first, count;
    const char* title;
    bool buttons;
};

// Controls first, then panel buttons, each split into pages of kRowsPerSlide.
juce::Array<Page> tablePages()
{
    juce::Array<Page> pages;
    // Example: 100 control names give pages starting at 0, 42 and 84, with 42, 42 and 16 rows. An
    // empty table adds no page.
    for (int i = 0; i < kNumMidiControlNames; i += kRowsPerSlide)
        pages.add({kMidiControlNames, i, juce::jmin(kRowsPerSlide, kNumMidiControlNames - i), "Controls and their controllers", false});
    for (int i = 0; i < kNumMidiButtonNames; i += kRowsPerSlide)
        pages.add({kMidiButtonNames, i, juce::jmin(kRowsPerSlide, kNumMidiButtonNames - i), "Panel buttons and their controllers", true});
    return pages;
}

} // namespace

// What an entry of a page does, from the tables the processor and the editor act on.
juce::String entryText(const MidiMapName& entry, bool button)
{
    // Looks up the help text by the entry's controller number, from the button table or the
    // control table.
    return juce::String(button ? controller_help::buttonText(entry.id) : controller_help::controlText(entry.id));
}

namespace
{
juce::Font font(float height, bool bold = false)
{
    return juce::Font(HalvexaLookAndFeel::arialTypefaceName(), height, bold ? juce::Font::bold : juce::Font::plain);
}

void drawFrame(juce::Graphics& g, const juce::String& title, int index, int count)
{
    // The gradient runs top to bottom over the full slide height.
    g.setGradientFill(juce::ColourGradient(kBackgroundTop, 0.0f, 0.0f, kBackgroundBottom, 0.0f, float(kSlideHeight), false));
    g.fillAll();
    g.setColour(kTitle);
    g.setFont(font(44.0f, true));
    // A 70-pixel margin is kept on both sides, hence the width kSlideWidth - 140.
    g.drawText(title, 70, 40, kSlideWidth - 140, 60, juce::Justification::centredLeft);
    g.setColour(kRule);
    g.fillRect(70, 110, kSlideWidth - 140, 2);
    g.setColour(kDim);
    g.setFont(font(24.0f));
    // The footer counts from 1, so slide 0 reads "1 / count".
    g.drawText("MIDI controller help  " + juce::String(index + 1) + " / " + juce::String(count) + "  -  click for the next page",
               70, kSlideHeight - 60, kSlideWidth - 140, 30, juce::Justification::centredRight);
}

void drawIntroduction(juce::Graphics& g, int count)
{
    drawFrame(g, "MIDI controllers", 0, count);
    const char* lines[] = {
        "Every knob and most panel buttons can be played from a MIDI controller.",
        "The next pages list each control with the controller number it answers to by default.",
        "",
        "MIDI Learn (in the main menu) assigns another controller: choose it, move the control",
        "on screen, then move the controller. The assignment is kept in the controller map.",
        "",
        "With panel button mode on (CC 71), the buttons' controllers press the panel buttons.",
    };
    g.setColour(kText);
    g.setFont(font(32.0f));
    // Seven lines step 56 pixels from y 160, the last starting at 496.
    int y = 160;
    for (const char* line : lines)
    {
        g.drawText(line, 70, y, kSlideWidth - 140, 40, juce::Justification::centredLeft);
        y += 56;
    }
}

void drawTable(juce::Graphics& g, const Page& page, int index, int count)
{
    drawFrame(g, page.title, index, count);
    // Example: (1780 - 140) / 3 gives columns 546 pixels wide.
    const int columnWidth = (kSlideWidth - 140) / kColumns;
    for (int row = 0; row < page.count; ++row)
    {
        const auto& entry = page.names[page.first + row];
        // Rows 0-13 fill the first column, rows 14-27 the second and rows 28-41 the third.
        const int x = 70 + (row / kRowsPerColumn) * columnWidth;
        const int y = 140 + (row % kRowsPerColumn) * 40;
        g.setColour(kTitle);
        g.setFont(font(28.0f, true));
        g.drawText("CC " + juce::String(entry.id), x, y, 100, 36, juce::Justification::centredLeft);
        g.setColour(kText);
        g.setFont(font(28.0f));
        // The help text is squeezed into one line of 546 - 130 = 416 pixels, beside the 100-pixel
        // "CC" label.
        g.drawFittedText(entryText(entry, page.buttons), x + 110, y, columnWidth - 130, 36, juce::Justification::centredLeft, 1);
    }
}
} // namespace

// One introduction slide plus one slide per table page.
int controllerSlideCount() { return 1 + tablePages().size(); }

juce::Image renderControllerSlide(int index)
{
    const auto pages = tablePages();
    const int count = 1 + pages.size();
    // An out-of-range index gives an invalid image.
    if (index < 0 || index >= count)
        return {};
    // A cleared, transparent ARGB image at the full slide size.
    juce::Image slide(juce::Image::ARGB, kSlideWidth, kSlideHeight, true);
    juce::Graphics g(slide);
    if (index == 0)
        drawIntroduction(g, count);
    else
        drawTable(g, pages.getReference(index - 1), index, count);
    return slide;
}

bool installControllerSlides(const juce::File& folder)
{
    // Any PNG already in the folder leaves it untouched and counts as success, so edited slides
    // survive.
    if (folder.isDirectory() && !listFolder(folder, FolderEntries::files, "*.png").isEmpty())
        return true;
    if (!folder.createDirectory())
        return false;
    for (int i = 0; i < controllerSlideCount(); ++i)
    {
        juce::MemoryOutputStream png;
        if (!juce::PNGImageFormat().writeImageToStream(renderControllerSlide(i), png))
            return false;
        // Example: slide 0 becomes 01.png and slide 9 becomes 10.png; the two-digit names keep
        // path order equal to slide order up to 99 slides.
        const auto file = plainChildFile(folder, juce::String(i + 1).paddedLeft('0', 2) + ".png");
        // A failed write stops the loop and returns false; files written before it stay.
        if (!file.replaceWithData(png.getData(), png.getDataSize()))
            return false;
    }
    return true;
}
} // namespace halvexa::tutorial
