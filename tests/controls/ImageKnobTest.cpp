// The image knob and its two wheels: drags, the wheel gesture and its one touch and one release,
// the pitch wheel's spring-back, and the frame that each value shows.

#include "WidgetTestKit.h"

#include "controls/HalvexaImageKnob.h"
#include "controls/HalvexaModWheelKnob.h"
#include "controls/HalvexaPitchWheelKnob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace widgettest;

namespace
{
struct CountingListener : HalvexaImageKnob::Listener
{
    int calls = 0;
    double lastValue = -1.0;
    void imageKnobValueChanged(HalvexaImageKnob* knob) override
    {
        ++calls;
        lastValue = knob->getValue();
    }
};

struct KnobFixture : ::testing::Test
{
    MarkerSkin skin;
    FakeOwner owner;
    juce::int64 clock = 0;

    KnobFixture()
    {
        // Each strip holds 129 frames at step 10: 32×32 for the knob, 8×82 for the mod wheel and
        // 50×18 for the pitch wheel, the same sizes the tests pass to make(). With 129 frames the
        // drawing tests expect value v to show frame v × 128, so 0.25 shows frame 32.
        skin.writeStrip("knob", 10, 129, 32, 32);
        skin.writeStrip("wheel", 10, 129, 8, 82);
        skin.writeStrip("pitch", 10, 129, 50, 18);
        // The strips are written before any knob is made, because the owner's skinPath is where
        // the knobs load them from.
        owner.skinPath = skin.path();
    }

    // Builds a knob of the given type on the shared owner and points its clock at the fixture's
    // clock field. Tests then decide what time the wheel-gesture timer sees by assigning to clock.
    template <typename Knob>
    std::unique_ptr<Knob> make(int w, int h)
    {
        auto knob = std::make_unique<Knob>(&owner);
        knob->setBounds(0, 0, w, h);
        knob->setClock([this] { return clock; });
        return knob;
    }

    // owner.touches holds every touch and release report in order. Entries with touched set are
    // touches and the rest are releases.
    int touchReports() const
    {
        int n = 0;
        for (auto& t : owner.touches)
            n += t.touched ? 1 : 0;
        return n;
    }
    int releaseReports() const { return int(owner.touches.size()) - touchReports(); }
};
} // namespace

TEST_F(KnobFixture, DragUpwardClampsAtTheTopAndReportsOneTouchAndOneRelease)
{
    auto knob = make<HalvexaImageKnob>(32, 32);
    CountingListener listener;
    knob->addListener(&listener);
    // The listener is added twice, yet only one call is expected after the press, so a repeated
    // registration notifies once.
    knob->addListener(&listener);
    knob->setValue(0.5, false);

    // The press is at y 310 and the drag at y 10, so the pointer moves 300 pixels up. At 0.004 per
    // pixel that adds 1.2 to 0.5, and the value clamps at 1.0.
    knob->mouseDown(mouseEvent(*knob, 10, 310, mods(left)));
    EXPECT_EQ(listener.calls, 1) << "a press notifies once with the unchanged value";
    EXPECT_DOUBLE_EQ(listener.lastValue, 0.5);
    knob->mouseDrag(mouseEvent(*knob, 10, 10, mods(left)));
    knob->mouseUp(mouseEvent(*knob, 10, 10, mods(left)));

    EXPECT_DOUBLE_EQ(knob->getValue(), 1.0);
    ASSERT_EQ(owner.touches.size(), 2u);
    EXPECT_TRUE(owner.touches[0].touched);
    EXPECT_EQ(owner.touches[0].allLayers, -1);
    EXPECT_EQ(owner.touches[0].control, knob.get());
    EXPECT_FALSE(owner.touches[1].touched);
}

