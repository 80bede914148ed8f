// The pitch-bend wheel (a horizontal slider that rests in the middle) and the modulation wheel (a
// vertical slider filled from the bottom), 129 frames each.

#include "tools/artwork/Artwork.h"
#include "tools/artwork/Palette.h"

namespace artwork
{
namespace
{
// With 129 frames, frame 64 is exactly 64/128 = 0.5, the pitch wheel's rest position.
constexpr int kFrames = 129;

// Frame 0 maps to 0.0 and frame 128 to 1.0.
float framePosition(int frame) { return float(frame) / float(kFrames - 1); }

void drawSlot(juce::Graphics& g, juce::Rectangle<float> area, float radius)
{
    g.setColour(palette::recess);
    g.fillRoundedRectangle(area, radius);
    g.setColour(palette::recessEdge);
    g.drawRoundedRectangle(area.reduced(0.5f), radius, 1.0f);
}

void drawThumb(juce::Graphics& g, juce::Rectangle<float> thumb, bool gripVertical)
{
    g.setColour(palette::shadow.withAlpha(0.6f));
    // The shadow is the thumb's own shape moved 0.6 down, so it shows only below the thumb.
    g.fillRoundedRectangle(thumb.translated(0.0f, 0.6f), 1.8f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xffe9edf2), thumb.getX(), thumb.getY(),
                                           juce::Colour(0xffa7afba), thumb.getX(), thumb.getBottom(), false));
    g.fillRoundedRectangle(thumb, 1.8f);
    g.setColour(juce::Colour(0xff5d6470));
    const auto c = thumb.getCentre();
    for (int i = -1; i <= 1; ++i)
    {
        if (gripVertical)
            g.fillRect(juce::Rectangle<float>(c.x + float(i) * 2.0f - 0.4f, thumb.getY() + 3.0f, 0.8f, thumb.getHeight() - 6.0f));
        else
            g.fillRect(juce::Rectangle<float>(thumb.getX() + 1.5f, c.y + float(i) * 1.6f - 0.35f, thumb.getWidth() - 3.0f, 0.7f));
    }
}

void paintPitch(juce::Graphics& g, int frame, float)
{
    const juce::Rectangle<float> slot(0.0f, 0.0f, 50.0f, 18.0f);
    drawSlot(g, slot, 3.5f);
    const float thumbWidth = 10.0f;
    // Travel is 50 − 4 − 10 = 36. At frame 64, left is 2 + 18 = 20, which puts the thumb centre at
    // 25, the slot's centre, so the bend bar has zero width.
    const float travel = slot.getWidth() - 4.0f - thumbWidth;
    const float left = 2.0f + travel * framePosition(frame);
    const float centre = slot.getCentreX();
    // The bend away from the rest position, in the accent colour.
    const float thumbCentre = left + thumbWidth * 0.5f;
    g.setColour(palette::accent.withAlpha(0.85f));
    // jmin and abs let the bar grow from the centre to either side. At frame 0, the thumb centre
    // is 7 and the bar runs from 7 to 25.
    g.fillRect(juce::Rectangle<float>(juce::jmin(centre, thumbCentre), 7.5f, std::abs(thumbCentre - centre), 3.0f));
    g.setColour(palette::printDim);
    // The centre mark is drawn after the bar and before the thumb, so the thumb covers it at rest.
    g.fillRect(juce::Rectangle<float>(centre - 0.5f, 2.5f, 1.0f, 13.0f));
    drawThumb(g, {left, 2.0f, thumbWidth, 14.0f}, true);
}

void paintModWheel(juce::Graphics& g, int frame, float)
{
    const juce::Rectangle<float> slot(0.0f, 0.0f, 8.0f, 82.0f);
    drawSlot(g, slot, 3.0f);
    const float thumbHeight = 7.0f;
    // Travel is 82 − 4 − 7 = 71. The position is inverted, so frame 0 puts the thumb at the bottom
    // (top = 73) and frame 128 at the top (top = 2).
    const float travel = slot.getHeight() - 4.0f - thumbHeight;
    const float top = 2.0f + travel * (1.0f - framePosition(frame));
    const float level = top + thumbHeight * 0.5f;
    g.setGradientFill(juce::ColourGradient(palette::accent, 0.0f, level, palette::accentDeep, 0.0f, 80.0f, false));
    // The fill runs from the thumb's centre down to y = 80, 2 units above the slot's bottom. At
    // frame 0, level is 76.5 and the fill is 3.5 high.
    g.fillRoundedRectangle(juce::Rectangle<float>(2.0f, level, 4.0f, 80.0f - level), 1.5f);
    drawThumb(g, {1.0f, top, 6.0f, thumbHeight}, false);
}
} // namespace

void addWheelImages(std::vector<ImageEntry>& entries)
{
    // Each strip is the frame width times 129 with the frames side by side, which is the layout
    // Sheet::cell expects when it divides the width by the cell count.
    entries.push_back({"pitch", 50 * kFrames, 18, kFrames, paintPitch});
    entries.push_back({"wheel", 8 * kFrames, 82, kFrames, paintModWheel});
}
} // namespace artwork
