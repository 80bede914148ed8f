// The seven-segment digits 0..9 and the 95-glyph bitmap font.

#include "tools/artwork/Artwork.h"
#include "tools/artwork/Palette.h"
#include "tools/artwork/PixelFont.h"

namespace artwork
{
namespace
{
// Segments a..g, lit per digit (bit 0 = a ... bit 6 = g).
constexpr int kDigitSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

// A segment as a bar with pointed ends, from p to q, `thickness` wide.
juce::Path segment(juce::Point<float> p, juce::Point<float> q, float thickness)
{
    // Endpoints sharing a y give a horizontal bar; anything else is drawn as a vertical bar with p
    // above q. Each is a hexagon with points at p and q, widening to h on each side.
    const float h = thickness * 0.5f;
    juce::Path path;
    if (std::abs(p.y - q.y) < 0.001f)
    {
        path.startNewSubPath(p.x, p.y);
        path.lineTo(p.x + h, p.y - h);
        path.lineTo(q.x - h, q.y - h);
        path.lineTo(q.x, q.y);
        path.lineTo(q.x - h, q.y + h);
        path.lineTo(p.x + h, p.y + h);
    }
    else
    {
        path.startNewSubPath(p.x, p.y);
        path.lineTo(p.x + h, p.y + h);
        path.lineTo(q.x + h, q.y - h);
        path.lineTo(q.x, q.y);
        path.lineTo(q.x - h, q.y - h);
        path.lineTo(p.x - h, p.y + h);
    }
    path.closeSubPath();
    return path;
}

void paintDigit(juce::Graphics& g, int digit, float)
{
    using namespace palette;
    g.setColour(displayGlass);
    g.fillRect(0.0f, 0.0f, 16.0f, 30.0f);

    const float left = 3.5f, right = 12.5f, top = 3.5f, middle = 15.0f, bottom = 26.5f;
    const float gap = 0.55f, thickness = 2.3f;
    const juce::Path segments[7] = {
        segment({left + gap, top}, {right - gap, top}, thickness),         // a
        segment({right, top + gap}, {right, middle - gap}, thickness),     // b
        segment({right, middle + gap}, {right, bottom - gap}, thickness),  // c
        segment({left + gap, bottom}, {right - gap, bottom}, thickness),   // d
        segment({left, middle + gap}, {left, bottom - gap}, thickness),    // e
        segment({left, top + gap}, {left, middle - gap}, thickness),       // f
        segment({left + gap, middle}, {right - gap, middle}, thickness),   // g
    };
    // A slight forward lean, as on a hardware display.
    const auto lean = juce::AffineTransform::shear(-0.06f, 0.0f).translated(0.06f * 15.0f, 0.0f);
    // x moves by −0.06·y + 0.9, so the middle row (y = 15) stays put, the top shifts right and the
    // bottom shifts left.
    for (int s = 0; s < 7; ++s)
    {
        // Bit s of the digit's mask lights segment s; digit 1 (0x06) lights only b and c.
        const bool lit = (kDigitSegments[digit] >> s) & 1;
        auto path = segments[s];
        path.applyTransform(lean);
        if (lit)
        {
            // A faint 1.6-wide stroke under the fill adds a 0.8-unit glow around each lit segment.
            g.setColour(segmentLit.withAlpha(0.18f));
            g.strokePath(path, juce::PathStrokeType(1.6f, juce::PathStrokeType::mitered));
            g.setColour(segmentLit);
        }
        else
        {
            g.setColour(segmentUnlit);
        }
        g.fillPath(path);
    }
}

// index counts from kFirstGlyph; each pixel row is drawn one row lower to leave the blank first
// row.
void paintGlyph(juce::Graphics& g, int index, float)
{
    // The cell's last column and first row stay blank: the widget cuts one column off every cell.
    juce::Path pixels;
    for (int row = 0; row < kGlyphRows; ++row)
        for (int column = 0; column < kGlyphColumns; ++column)
            if (glyphPixel(kFirstGlyph + index, column, row))
                pixels.addRectangle(float(column), float(row + 1), 1.0f, 1.0f);
    g.setColour(palette::print);
    g.fillPath(pixels);
}
} // namespace

// Each character advances kGlyphColumns + 1 units, leaving one blank column between glyphs. The
// character's code goes to glyphPixel unchanged.
void drawPixelText(juce::Graphics& g, const juce::String& text, float x, float y, juce::Colour colour)
{
    juce::Path pixels;
    for (int i = 0; i < text.length(); ++i)
        for (int row = 0; row < kGlyphRows; ++row)
            for (int column = 0; column < kGlyphColumns; ++column)
                if (glyphPixel(int(text[i]), column, row))
                    pixels.addRectangle(x + float(i * (kGlyphColumns + 1) + column), y + float(row), 1.0f, 1.0f);
    g.setColour(colour);
    g.fillPath(pixels);
}

float pixelTextWidth(const juce::String& text)
{
    // n characters take n × (kGlyphColumns + 1) units, minus the spacing column after the last; an
    // empty string is 0 wide.
    return text.isEmpty() ? 0.0f : float(text.length() * (kGlyphColumns + 1) - 1);
}

void addDisplayImages(std::vector<ImageEntry>& entries)
{
    // Ten 16 × 30 digit cells, matching the area paintDigit fills. The font strip has one 6-wide
    // cell per glyph.
    entries.push_back({"display_numbers", 160, 30, 10, paintDigit});
    entries.push_back({"fixed_font", 6 * kGlyphCount, 10, kGlyphCount, paintGlyph});
}
} // namespace artwork
