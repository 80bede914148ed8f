// Prints the legend tables onto the panel pictures. Everything is placed from the rectangle of the
// control it belongs to, so the print follows the layout.

#include "tools/artwork/PanelPrint.h"
#include "tools/artwork/Artwork.h"
#include "tools/artwork/Palette.h"

#include "editor/PanelLegend.h"

namespace artwork
{
namespace
{
namespace layout = halvexa::layout;
namespace legend = halvexa::legend;

// The frame is two 1-unit outlines: a half-alpha shadow half a unit lower, then the hairline on
// top of it. Reducing by 0.5 puts each 1-unit stroke on whole pixels at 1.0×. A title, when there
// is one, sits 4 units right of and 3 units below the frame's corner.
void drawFrame(juce::Graphics& g, const legend::Frame& frame)
{
    const juce::Rectangle<float> area(float(frame.x), float(frame.y), float(frame.width), float(frame.height));
    g.setColour(palette::shadow.withAlpha(0.5f));
    g.drawRoundedRectangle(area.translated(0.0f, 0.5f).reduced(0.5f), 3.0f, 1.0f);
    g.setColour(palette::hairline);
    g.drawRoundedRectangle(area.reduced(0.5f), 3.0f, 1.0f);
    if (frame.title != nullptr)
        drawPixelText(g, frame.title, float(frame.x + 4), float(frame.y + 3), palette::accentBright);
}

void drawWindow(juce::Graphics& g, const legend::Window& window)
{
    // The glass reaches margin units past the window on every side. A 40 × 10 window with margin 2
    // gives 44 × 14, with a 1-unit recessEdge rim around the glass.
    const auto area = juce::Rectangle<int>(window.x, window.y, window.width, window.height)
                          .expanded(window.margin)
                          .toFloat();
    g.setColour(palette::recessEdge);
    g.fillRoundedRectangle(area, 2.5f);
    g.setColour(palette::displayGlass);
    g.fillRoundedRectangle(area.reduced(1.0f), 2.0f);
}

void drawPresetMark(juce::Graphics& g, const legend::Box& mark)
{
    const auto box = juce::Rectangle<int>(mark.x, mark.y, mark.width, mark.height).toFloat();
    g.setColour(palette::plateEdge);
    g.fillRoundedRectangle(box, 2.0f);
    g.setColour(palette::printDim);
    // Three 1-unit bars, 3 units apart and inset 3 from the left, right and top. On a box at y = 0
    // they lie at y = 3, 6 and 9.
    for (int i = 0; i < 3; ++i)
        g.fillRect(box.getX() + 3.0f, box.getY() + 3.0f + float(i) * 3.0f, box.getWidth() - 6.0f, 1.0f);
}

// The product name: the pixel font with each unit grown to size × size.
void drawName(juce::Graphics& g, const legend::Name& name)
{
    // Restores the transform afterwards, so the scale does not reach later drawing on g.
    const juce::Graphics::ScopedSaveState state(g);
    // The scale is applied first and then the translation, so name.x and name.y stay in unscaled
    // editor units while each glyph unit grows. With size 3, a 5-column glyph spans 15 units.
    g.addTransform(juce::AffineTransform::scale(float(name.size)).translated(float(name.x), float(name.y)));
    drawPixelText(g, name.text, 0.0f, 0.0f, palette::printDim);
}

// Everything of one sheet: the main panel (page −1) or one lower panel, in editor units.
void printSheet(juce::Graphics& g, int page)
{
    // Frames print only on the main panel. Everything after this is filtered by its sheet matching
    // page. Frames and windows come first so that text lands on top of them.
    if (page < 0)
        for (const auto& frame : legend::frames)
            drawFrame(g, frame);
    for (const auto& window : legend::windows)
        if (window.sheet == page)
            drawWindow(g, window);
    for (const auto& mark : legend::presetMarks)
        if (legend::markPrintedOn(mark, page))
            drawPresetMark(g, legend::markBox(mark));
    for (const auto& title : legend::titles)
        if (title.sheet == page)
            drawPixelText(g, title.text, float(title.x), float(title.y), palette::accentBright);
    for (const auto& label : legend::labels)
        if (legend::sheetOf(label.control) == page)
        {
            const auto box = legend::labelBox(label);
            drawPixelText(g, label.text, float(box.x), float(box.y), palette::print);
        }
    for (const auto& loose : legend::looseLabels)
        if (loose.sheet == page)
            drawPixelText(g, loose.text, float(loose.x), float(loose.y), palette::print);
    if (legend::productName.sheet == page)
        drawName(g, legend::productName);
}
} // namespace

void printPanel(juce::Graphics& g)
{
    // Page −1 selects what the tables place on the main panel.
    printSheet(g, -1);
}

void printLowerPanel(juce::Graphics& g, int page)
{
    const juce::Graphics::ScopedSaveState state(g);
    // The legend tables use editor coordinates, and the lower panel's picture starts at (0, 0).
    // Shifting by the lower panel's origin maps one onto the other, and the saved state undoes the
    // shift afterwards.
    g.addTransform(juce::AffineTransform::translation(float(-legend::lowerPanelX), float(-legend::lowerPanelY)));
    printSheet(g, page);
}
} // namespace artwork
