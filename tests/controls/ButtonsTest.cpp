// The buttons: which picture an LED shows in each state, blinking, Alt at the click, the
// highlighted layer selector, the PAD button's pictures and the invisible click area.

#include "WidgetTestKit.h"

#include "controls/HalvexaHorizontalButton.h"
#include "controls/HalvexaHorizontalHighlightButton.h"
#include "controls/HalvexaLedButton.h"
#include "controls/HalvexaPadButton.h"
#include "controls/HalvexaTransparentButton.h"
#include "controls/HalvexaVerticalButton.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// Each picture a solid marker colour: the snapshot tells which was drawn.
enum Picture
{
    // Values start at 1 and all differ, so each picture's marker tells which was drawn, and
    // markerOf's -1 for no image matches none of them.
    ledBlue = 1,
    ledRed,
    ledOff,
    horzNormal,
    horzPressed,
    horzBlue,
    vertNormal,
    vertPressed,
    padOn,
    padEco,
    padOff
};

struct ButtonFixture : ::testing::Test
{
    MarkerSkin skin;
    FakeOwner owner;

    // Every picture is written as a solid 12 × 12 image, so any pixel of it, the centre or (1, 1),
    // reads back its marker.
    ButtonFixture()
    {
        const std::pair<const char*, Picture> pictures[] = {
            { "led_blue", ledBlue },       { "led_red", ledRed },         { "led_off", ledOff },
            { "btn_horz_normal", horzNormal }, { "btn_horz_pressed", horzPressed }, { "btn_horz_blue", horzBlue },
            { "btn_vert_normal", vertNormal }, { "btn_vert_pressed", vertPressed }, { "pad_on", padOn },
            { "pad_on_eco", padEco },     { "pad_off", padOff },
        };
        for (auto& [name, marker] : pictures)
            skin.writeSolid(name, 10, 12, 12, markerColour(marker));
        owner.skinPath = skin.path();
    }

    // shown paints the component and reads its centre; markerOf reads an image the button holds
    // without painting, and -1 means it holds none.
    static int shown(juce::Component& c) { return markerAt(snapshot(c), c.getWidth() / 2, c.getHeight() / 2); }
    static int markerOf(const juce::Image& image) { return image.isValid() ? markerAt(image, 1, 1) : -1; }
};

// Counts buttonClicked calls; onClick runs inside the handler so a test can read the button's
// state as a listener sees it.
struct ClickCounter : juce::Button::Listener
{
    int clicks = 0;
    std::function<void(juce::Button*)> onClick;
    void buttonClicked(juce::Button* b) override
    {
        ++clicks;
        if (onClick)
            onClick(b);
    }
};
} // namespace

TEST_F(ButtonFixture, AnLedShowsRedOverItsStateAndRedTurnsItOffSilently)
{
    HalvexaLedButton led(&owner);
    led.setBounds(0, 0, 6, 6);
    ClickCounter counter;
    led.addListener(&counter);
    EXPECT_TRUE(led.isVisible());
    EXPECT_EQ(shown(led), ledOff);
    led.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(shown(led), ledBlue);
    // Red replaces the picture and clears the toggle state, yet the counter staying at 0 shows no
    // click is sent for it.
    led.setRedState(true);
    EXPECT_EQ(shown(led), ledRed);
    EXPECT_FALSE(led.getToggleState());
    led.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(shown(led), ledRed) << "red wins over on";
    // The toggle was set again while red, so clearing red uncovers blue, not off.
    led.setRedState(false);
    EXPECT_EQ(shown(led), ledBlue);
    EXPECT_EQ(counter.clicks, 0);
}

TEST_F(ButtonFixture, ABlinkingLedAlternatesStartingDark)
{
    HalvexaLedButton led(&owner);
    led.setBounds(0, 0, 6, 6);
    led.setRedState(true);
    // Blinking starts on the dark picture even though the LED is red; each timer tick flips it,
    // and a second startBlinking leaves the phase where it is.
    led.startBlinking();
    EXPECT_TRUE(led.isBlinking());
    EXPECT_EQ(shown(led), ledOff);
    led.timerCallback();
    EXPECT_EQ(shown(led), ledBlue);
    led.startBlinking(); // keeps the cycle
    EXPECT_EQ(shown(led), ledBlue);
    led.timerCallback();
    EXPECT_EQ(shown(led), ledOff);
    led.stopBlinking();
    EXPECT_FALSE(led.isBlinking());
    // Stopping shows the steady state again, here red.
    EXPECT_EQ(shown(led), ledRed);
}