TEST_F(KnobFixture, DragStepsCoarseAndFine)
{
    struct Case
    {
        int pixelsUp;
        int modifiers;
        double expected;
    };
    // Each case is pixels dragged up, modifiers and expected value. 100 px at 0.004 per pixel
    // gives 0.5 + 0.4 = 0.9; with Shift the rate is 0.0008, giving 0.58. 50 px down gives 0.3, and
    // 250 px up gives 1.5, clamped to 1.0.
    for (auto c : { Case { 100, 0, 0.9 }, Case { 100, shift, 0.58 }, Case { -50, 0, 0.3 }, Case { 250, 0, 1.0 } })
    {
        // A new knob per case, so no drag state carries from one case to the next.
        auto knob = make<HalvexaModWheelKnob>(8, 82);
        knob->setValue(0.5, false);
        knob->mouseDown(mouseEvent(*knob, 4, 200, mods(left | c.modifiers)));
        knob->mouseDrag(mouseEvent(*knob, 4, float(200 - c.pixelsUp), mods(left | c.modifiers)));
        EXPECT_NEAR(knob->getValue(), c.expected, 1e-12) << c.pixelsUp << " px, mods " << c.modifiers;
    }
}

TEST_F(KnobFixture, OtherButtonsAndTheMiddleButtonLeaveTouchesUnreported)
{
    auto knob = make<HalvexaImageKnob>(32, 32);
    knob->setValue(0.5, false);
    // Neither the middle nor the right button moves the value or produces a touch report. Their
    // mouseUp produces no release either.
    knob->mouseDown(mouseEvent(*knob, 10, 20, mods(middle)));
    knob->mouseDrag(mouseEvent(*knob, 10, 0, mods(middle)));
    knob->mouseUp(mouseEvent(*knob, 10, 0, mods(middle)));
    knob->mouseDown(mouseEvent(*knob, 10, 20, mods(right)));
    knob->mouseUp(mouseEvent(*knob, 10, 20, mods(right)));
    EXPECT_TRUE(owner.touches.empty()) << "no release without a touch";
    EXPECT_DOUBLE_EQ(knob->getValue(), 0.5);
}

TEST_F(KnobFixture, DoubleClickRestoresTheDefault)
{
    auto knob = make<HalvexaImageKnob>(32, 32);
    CountingListener listener;
    knob->addListener(&listener);
    knob->setDefaultValue(0.25, false);
    knob->setValue(0.9, false);
    // The double click sets the value back to the default set above and notifies the listener
    // once.
    knob->mouseDoubleClick(mouseEvent(*knob, 1, 1, mods(left), 1000, 2));
    EXPECT_DOUBLE_EQ(knob->getValue(), 0.25);
    EXPECT_EQ(listener.calls, 1);
}

TEST_F(KnobFixture, SetValueNotifiesOnRequestEvenWhenUnchanged)
{
    auto knob = make<HalvexaImageKnob>(32, 32);
    CountingListener listener;
    knob->addListener(&listener);
    // Notification follows the flag alone. The first and third calls notify, the third although
    // 0.3 is already set; the second, passed false, stays silent. That gives two calls.
    knob->setValue(0.0, true);
    knob->setValue(0.3, false);
    knob->setValue(0.3, true);
    EXPECT_EQ(listener.calls, 2);
    EXPECT_DOUBLE_EQ(knob->getValue(), 0.3);
}

TEST_F(KnobFixture, WheelEventsOfEqualTimeCountOnce)
{
    auto knob = make<HalvexaImageKnob>(32, 32);
    knob->setValue(0.5, false);
    // Both events carry the same time, 5000, so the second is ignored. One step of 0.1 × 100 ×
    // 0.004 = 0.04 leaves 0.54.
    knob->mouseWheelMove(mouseEvent(*knob, 5, 5, {}, 5000), wheelDelta(0.1f));
    knob->mouseWheelMove(mouseEvent(*knob, 5, 5, {}, 5000), wheelDelta(0.1f));
    EXPECT_NEAR(knob->getValue(), 0.5 + 0.1f * 100 * 0.004, 1e-6);
    // Horizontal movement counts when it dominates, leftwards raising the value; Shift is fine.
    knob->mouseWheelMove(mouseEvent(*knob, 5, 5, mods(shift), 5010), wheelDelta(0.05f, -0.5f));
    // The horizontal delta -0.5 outweighs the vertical 0.05 and, with Shift, uses the fine rate:
    // 0.5 × 100 × 0.0008 adds another 0.04.
    EXPECT_NEAR(knob->getValue(), 0.5 + 0.1f * 100 * 0.004 + 0.5f * 100 * 0.0008, 1e-6);
}

