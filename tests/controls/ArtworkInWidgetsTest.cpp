// The generated images as the widgets draw them: a knob's pointer follows its value through the
// whole sweep at every scale, and an LED that is on reads clearly brighter than one that is off.

#include "controls/HalvexaImageKnob.h"
#include "controls/HalvexaLedButton.h"
#include "WidgetTestKit.h"

#include <gtest/gtest.h>

namespace
{
// Angle of the near-white pointer from straight up, clockwise positive, in degrees.
double pointerAngle(const juce::Image& image)
{
    double sx = 0.0, sy = 0.0;
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt(x, y);
            if (c.getAlpha() > 200 && c.getRed() > 225 && c.getGreen() > 225 && c.getBlue() > 225)
            {
                sx += x + 0.5 - image.getWidth() / 2.0;
                sy += y + 0.5 - image.getHeight() / 2.0;
                ++count;
            }
        }
    EXPECT_GT(count, 0);
    return juce::radiansToDegrees(std::atan2(sx, -sy));
}
} // namespace

TEST(ArtworkInWidgets, KnobPointerFollowsTheValueAtEveryScale)
{
    widgettest::FakeOwner owner;
    for (float scale : {1.0f, 1.5f, 2.0f})
    {
        HalvexaImageKnob knob(&owner);
        knob.setScale(scale, false);
        const int size = juce::roundToInt(32 * scale);
        knob.setBounds(0, 0, size, size);
        for (double value : {0.0, 0.25, 0.5, 0.75, 1.0})
        {
            knob.setValue(value, false);
            const auto image = knob.createComponentSnapshot(knob.getLocalBounds());
            EXPECT_NEAR(pointerAngle(image), -135.0 + 270.0 * value, 6.0) << "scale " << scale << " value " << value;
        }
    }
}

TEST(ArtworkInWidgets, LitLedIsClearlyBrighterThanOff)
{
    widgettest::FakeOwner owner;
    HalvexaLedButton led(&owner);
    led.setBounds(0, 0, 6, 6);
    auto centreBrightness = [&] {
        return led.createComponentSnapshot(led.getLocalBounds()).getPixelAt(3, 3).getPerceivedBrightness();
    };
    led.setToggleState(false, juce::dontSendNotification);
    const float off = centreBrightness();
    led.setToggleState(true, juce::dontSendNotification);
    const float on = centreBrightness();
    EXPECT_GT(on - off, 0.4f) << on << " " << off;
}
