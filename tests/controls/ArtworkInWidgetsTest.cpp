// The generated images as the widgets draw them: a knob's pointer follows its value through the
// whole sweep at every scale, and an LED that is on reads clearly brighter than one that is off.

#include "controls/HalvexaImageKnob.h"
#include "controls/HalvexaLedButton.h"
#include "PointerAngle.h"
#include "WidgetTestKit.h"

#include <gtest/gtest.h>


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
            EXPECT_NEAR(pointerAngle(image, image.getBounds()), -135.0 + 270.0 * value, 6.0) << "scale " << scale << " value " << value;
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