TEST_F(KnobFixture, AWheelBurstIsOneTouchAndOneRelease)
{
    auto knob = make<HalvexaImageKnob>(32, 32);
    // Six wheel events 100 ms apart, with a timer tick after each. Every gap stays under the
    // release timeout, so the burst is one touch and no release yet.
    for (int i = 0; i < 6; ++i)
    {
        clock = 1000 + i * 100; // events 100 ms apart keep the gesture alive
        knob->mouseWheelMove(mouseEvent(*knob, 5, 5, {}, clock), wheelDelta(0.01f));
        knob->timerCallback();
    }
    EXPECT_EQ(touchReports(), 1);
    EXPECT_EQ(releaseReports(), 0);
    const juce::int64 lastEvent = clock;
    // The release needs strictly more than 120 ms since the last wheel event: 120 ms is not
    // enough, 121 ms is.
    clock = lastEvent + 120;
    knob->timerCallback();
    EXPECT_EQ(releaseReports(), 0) << "quiet for 120 ms is not yet more than 120 ms";
    clock = lastEvent + 121;
    knob->timerCallback();
    EXPECT_EQ(releaseReports(), 1);
    EXPECT_FALSE(knob->isWheelGestureActive());
    // Further ticks after the gesture has ended report nothing more.
    clock += 500;
    knob->timerCallback();
    EXPECT_EQ(releaseReports(), 1);

    // A second burst is a second touch.
    knob->mouseWheelMove(mouseEvent(*knob, 5, 5, {}, clock), wheelDelta(0.01f));
    EXPECT_EQ(touchReports(), 2);
}

TEST_F(KnobFixture, AMousePressDuringAWheelGestureTakesTheTouchOver)
{
    auto knob = make<HalvexaImageKnob>(32, 32);
    clock = 1000;
    knob->mouseWheelMove(mouseEvent(*knob, 5, 5, {}, clock), wheelDelta(0.01f));
    // The press ends the wheel gesture without a release report. The touch count stays at one, so
    // the press reports no touch of its own.
    knob->mouseDown(mouseEvent(*knob, 5, 20, mods(left)));
    EXPECT_FALSE(knob->isWheelGestureActive());
    clock = 2000;
    knob->timerCallback();
    // A wheel event while the button is held starts no new gesture, and the timer ticks around it
    // report no release.
    knob->mouseWheelMove(mouseEvent(*knob, 5, 5, {}, 2001), wheelDelta(0.01f)); // wheel while held
    knob->timerCallback();
    EXPECT_EQ(touchReports(), 1);
    EXPECT_EQ(releaseReports(), 0);
    // Only the mouseUp releases. The timer tick 7 s later adds nothing, leaving one touch and one
    // release.
    knob->mouseUp(mouseEvent(*knob, 5, 20, mods(left)));
    clock = 9000;
    knob->timerCallback();
    EXPECT_EQ(touchReports(), 1);
    EXPECT_EQ(releaseReports(), 1);
}

