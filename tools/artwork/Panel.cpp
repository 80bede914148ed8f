// The panel background, the four lower-panel section backgrounds and the key-split overlays. The
// printing on the panel pictures (frames, labels, windows) comes from the editor's layout and
// legend tables (PanelPrint.cpp), so it stays aligned with the controls.

#include "tools/artwork/Artwork.h"
#include "tools/artwork/Palette.h"
#include "tools/artwork/PanelPrint.h"

namespace artwork
{
namespace
{
struct Plate
{
    juce::Rectangle<float> area; // at 1.0×
};

// The editor's layout at 1.0×: the lower-right section area and the key-split area.
const Plate kPanelPlates[] = {
    {{572.0f, 270.0f, 308.0f, 62.0f}},
    {{2.0f, 290.0f, 170.0f, 33.0f}},
};

void drawPlate(juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour(palette::shadow.withAlpha(0.6f));
    g.fillRoundedRectangle(area, 3.0f);
    g.setColour(palette::plate);
    g.fillRoundedRectangle(area.reduced(1.0f), 2.5f);
    g.setColour(palette::plateEdge);
    g.drawRoundedRectangle(area.reduced(1.5f), 2.0f, 1.0f);
}

void paintPanel(juce::Graphics& g, int, float)
{
    const juce::Rectangle<float> area(0.0f, 0.0f, 890.0f, 400.0f);
    g.setGradientFill(juce::ColourGradient(palette::panelTop, 0.0f, 0.0f, palette::panelBottom, 0.0f, 400.0f, false));
    g.fillRect(area);
    // A fine top light and a darker frame give the panel an edge.
    g.setColour(juce::Colours::white.withAlpha(0.07f));
    g.fillRect(0.0f, 0.0f, 890.0f, 1.0f);
    g.setColour(palette::shadow.withAlpha(0.8f));
    g.drawRect(area, 1.0f);
    for (const auto& plate : kPanelPlates)
        drawPlate(g, plate.area);
    printPanel(g);
}

void paintSection(juce::Graphics& g, int page)
{
    const juce::Rectangle<float> area(0.0f, 0.0f, 308.0f, 62.0f);
    g.setColour(palette::shadow.withAlpha(0.6f));
    g.fillRoundedRectangle(area, 3.0f);
    g.setGradientFill(juce::ColourGradient(palette::plate.brighter(0.05f), 0.0f, 0.0f, palette::plate.darker(0.15f), 0.0f,
                                           62.0f, false));
    g.fillRoundedRectangle(area.reduced(1.0f), 2.5f);
    g.setColour(palette::plateEdge);
    g.drawRoundedRectangle(area.reduced(1.5f), 2.0f, 1.0f);
    printLowerPanel(g, page);
}

// The edit-layer keys A..D lie under the overlays at these spans (x, width), relative to x = 20.
const juce::Range<float> kLayerSpans[4] = {{1.0f, 32.0f}, {39.0f, 70.0f}, {78.0f, 109.0f}, {116.0f, 147.0f}};

void drawBracket(juce::Graphics& g, float left, float right, float y, const juce::String& label)
{
    juce::Path path;
    path.startNewSubPath(left + 0.5f, y - 3.0f);
    path.lineTo(left + 0.5f, y + 0.5f);
    path.lineTo(right - 0.5f, y + 0.5f);
    path.lineTo(right - 0.5f, y - 3.0f);
    g.setColour(palette::accent);
    g.strokePath(path, juce::PathStrokeType(1.0f));
    if (label.isNotEmpty())
    {
        const float width = pixelTextWidth(label);
        const float x = std::floor((left + right - width) * 0.5f);
        g.setColour(palette::panelBottom);
        g.fillRect(x - 2.0f, y - 6.0f, width + 4.0f, 9.0f);
        drawPixelText(g, label, x, y - 5.0f, palette::accentBright);
    }
}

void paintKeySplitDual(juce::Graphics& g, int, float)
{
    drawBracket(g, kLayerSpans[0].getStart(), kLayerSpans[1].getEnd(), 8.0f, "AB");
    drawBracket(g, kLayerSpans[2].getStart(), kLayerSpans[3].getEnd(), 8.0f, "CD");
}

void drawCustomBrackets(juce::Graphics& g, float y)
{
    for (const auto& span : kLayerSpans)
        drawBracket(g, span.getStart(), span.getEnd(), y, {});
}

void paintKeySplitCustom(juce::Graphics& g, int, float) { drawCustomBrackets(g, 8.0f); }

void paintKeySplitCustomNotes(juce::Graphics& g, int, float)
{
    // Glass behind each layer's low and high note (at x + 1 and x + 17, 12 × 10, from y = 3), joined
    // by a dash; the custom split's brackets below.
    for (const auto& span : kLayerSpans)
    {
        const juce::Rectangle<float> box(span.getStart(), 1.0f, span.getLength() + 1.0f, 14.0f);
        g.setColour(palette::displayGlass);
        g.fillRoundedRectangle(box, 2.0f);
        g.setColour(palette::recessEdge);
        g.drawRoundedRectangle(box.reduced(0.5f), 2.0f, 1.0f);
        g.setColour(palette::printDim);
        // The dash sits in the middle of the 5 blank units between the two notes' glyphs.
        g.fillRect(span.getStart() + 13.0f, 7.0f, 3.0f, 1.0f);
    }
    drawCustomBrackets(g, 24.0f);
}

void paintKeySplitClose(juce::Graphics& g, int, float)
{
    const juce::Rectangle<float> area(0.0f, 2.0f, 12.0f, 12.0f);
    g.setColour(palette::shadow);
    g.fillRoundedRectangle(area, 2.0f);
    g.setColour(palette::plate.brighter(0.2f));
    g.fillRoundedRectangle(area.reduced(0.8f), 1.6f);
    juce::Path cross;
    cross.startNewSubPath(3.5f, 5.5f);
    cross.lineTo(8.5f, 10.5f);
    cross.startNewSubPath(8.5f, 5.5f);
    cross.lineTo(3.5f, 10.5f);
    g.setColour(palette::print);
    g.strokePath(cross, juce::PathStrokeType(1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

void addPanelImages(std::vector<ImageEntry>& entries)
{
    entries.push_back({"gui", 890, 400, 1, paintPanel});
    // The lower panels by the page number that shows them.
    const std::pair<const char*, int> sections[] = {{"gui_wave", 3}, {"gui_gate", 1}, {"gui_mod", 2}, {"gui_delay", 0}};
    for (const auto& [name, page] : sections)
        entries.push_back({name, 308, 62, 1, [page = page](juce::Graphics& g, int, float) { paintSection(g, page); }});
    entries.push_back({"keysplit_dual", 148, 11, 1, paintKeySplitDual});
    entries.push_back({"keysplit_custom", 148, 11, 1, paintKeySplitCustom});
    entries.push_back({"keysplit_custom_notes", 149, 27, 1, paintKeySplitCustomNotes});
    entries.push_back({"keysplit_close", 12, 16, 1, paintKeySplitClose});
}

void paintIcon(juce::Graphics& g, int size)
{
    // Drawn in a 100-unit square: a graphite tile carrying one large knob with its blue arc.
    const float unit = float(size) / 100.0f;
    g.addTransform(juce::AffineTransform::scale(unit));
    const juce::Rectangle<float> tile(4.0f, 4.0f, 92.0f, 92.0f);
    g.setColour(palette::shadow.withAlpha(0.5f));
    g.fillRoundedRectangle(tile.translated(0.0f, 1.2f), 20.0f);
    g.setGradientFill(juce::ColourGradient(palette::panelTop.brighter(0.15f), 0.0f, 4.0f, palette::panelBottom, 0.0f, 96.0f, false));
    g.fillRoundedRectangle(tile, 20.0f);
    g.setColour(palette::plateEdge);
    g.drawRoundedRectangle(tile.reduced(0.4f), 19.6f, 0.8f);

    const juce::Point<float> c(50.0f, 52.0f);
    const float start = juce::degreesToRadians(-135.0f), end = juce::degreesToRadians(135.0f);
    const float value = juce::degreesToRadians(60.0f);
    juce::Path track, arc;
    track.addCentredArc(c.x, c.y, 33.0f, 33.0f, 0.0f, start, end, true);
    arc.addCentredArc(c.x, c.y, 33.0f, 33.0f, 0.0f, start, value, true);
    const juce::PathStrokeType stroke(6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour(palette::recess);
    g.strokePath(track, stroke);
    g.setColour(palette::accent);
    g.strokePath(arc, stroke);
    g.setColour(palette::shadow.withAlpha(0.6f));
    g.fillEllipse(c.x - 24.0f, c.y - 22.5f, 48.0f, 48.0f);
    g.setGradientFill(juce::ColourGradient(palette::knobTop.brighter(0.2f), c.x, c.y - 24.0f, palette::knobBottom, c.x, c.y + 24.0f, false));
    g.fillEllipse(c.x - 24.0f, c.y - 24.0f, 48.0f, 48.0f);
    juce::Path pointer;
    pointer.startNewSubPath(c.x + 6.0f * std::sin(value), c.y - 6.0f * std::cos(value));
    pointer.lineTo(c.x + 19.0f * std::sin(value), c.y - 19.0f * std::cos(value));
    g.setColour(palette::pointer);
    g.strokePath(pointer, juce::PathStrokeType(4.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace artwork
