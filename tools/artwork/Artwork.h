#pragma once
// The image set of the editor: every base name with its 1.0× size and cell layout, and the painter
// that draws it at a given scale. Painters draw vector shapes in 1.0× units under a scaling
// transform, so each size step is rendered at its own resolution.

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace artwork
{
// The five size steps: 1.0×, 1.5×, 2×, 3× and 4×, in tenths.
inline constexpr int kSteps[] = {10, 15, 20, 30, 40};

// Draws cell `cell` of an image into g, whose transform maps 1.0× cell units to pixels. `scale` is
// that mapping's factor, for painters that keep strokes on whole pixels.
using CellPainter = std::function<void(juce::Graphics& g, int cell, float scale)>;

struct ImageEntry
{
    const char* name;
    int width;      // at 1.0×, the whole image
    int height;
    int cells;      // cells side by side, each width ÷ cells wide
    CellPainter paint;
    // Instead of paint: draws the whole image at its pixel size (images whose cells the widget cuts
    // by a rule of its own).
    std::function<void(juce::Image& image, float scale)> paintWhole = {};
};

// Pixel size of a 1.0× length at a step, rounded half to even.
int scaledLength(int length, int step);

std::vector<ImageEntry> imageTable();

// The two application icons, drawn at their one size.
struct IconEntry
{
    const char* resourceName;
    int size;
};
inline constexpr IconEntry kIcons[] = {{"icon_png", 512}, {"icon_mac_png", 1024}};
void paintIcon(juce::Graphics& g, int size);

// Painters, by family.
void addKnobImages(std::vector<ImageEntry>& entries);
void addWheelImages(std::vector<ImageEntry>& entries);
void addDisplayImages(std::vector<ImageEntry>& entries);
void addButtonImages(std::vector<ImageEntry>& entries);
void addGateImage(std::vector<ImageEntry>& entries);
void addPanelImages(std::vector<ImageEntry>& entries);

// Shared drawing helpers.
// Text in the pixel font with its top-left corner at (x, y), one unit per pixel.
void drawPixelText(juce::Graphics& g, const juce::String& text, float x, float y, juce::Colour colour);
float pixelTextWidth(const juce::String& text);
} // namespace artwork
