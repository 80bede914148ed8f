#pragma once
// The direction of a knob picture's white pointer: the centroid of the near-white pixels of an
// area, as an angle from straight up, clockwise positive, in degrees. NaN when the area has none.

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <limits>

inline double pointerAngle(const juce::Image& image, juce::Rectangle<int> area)
{
    double sx = 0.0, sy = 0.0;
    int count = 0;
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto c = image.getPixelAt(area.getX() + x, area.getY() + y);
            if (c.getAlpha() > 200 && c.getRed() > 225 && c.getGreen() > 225 && c.getBlue() > 225)
            {
                sx += x + 0.5 - area.getWidth() / 2.0;
                sy += y + 0.5 - area.getHeight() / 2.0;
                ++count;
            }
        }
    if (count == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return juce::radiansToDegrees(std::atan2(sx, -sy));
}
