// LEDs, the PAD button and the panel keys with their pressed and highlighted states.

#include "tools/artwork/Artwork.h"
#include "tools/artwork/Palette.h"

namespace artwork
{
namespace
{
// Ignores the cell and the scale and draws into a 6-unit square, matching the 6 × 6 LED entries.
CellPainter litLed(juce::Colour colour, juce::Colour core)
{
    return [colour, core](juce::Graphics& g, int, float) {
        // Halo, lens and hot centre: reads as lit even at six pixels.
        g.setColour(colour.withAlpha(0.35f));
        g.fillEllipse(0.0f, 0.0f, 6.0f, 6.0f);
        // Radial gradient from the core colour at (3, 2.6) to the outer colour 2.8 units away, so
        // the brightest spot sits just above the centre.
        g.setGradientFill(juce::ColourGradient(core, 3.0f, 2.6f, colour, 3.0f, 5.4f, true));
        g.fillEllipse(0.7f, 0.7f, 4.6f, 4.6f);
        g.setColour(juce::Colours::white.withAlpha(0.85f));
        g.fillEllipse(2.1f, 1.9f, 1.6f, 1.6f);
    };
}

// Unlit LED: a shadow disc, then a dark lens shaded from lighter at the top to darker at the
// bottom.
void paintLedOff(juce::Graphics& g, int, float)
{
    g.setColour(palette::shadow);
    g.fillEllipse(0.3f, 0.3f, 5.4f, 5.4f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff3b424c), 3.0f, 1.2f, juce::Colour(0xff1b1f24), 3.0f, 5.2f, false));
    g.fillEllipse(0.9f, 0.9f, 4.2f, 4.2f);
}

// A key of the panel: raised with light from above, or pressed in and darker.
void drawKey(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom, bool pressed,
             juce::Colour edge)
{
    const float radius = 2.2f;
    g.setColour(palette::shadow.withAlpha(0.8f));
    g.fillRoundedRectangle(area, radius);
    // The face is trimmed 0.6 at the top when pressed, so it sits lower; when raised it is trimmed
    // at the bottom, which leaves a shadow lip underneath.
    auto face = area.reduced(0.8f);
    if (pressed)
        face = face.withTrimmedTop(0.6f);
    else
        face = face.withTrimmedBottom(0.6f);
    g.setGradientFill(juce::ColourGradient(top, 0.0f, face.getY(), bottom, 0.0f, face.getBottom(), false));
    // The face is inset, so its corner radius is reduced to stay concentric with the shadow.
    g.fillRoundedRectangle(face, radius - 0.6f);
    g.setColour(edge);
    g.drawRoundedRectangle(face.reduced(0.3f), radius - 0.6f, 0.6f);
    if (!pressed)
    {
        g.setColour(juce::Colours::white.withAlpha(0.16f));
        // A highlight along the top edge, inset by the corner radius on each side to stay clear of
        // the rounded corners. For a 31-wide key the face is 29.4 wide and the strip 25.0.
        g.fillRect(juce::Rectangle<float>(face.getX() + radius, face.getY() + 0.3f, face.getWidth() - 2 * radius, 0.7f));
    }
    else
    {
        g.setColour(palette::shadow.withAlpha(0.5f));
        // A pressed key gets a shadow band instead: inset by only half the radius and 0.9 thick,
        // darkening the top of the sunken face.
        g.fillRect(juce::Rectangle<float>(face.getX() + radius * 0.5f, face.getY() + 0.3f, face.getWidth() - radius, 0.9f));
    }
}

enum class KeyState { normal, pressed, blue };

// Width and height are captured, so the horizontal 31 × 14 and vertical 14 × 31 keys share one
// painter.
CellPainter keyPainter(float width, float height, KeyState state)
{
    return [width, height, state](juce::Graphics& g, int, float) {
        const juce::Rectangle<float> area(0.0f, 0.0f, width, height);
        switch (state)
        {
        case KeyState::normal:
            drawKey(g, area, juce::Colour(0xff414853), juce::Colour(0xff2a2f36), false, juce::Colour(0xff4b535f));
            break;
        case KeyState::pressed:
            drawKey(g, area, juce::Colour(0xff1c1f24), juce::Colour(0xff272b31), true, juce::Colour(0xff30353d));
            break;
        case KeyState::blue:
            drawKey(g, area, palette::accent.brighter(0.25f), palette::accentDeep, false, palette::accent.brighter(0.5f));
            break;
        }
    };
}

// Always 24 × 11 units. Lit pads shade their fill ±0.3 from top to bottom and unlit ones ±0.1, so
// a lit pad looks more raised.
CellPainter padPainter(juce::Colour fill, juce::Colour text, bool lit)
{
    return [fill, text, lit](juce::Graphics& g, int, float) {
        const juce::Rectangle<float> area(0.0f, 0.0f, 24.0f, 11.0f);
        g.setColour(palette::shadow);
        g.fillRoundedRectangle(area, 2.0f);
        g.setGradientFill(juce::ColourGradient(lit ? fill.brighter(0.3f) : fill.brighter(0.1f), 0.0f, 0.5f,
                                               lit ? fill.darker(0.3f) : fill.darker(0.1f), 0.0f, 10.5f, false));
        g.fillRoundedRectangle(area.reduced(0.7f), 1.5f);
        drawPixelText(g, "PAD", 4.0f, 2.0f, text);
    };
}
} // namespace

// Each entry's size must match the area its painter draws, since renderEntry scales those 1.0×
// units to the pixel size. Every button image is a single cell.
void addButtonImages(std::vector<ImageEntry>& entries)
{
    entries.push_back({"led_blue", 6, 6, 1, litLed(palette::accent, palette::accentBright)});
    entries.push_back({"led_red", 6, 6, 1, litLed(palette::alarm, palette::alarmBright)});
    entries.push_back({"led_off", 6, 6, 1, paintLedOff});
    entries.push_back({"pad_on", 24, 11, 1, padPainter(palette::accent, juce::Colours::white, true)});
    entries.push_back({"pad_on_eco", 24, 11, 1, padPainter(palette::eco, juce::Colours::white, true)});
    entries.push_back({"pad_off", 24, 11, 1, padPainter(palette::plate, palette::printDim, false)});
    entries.push_back({"btn_horz_normal", 31, 14, 1, keyPainter(31.0f, 14.0f, KeyState::normal)});
    entries.push_back({"btn_horz_pressed", 31, 14, 1, keyPainter(31.0f, 14.0f, KeyState::pressed)});
    entries.push_back({"btn_horz_blue", 31, 14, 1, keyPainter(31.0f, 14.0f, KeyState::blue)});
    entries.push_back({"btn_vert_normal", 14, 31, 1, keyPainter(14.0f, 31.0f, KeyState::normal)});
    entries.push_back({"btn_vert_pressed", 14, 31, 1, keyPainter(14.0f, 31.0f, KeyState::pressed)});
}
} // namespace artwork
