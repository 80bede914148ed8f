/*
 * Builds one preview sheet, 420 × 240 units scaled by step / 10, and draws the generated images on
 * it as the widgets would use them. Sheet holds the target Graphics, the scale and a lookup bound
 * to the current step. Its at() turns sheet units into pixels, cell() cuts one frame out of a
 * strip of equal frames, and text() sets strings from the "fixed_font" strip. renderPreviewSheet
 * paints a crop of the panel picture first, then draws knobs, wheels, digits, text, gate bars,
 * LEDs, pads, keys and key-split overlays over it.
 */
#include "tools/artwork/Preview.h"

#include "controls/RoundHalfEven.h"
#include "tools/artwork/Palette.h"

namespace artwork
{
namespace
{
// Borrows g, so a Sheet is only usable while renderPreviewSheet's Graphics is alive.
struct Sheet
{
    juce::Graphics& g;
    float scale;
    std::function<juce::Image(const juce::String&)> image;

    juce::Rectangle<int> at(float x, float y, float w, float h) const
    {
        // Each of the four values is scaled and rounded on its own. At step 15 (scale 1.5), at(8,
        // 44, 32, 32) gives (12, 66, 48, 48).
        return {roundHalfEven(x * scale), roundHalfEven(y * scale), roundHalfEven(w * scale), roundHalfEven(h * scale)};
    }

    void cell(const juce::String& name, int index, int cells, juce::Rectangle<int> target) const
    {
        const auto strip = image(name);
        // The strip holds cells frames side by side, each width / cells wide. A 129-frame strip
        // 4128 pixels wide gives 32 per frame, and index must stay below cells.
        const int width = strip.getWidth() / cells;
        g.drawImage(strip, target.getX(), target.getY(), target.getWidth(), target.getHeight(), index * width, 0, width,
                    strip.getHeight());
    }

