// Knob film strips: 129 frames whose pointer travels from −135° to +135°.

#include "tools/artwork/Artwork.h"
#include "tools/artwork/Palette.h"

namespace artwork
{
namespace
{
constexpr int kFrames = 129;
constexpr float kSweep = 270.0f;
constexpr float kSize = 32.0f;
constexpr float kCentre = kSize * 0.5f;
constexpr float kTrackRadius = 13.6f;
constexpr float kBodyRadius = 10.2f;

float frameAngle(int frame)
{
    const float degrees = -kSweep * 0.5f + kSweep * float(frame) / float(kFrames - 1);
    return juce::degreesToRadians(degrees);
}

juce::Point<float> polar(float radius, float angle)
{
    // Angle 0 points up; positive angles turn clockwise.
    return {kCentre + radius * std::sin(angle), kCentre - radius * std::cos(angle)};
}

void strokeArc(juce::Graphics& g, float radius, float from, float to, float thickness, juce::Colour colour)
{
    if (to <= from)
        return;
    juce::Path arc;
    arc.addCentredArc(kCentre, kCentre, radius, radius, 0.0f, from, to, true);
    g.setColour(colour);
    g.strokePath(arc, juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawBody(juce::Graphics& g)
{
    using namespace palette;
    // Drop shadow, then the cap with light from above and a fine bright rim on its upper edge.
    g.setColour(shadow.withAlpha(0.55f));
    g.fillEllipse(kCentre - kBodyRadius - 0.6f, kCentre - kBodyRadius + 0.4f, 2 * kBodyRadius + 1.2f, 2 * kBodyRadius + 1.4f);
    g.setGradientFill(juce::ColourGradient(knobTop, kCentre, kCentre - kBodyRadius, knobBottom, kCentre,
                                           kCentre + kBodyRadius, false));
    g.fillEllipse(kCentre - kBodyRadius, kCentre - kBodyRadius, 2 * kBodyRadius, 2 * kBodyRadius);
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.22f), kCentre, kCentre - kBodyRadius,
                                           juce::Colours::white.withAlpha(0.0f), kCentre, kCentre, false));
    g.drawEllipse(kCentre - kBodyRadius + 0.4f, kCentre - kBodyRadius + 0.4f, 2 * kBodyRadius - 0.8f,
                  2 * kBodyRadius - 0.8f, 0.8f);
    // A flat inner face, a shade lighter than the skirt.
    const float face = kBodyRadius * 0.72f;
    g.setGradientFill(juce::ColourGradient(knobTop.brighter(0.08f), kCentre, kCentre - face, knobBottom.brighter(0.25f),
                                           kCentre, kCentre + face, false));
    g.fillEllipse(kCentre - face, kCentre - face, 2 * face, 2 * face);
}

void drawPointer(juce::Graphics& g, float angle, juce::Colour colour, float inner, float outer, float thickness)
{
    juce::Path line;
    line.startNewSubPath(polar(inner, angle));
    line.lineTo(polar(outer, angle));
    g.setColour(colour);
    g.strokePath(line, juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// A knob with its scale track and a value arc from the start of the sweep to the pointer.
CellPainter knobPainter(juce::Colour arcColour)
{
    return [arcColour](juce::Graphics& g, int frame, float) {
        const float start = frameAngle(0);
        const float end = frameAngle(kFrames - 1);
        const float angle = frameAngle(frame);
        strokeArc(g, kTrackRadius, start, end, 2.0f, palette::recessEdge);
        strokeArc(g, kTrackRadius, start, angle, 2.0f, arcColour);
        drawBody(g);
        drawPointer(g, angle, palette::pointer, 3.2f, kBodyRadius - 1.6f, 1.9f);
    };
}

// The second, translucent needle: from the cap's centre over the scale track, with a dot on it.
void paintAlphaNeedle(juce::Graphics& g, int frame, float)
{
    const float angle = frameAngle(frame);
    drawPointer(g, angle, palette::needle2.withAlpha(0.62f), 3.2f, kTrackRadius + 1.0f, 1.6f);
    const auto dot = polar(kTrackRadius, angle);
    g.setColour(palette::needle2.withAlpha(0.85f));
    g.fillEllipse(dot.x - 1.7f, dot.y - 1.7f, 3.4f, 3.4f);
}
} // namespace

void addKnobImages(std::vector<ImageEntry>& entries)
{
    const int width = int(kSize) * kFrames;
    entries.push_back({"knob", width, int(kSize), kFrames, knobPainter(palette::print.withAlpha(0.8f))});
    entries.push_back({"knob_ab_blue", width, int(kSize), kFrames, knobPainter(palette::accent)});
    entries.push_back({"knob_alpha", width, int(kSize), kFrames, paintAlphaNeedle});
}
} // namespace artwork
