// The gate step editor's picture: the upper half holds 32 lit bars, the lower half the same row
// dark. The cells follow the widget's rule: cell i starts at i × (width − 1) ÷ 32 (rounded), and is
// (width − 1) ÷ 32 pixels wide (truncated).

#include "controls/RoundHalfEven.h"
#include "tools/artwork/Artwork.h"
#include "tools/artwork/Palette.h"

namespace artwork
{
namespace
{
constexpr int kSteps32 = 32;

void paintGate(juce::Image& image, float scale)
{
    juce::Graphics g(image);
    const int width = image.getWidth();
    const int height = image.getHeight();
    const int half = height / 2;
    const double pitch = double(width - 1) / kSteps32;
    const int cellWidth = int(pitch);
    const float gap = juce::jmax(1.0f, std::round(scale));

    g.setColour(palette::displayGlass);
    g.fillAll();
    for (int i = 0; i < kSteps32; ++i)
    {
        const float x = float(roundHalfEven(i * pitch));
        const float w = float(cellWidth) - gap;
        // Lit bar: a full-height cell, brighter towards the top; the widget shows its lower part.
        const juce::Rectangle<float> lit(x, 0.0f, w, float(half));
        g.setGradientFill(juce::ColourGradient(palette::accentBright, 0.0f, 0.0f, palette::accent, 0.0f,
                                               float(half) * 0.35f, false));
        g.fillRect(lit);
        // Dark slot, with every fourth step (a beat) a shade lighter.
        const juce::Rectangle<float> dark(x, float(half), w, float(height - half));
        g.setColour(i % 4 == 0 ? juce::Colour(0xff252c35) : juce::Colour(0xff1a2027));
        g.fillRect(dark);
    }
}
} // namespace

void addGateImage(std::vector<ImageEntry>& entries)
{
    ImageEntry entry{"gate_on_off", 193, 46, 1, {}};
    entry.paintWhole = paintGate;
    entries.push_back(entry);
}
} // namespace artwork