    void text(const juce::String& s, float x, float y, int length) const
    {
        const auto font = image("fixed_font");
        // The font strip holds the 95 glyphs of characters 32..126 side by side.
        const int glyph = font.getWidth() / 95;
        // Each character gets 6 × 10 units. At scale 1.0 and length 22, the box is 132 wide and
        // column is 6.
        const auto box = at(x, y, 6.0f * float(length), 10.0f);
        const int column = box.getWidth() / length;
        for (int i = 0; i < length; ++i)
        {
            // Positions past the end of s are padded with spaces, and characters outside 32..126
            // fall back to cell 0.
            const int c = i < s.length() ? int(s[i]) : 32;
            const int index = c >= 32 && c <= 126 ? c - 32 : 0;
            // Taking one pixel less from both the glyph cell and the target column leaves a
            // one-pixel gap between characters.
            g.drawImage(font, box.getX() + i * column, box.getY(), column - 1, box.getHeight(), index * glyph, 0,
                        glyph - 1, font.getHeight());
        }
    }
};
} // namespace

juce::Image renderPreviewSheet(int step, const std::function<juce::Image(const juce::String&, int)>& find)
{
    // Step 10 gives scale 1.0, so the sheet is 420 × 240 pixels.
    const float scale = float(step) / 10.0f;
    juce::Image sheet(juce::Image::ARGB, roundHalfEven(420 * scale), roundHalfEven(240 * scale), true,
                      juce::SoftwareImageType());
    juce::Graphics g(sheet);
    // Almost every image here is drawn scaled, so high-quality resampling keeps the comparison
    // fair.
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    Sheet s{g, scale, [&](const juce::String& name) { return find(name, step); }};
    const auto gui = s.image("gui");
    // Only the top-left 420/890 by 240/400 of the panel picture is used, stretched over the whole
    // sheet. At 1.0×, an 890 × 400 picture gives a 420 × 240 source, drawn 1:1.
    g.drawImage(gui, 0, 0, sheet.getWidth(), sheet.getHeight(), 0, 0, gui.getWidth() * 420 / 890,
                gui.getHeight() * 240 / 400);

    // Nine frames spread over the 129-frame strips, from 0 to 128 in steps of 16.
    const int frames[] = {0, 16, 32, 48, 64, 80, 96, 112, 128};
    for (int i = 0; i < 9; ++i)
    {
        const float x = 8.0f + float(i) * 40.0f;
        s.cell("knob_ab_blue", frames[i], 129, s.at(x, 8.0f, 32.0f, 32.0f));
        s.cell("knob_ab_blue", frames[i], 129, s.at(x, 44.0f, 32.0f, 32.0f));
        // Drawn over the same rectangle as the second-row blue knob, 32 frames further on and
        // clamped to frame 128, so both needles show apart.
        s.cell("knob_alpha", juce::jmin(128, frames[i] + 32), 129, s.at(x, 44.0f, 32.0f, 32.0f));
        s.cell("knob", frames[i], 129, s.at(x, 80.0f, 32.0f, 32.0f));
    }
    for (int i = 0; i < 3; ++i)
        s.cell("pitch", i * 64, 129, s.at(8.0f + float(i) * 56.0f, 120.0f, 50.0f, 18.0f));
    for (int i = 0; i < 3; ++i)
        s.cell("wheel", i * 64, 129, s.at(212.0f + float(i) * 14.0f, 118.0f, 8.0f, 82.0f));
    for (int d = 0; d < 10; ++d)
        s.cell("display_numbers", d, 10, s.at(258.0f + float(d % 5) * 16.0f, 120.0f + float(d / 5) * 32.0f, 16.0f, 30.0f));
    s.text("Halvexa Pro 0123456789", 8.0f, 146.0f, 22);
    s.text("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 8.0f, 158.0f, 26);
    s.text("abcdefghijklmnopqrstuvwxyz", 8.0f, 170.0f, 26);
    s.text("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", 8.0f, 182.0f, 32);

    // The gate: background, then bars of a few heights cut from the upper half, bottom-aligned.
    const auto gate = s.image("gate_on_off");
    const auto area = s.at(8.0f, 196.0f, 193.0f, 40.0f);
    const int half = gate.getHeight() / 2;
    g.drawImage(gate, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, half, gate.getWidth(), gate.getHeight() - half);
    const double columnWidth = area.getWidth() / 32.0;
    for (int i = 0; i < 32; ++i)
    {
        // Bar heights cycle through eighths: i = 0 gives 0 (skipped), i = 1 gives 7/8, and i = 2
        // gives (14 % 9) / 8 = 5/8.
        const float v = float((i * 7) % 9) / 8.0f;
        const int h = roundHalfEven(double(area.getHeight()) * double(v));
        const int k = roundHalfEven(double(v) * half);
        // A zero-height bar is skipped, because there is nothing to cut or draw.
        if (h <= 0 || k <= 0)
            continue;
        // The gate picture's width minus one is split into 32 source columns.
        const int cellX = roundHalfEven(i * (gate.getWidth() - 1) / 32.0);
        const int cellW = (gate.getWidth() - 1) / 32;
        // The top is placed at the bottom minus h, so every bar stands on the area's bottom edge.
        g.drawImage(gate, area.getX() + roundHalfEven(i * columnWidth), area.getBottom() - h, roundHalfEven(columnWidth), h,
                    cellX, half - k, cellW, k);
    }

    const char* leds[] = {"led_blue", "led_red", "led_off"};
    // Single-image widgets go through cell() with one cell, so the whole picture is drawn.
    for (int i = 0; i < 3; ++i)
        s.cell(leds[i], 0, 1, s.at(380.0f, 8.0f + float(i) * 10.0f, 6.0f, 6.0f));
    const char* pads[] = {"pad_on", "pad_on_eco", "pad_off"};
    for (int i = 0; i < 3; ++i)
        s.cell(pads[i], 0, 1, s.at(374.0f, 40.0f + float(i) * 14.0f, 24.0f, 11.0f));
    const char* keys[] = {"btn_horz_normal", "btn_horz_pressed", "btn_horz_blue"};
    for (int i = 0; i < 3; ++i)
        s.cell(keys[i], 0, 1, s.at(342.0f, 120.0f + float(i) * 18.0f, 31.0f, 14.0f));
    s.cell("btn_vert_normal", 0, 1, s.at(380.0f, 120.0f, 14.0f, 31.0f));
    s.cell("btn_vert_pressed", 0, 1, s.at(398.0f, 120.0f, 14.0f, 31.0f));
    // The key-split overlays are drawn at their own 1.0× sizes.
    s.cell("keysplit_dual", 0, 1, s.at(212.0f, 200.0f, 148.0f, 11.0f));
    s.cell("keysplit_custom_notes", 0, 1, s.at(212.0f, 212.0f, 149.0f, 27.0f));
    s.cell("keysplit_close", 0, 1, s.at(364.0f, 212.0f, 12.0f, 16.0f));
    return sheet;
}
} // namespace artwork