TEST_F(KnobFixture, PitchWheelFollowsTheMouseAcrossAndSpringsBack)
{
    auto wheel = make<HalvexaPitchWheelKnob>(50, 18);
    CountingListener listener;
    wheel->addListener(&listener);
    EXPECT_DOUBLE_EQ(wheel->getDefaultValue(), 0.5);

    // The pitch wheel maps x across its 50-pixel width onto 0..1, whatever y is. x 0 gives 0.0, x
    // 40 gives 40 / 50 = 0.8, and x 90 is clamped to 1.0.
    wheel->mouseDown(mouseEvent(*wheel, 0, 9, mods(left)));
    EXPECT_DOUBLE_EQ(wheel->getValue(), 0.0);
    wheel->mouseDrag(mouseEvent(*wheel, 40, 2, mods(left)));
    EXPECT_DOUBLE_EQ(wheel->getValue(), 0.8);
    wheel->mouseDrag(mouseEvent(*wheel, 90, 2, mods(left)));
    EXPECT_DOUBLE_EQ(wheel->getValue(), 1.0);
    const int before = listener.calls;
    // Releasing springs the value back to the default 0.5 with one more notification. The press
    // and the release are the only two reports.
    wheel->mouseUp(mouseEvent(*wheel, 90, 2, mods(left)));
    EXPECT_DOUBLE_EQ(wheel->getValue(), 0.5);
    EXPECT_EQ(listener.calls, before + 1);
    EXPECT_EQ(owner.touches.size(), 2u);
}

TEST_F(KnobFixture, EachValueShowsItsFrameAndValuesFromFilesStayInsideTheStrip)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double value;
        int frame;
    };
    auto knob = make<HalvexaImageKnob>(32, 32);
    // For values 0 to 1 the frame is value × 128. Values above 1 show frame 128 and values below 0
    // show frame 0. NaN and both infinities also show frame 0, so no value reaches outside the
    // 129-frame strip.
    for (auto c : { Case { 0.0, 0 }, Case { 0.5, 64 }, Case { 1.0, 128 }, Case { 0.25, 32 }, Case { 1.5, 128 },
                    Case { -0.2, 0 }, Case { nan, 0 }, Case { inf, 0 }, Case { -inf, 0 } })
    {
        knob->setValue(c.value, false);
        EXPECT_EQ(markerAt(snapshot(*knob), 16, 16), c.frame) << c.value;
    }
}

TEST_F(KnobFixture, WheelsDrawTheirOwnStripsAndADisabledKnobIsFaded)
{
    auto modWheel = make<HalvexaModWheelKnob>(8, 82);
    modWheel->setValue(1.0, false);
    // markerAt at each wheel's centre reads the frame from that wheel's own strip: 1.0 is frame
    // 128 on the 8×82 strip, and 0.5 is frame 64 on the 50×18 strip.
    EXPECT_EQ(markerAt(snapshot(*modWheel), 4, 41), 128);
    auto pitch = make<HalvexaPitchWheelKnob>(50, 18);
    pitch->setValue(0.5, false);
    EXPECT_EQ(markerAt(snapshot(*pitch), 25, 9), 64);

    // Drawn at another size than the strip's frames: the frame is scaled into the knob.
    auto big = make<HalvexaImageKnob>(48, 48);
    big->setValue(0.5, false);
    EXPECT_EQ(markerAt(snapshot(*big), 24, 24), 64);

    // A disabled knob draws at about 0.7 opacity, so the opaque frame's alpha is expected near
    // 178.5, within 2.
    big->setEnabled(false);
    const auto pixel = snapshot(*big).getPixelAt(24, 24);
    EXPECT_NEAR(pixel.getAlpha(), 0.7 * 255, 2.0);
}

