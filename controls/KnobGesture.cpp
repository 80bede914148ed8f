/*
 * Helpers shared by the film-strip knobs. They turn a wheel movement into knob pixels, pick the
 * frame that shows a value, and draw one frame cut from a horizontal strip, rounding halves to
 * even so frame edges stay stable.
 */
#include "controls/KnobGesture.h"

#include "controls/RoundHalfEven.h"

namespace knobs
{
double wheelPixels(const juce::MouseWheelDetails& wheel)
{
    // Example: deltaX 0.3 and deltaY 0.1 give -0.3, and so -30 pixels.
    double amount = std::abs(wheel.deltaX) > std::abs(wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;
    if (wheel.isReversed)
        amount = -amount;
    return amount * 100.0;
}

int frameIndex(double value, int numFrames)
{
    const int last = numFrames - 1;
    if (last <= 0)
        return 0;
    // Example: 129 frames and value 0.5 give 64.0, so frame 64; a NaN value gives frame 0.
    const float position = static_cast<float>(last * finiteOrZero(value));
    return juce::jlimit(0, last, roundHalfEven(position));
}

void drawStripFrame(juce::Graphics& g, const juce::Image& strip, int frame, int numFrames, juce::Rectangle<int> area)
{
    if (!strip.isValid() || numFrames <= 0 || area.isEmpty())
        return;
    frame = juce::jlimit(0, numFrames - 1, frame);
    // Both edges are rounded from the exact width, so neighbouring frames meet without gaps.
    // Example: a 1290-pixel strip of 129 frames gives frame 3 the columns 30 to 40.
    const double frameWidth = strip.getWidth() / double(numFrames);
    const int left = roundHalfEven(frame * frameWidth);
    const int right = roundHalfEven((frame + 1) * frameWidth);
    // On a strip narrower than its frame count a frame can round to zero width, and nothing is
    // drawn.
    if (right <= left)
        return;
    g.drawImage(strip, area.getX(), area.getY(), area.getWidth(), area.getHeight(), left, 0, right - left,
                strip.getHeight());
}

juce::int64 systemClockMs() { return juce::Time::currentTimeMillis(); }
} // namespace knobs