TEST_F(ButtonFixture, AnAltClickTogglesTheLedAndIsSeenInTheClickHandler)
{
    HalvexaLedButton led(&owner);
    led.setBounds(0, 0, 6, 6);
    ClickCounter counter;
    std::vector<bool> altSeen;
    counter.onClick = [&](juce::Button*) { altSeen.push_back(led.wasAltDown()); };
    led.addListener(&counter);
    // clickThroughWindow returns false where no window can be shown, and the test is skipped. The
    // Alt click turns the LED on and the plain click off, and the handler sees Alt only on the
    // first.
    if (!clickThroughWindow(led, mods(alt)))
        GTEST_SKIP() << "no display";
    EXPECT_TRUE(led.getToggleState());
    clickThroughWindow(led, {});
    EXPECT_FALSE(led.getToggleState());
    EXPECT_EQ(altSeen, std::vector<bool>({ true, false }));
}

TEST_F(ButtonFixture, TheHighlightButtonReloadsOnlyOnChangeAndRemembersAlt)
{
    HalvexaHorizontalHighlightButton button(&owner, 2);
    button.setBounds(0, 0, 31, 14);
    EXPECT_EQ(button.getIndex(), 2);
    EXPECT_EQ(markerOf(button.getShownNormalImage()), horzNormal);
    EXPECT_EQ(markerOf(button.getShownDownImage()), horzPressed);

    // skinPathReads counts how often the button asked for the skin, so a reload is detected
    // without comparing images.
    const int reads = owner.skinPathReads;
    // The button starts not highlighted, so false again loads nothing; true swaps its normal
    // picture for the blue one.
    button.setHighlighted(false);
    EXPECT_EQ(owner.skinPathReads, reads) << "an unchanged state loads nothing";
    button.setHighlighted(true);
    EXPECT_GT(owner.skinPathReads, reads);
    EXPECT_EQ(markerOf(button.getShownNormalImage()), horzBlue);
    EXPECT_EQ(shown(button), horzBlue);
    const int readsAfter = owner.skinPathReads;
    button.setHighlighted(true);
    EXPECT_EQ(owner.skinPathReads, readsAfter);

    ClickCounter counter;
    std::vector<bool> altSeen;
    counter.onClick = [&](juce::Button*) { altSeen.push_back(button.wasAltClick()); };
    button.addListener(&counter);
    if (!clickThroughWindow(button, mods(alt)))
        GTEST_SKIP() << "no display";
    clickThroughWindow(button, {});
    EXPECT_EQ(altSeen, std::vector<bool>({ true, false }));
}

TEST_F(ButtonFixture, PlainButtonsShowTheirPictures)
{
    HalvexaHorizontalButton horizontal(&owner);
    HalvexaVerticalButton vertical(&owner);
    EXPECT_EQ(markerOf(horizontal.getShownNormalImage()), horzNormal);
    EXPECT_EQ(markerOf(horizontal.getShownDownImage()), horzPressed);
    EXPECT_EQ(markerOf(vertical.getShownNormalImage()), vertNormal);
    EXPECT_EQ(markerOf(vertical.getShownDownImage()), vertPressed);
    // The picture keeps the 12-pixel width it was written with, and the button is not opaque.
    EXPECT_EQ(horizontal.getNormalImage().getWidth(), 12);
    EXPECT_TRUE(horizontal.isVisible());
    EXPECT_FALSE(horizontal.isOpaque());
}

TEST_F(ButtonFixture, ThePadButtonLightsWithTheEcoPictureInEcoMode)
{
    HalvexaPadButton pad(&owner);
    pad.setBounds(0, 0, 24, 11);
    // The pad starts hidden; its normal picture is the off one and its down picture the on one
    // until eco mode replaces it.
    EXPECT_FALSE(pad.isVisible());
    EXPECT_EQ(markerOf(pad.getShownNormalImage()), padOff);
    EXPECT_EQ(markerOf(pad.getShownDownImage()), padOn);
    pad.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(shown(pad), padOn);
    pad.setEcoMode(true);
    EXPECT_EQ(shown(pad), padEco);
    pad.setScale(1.5f, false); // the step-20 fallback of this skin is missing: embedded set, if any
    // After the scale changes back, eco mode still holds and the down picture is the eco one
    // again.
    pad.setScale(1.0f, false);
    EXPECT_TRUE(pad.isEcoMode());
    EXPECT_EQ(markerOf(pad.getShownDownImage()), padEco);
}

TEST_F(ButtonFixture, TheClickAreaDrawsNothing)
{
    HalvexaTransparentButton area(&owner);
    area.setBounds(0, 0, 20, 10);
    ClickCounter counter;
    area.addListener(&counter);
    for (bool on : { false, true })
    {
        area.setToggleState(on, juce::dontSendNotification);
        const auto shot = snapshot(area);
        // Every pixel must be fully transparent, off or on.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(shot.getPixelAt(x, y).getAlpha(), 0);
    }
    if (!clickThroughWindow(area, {}))
        GTEST_SKIP() << "no display";
    // Though it draws nothing, the area still takes the click.
    EXPECT_EQ(counter.clicks, 1);
}