TEST_F(KnobFixture, AStripOfAnotherSizeIsCutByItsOwnWidth)
{
    // A skin with only the 2.0× strip serves scale 1.0 too: its frames are 64 wide.
    MarkerSkin partial;
    // Only a step-20 strip of 64×64 frames exists, and 0.75 gives frame 96. The centre and both
    // corners all show 96, so the whole 64-pixel frame is scaled into the 32-pixel knob rather
    // than cut at 32.
    partial.writeStrip("knob", 20, 129, 64, 64);
    owner.skinPath = partial.path();
    auto knob = make<HalvexaImageKnob>(32, 32);
    knob->setValue(0.75, false);
    EXPECT_EQ(markerAt(snapshot(*knob), 16, 16), 96);
    EXPECT_EQ(markerAt(snapshot(*knob), 2, 2), 96);
    EXPECT_EQ(markerAt(snapshot(*knob), 30, 30), 96);
}

TEST_F(KnobFixture, ScaleChangesReloadTheStripOfThatStep)
{
    MarkerSkin steps;
    steps.writeStrip("knob", 10, 129, 32, 32);
    // The step-15 strip has 48×48 frames. At scale 1.0 the step-10 strip's 32-pixel frame is
    // scaled to 48 and covers x 40. After setScale(1.5) the step-15 frame is drawn instead; its
    // right half is empty, so x 40 shows no marker (-1) and x 8 shows frame 64.
    steps.writeStrip("knob", 15, 129, 48, 48, 0.5f); // left half only: tells the two apart
    owner.skinPath = steps.path();
    auto knob = make<HalvexaImageKnob>(48, 48);
    knob->setValue(0.5, false);
    EXPECT_EQ(markerAt(snapshot(*knob), 40, 24), 64);
    knob->setScale(1.5f, false);
    EXPECT_EQ(markerAt(snapshot(*knob), 40, 24), -1);
    EXPECT_EQ(markerAt(snapshot(*knob), 8, 24), 64);
}

TEST_F(KnobFixture, TouchesAndReleasesPairUpForAnySequenceOfEvents)
{
    // The fixed seed makes the 4000-event sequence the same on every run. Clock steps of 0 to 89
    // ms add up to gaps both above and below the 120 ms wheel timeout, mixed with presses of any
    // button.
    std::mt19937 random(99);
    auto knob = make<HalvexaModWheelKnob>(8, 82);
    const int buttonChoices[] = { left, right, middle, left | middle };
    for (int event = 0; event < 4000; ++event)
    {
        clock += int(random() % 90);
        const auto buttons = mods(buttonChoices[random() % 4]);
        switch (random() % 5)
        {
            case 0: knob->mouseDown(mouseEvent(*knob, 4, float(random() % 82), buttons)); break;
            case 1: knob->mouseDrag(mouseEvent(*knob, 4, float(random() % 82), buttons)); break;
            case 2: knob->mouseUp(mouseEvent(*knob, 4, 4, buttons)); break;
            case 3: knob->mouseWheelMove(mouseEvent(*knob, 4, 4, {}, clock), wheelDelta(0.02f)); break;
            default: knob->timerCallback(); break;
        }
    }
    // A final left release and a tick 1000 ms later close any drag or wheel gesture still open.
    // After that, reports must alternate touch and release, starting with a touch.
    knob->mouseUp(mouseEvent(*knob, 4, 4, mods(left)));
    clock += 1000;
    knob->timerCallback();
    ASSERT_FALSE(owner.touches.empty());
    ASSERT_EQ(owner.touches.size() % 2, 0u);
    for (size_t i = 0; i < owner.touches.size(); ++i)
        EXPECT_EQ(owner.touches[i].touched, i % 2 == 0) << i;
}

TEST_F(KnobFixture, ADragWithoutAPressHereMovesNothing)
{
    auto knob = make<HalvexaImageKnob>(32, 32);
    knob->setValue(0.5, false);
    // The press was with the right button, so the left drag that follows has no press of its own
    // to continue and leaves the value alone.
    knob->mouseDown(mouseEvent(*knob, 10, 20, mods(right)));
    knob->mouseDrag(mouseEvent(*knob, 10, 0, mods(left)));
    EXPECT_DOUBLE_EQ(knob->getValue(), 0.5);
}
