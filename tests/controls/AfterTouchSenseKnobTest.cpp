// The parameter knob: which of value, sense and aftertouch amount a gesture edits, the limits,
// integer mode, the Alt latch, touch and release pairing for any sequence of events, and the
// frames of its needles.

#include "WidgetTestKit.h"

#include "controls/HalvexaAfterTouchSenseKnob.h"

#include <gtest/gtest.h>

#include <random>

using namespace widgettest;

namespace
{
// One knobValueChanged call as recorded: what is compared with the first test's Edits enum (0
// value, 1 sense, 2 integer), and allLayers with the Alt latch.
struct Notification
{
    int what;
    bool allLayers;
};

// Keeps every notification in arrival order, so tests can count them and check the last one; tests
// clear it after setup so only the gesture's calls remain.
struct RecordingListener : HalvexaAfterTouchSenseKnob::Listener
{
    std::vector<Notification> calls;
    void knobValueChanged(HalvexaAfterTouchSenseKnob*, int what, bool allLayers) override
    {
        calls.push_back({ what, allLayers });
    }
};

struct AfterTouchKnobFixture : ::testing::Test
{
    MarkerSkin skin;
    FakeOwner owner;
    juce::int64 clock = 0;
    RecordingListener listener;

    // Three marker strips of 129 frames; each frame reads back as its own index, and the tests
    // read frame 64 at value 0.5, so a frame is the value × 128.
    AfterTouchKnobFixture()
    {
        skin.writeStrip("knob_ab_blue", 10, 129, 32, 32);
        skin.writeStrip("knob_alpha", 10, 129, 32, 32, 0.25f);
        skin.writeStrip("knob", 10, 129, 32, 32, 0.5f);
        owner.skinPath = skin.path();
    }

    std::unique_ptr<HalvexaAfterTouchSenseKnob> make()
    {
        auto knob = std::make_unique<HalvexaAfterTouchSenseKnob>(&owner);
        knob->setBounds(0, 0, 32, 32);
        // The knob is handed the fixture's clock, so the wheel-touch timeouts below advance when a
        // test changes clock, not with real time.
        knob->setClock([this] { return clock; });
        knob->addListener(&listener);
        return knob;
    }

    // One whole gesture at x 10: press at y 200, move up by pixelsUp (a negative count moves down)
    // and release, with the same buttons and keys held throughout.
    void drag(HalvexaAfterTouchSenseKnob& knob, int pixelsUp, int modifiers)
    {
        knob.mouseDown(mouseEvent(knob, 10, 200, mods(modifiers)));
        knob.mouseDrag(mouseEvent(knob, 10, float(200 - pixelsUp), mods(modifiers)));
        knob.mouseUp(mouseEvent(knob, 10, float(200 - pixelsUp), mods(modifiers)));
    }
};
} // namespace

TEST_F(AfterTouchKnobFixture, ButtonCtrlMorphAssignAndIntegerModeChooseWhatIsEdited)
{
    enum Edits
    {
        value,
        sense,
        integer
    };
    struct Case
    {
        int button;
        bool ctrl, morphAssign, intMode;
        Edits edits;
    };
    // Left drags edit the value unless exactly one of Ctrl and morph assign is set, which turns
    // them to sense; both together cancel. Right drags always edit sense, and integer mode takes
    // over every combination.
    const Case cases[] = {
        { left, false, false, false, value },  { left, true, false, false, sense },
        { left, false, true, false, sense },   { left, true, true, false, value },
        { right, false, false, false, sense }, { right, true, false, false, sense },
        { right, false, true, false, sense },  { right, true, true, false, sense },
        { left, false, false, true, integer }, { left, true, true, true, integer },
        { right, false, false, true, integer }, { right, true, false, true, integer },
    };
    for (const auto& c : cases)
    {
        auto knob = make();
        knob->setValues(0.5, 0.0, 0);
        knob->setMorphAssign(c.morphAssign);
        knob->setIntMode(c.intMode);
        listener.calls.clear();
        drag(*knob, 40, c.button | (c.ctrl ? ctrl : 0));
        const char* label = c.edits == value ? "value" : c.edits == sense ? "sense" : "integer";
        SCOPED_TRACE(testing::Message() << "button " << c.button << " ctrl " << c.ctrl << " morph " << c.morphAssign
                                        << " int " << c.intMode << " -> " << label);
        // 40 pixels at 0.004 per pixel move the value from 0.5 to 0.66 or the sense from 0 to
        // 0.16; integer mode moves 40 × 0.254 = 10.16, rounded to 10.
        EXPECT_NEAR(knob->getValue(), c.edits == value ? 0.66 : 0.5, 1e-9);
        EXPECT_NEAR(knob->getSense(), c.edits == sense ? 0.16 : 0.0, 1e-9);
        EXPECT_EQ(int(knob->getIntValue()), c.edits == integer ? 10 : 0);
        ASSERT_EQ(listener.calls.size(), 2u) << "press and drag each notify";
        // The last notification is the drag's, so its what tells which quantity the gesture
        // edited.
        EXPECT_EQ(listener.calls.back().what, int(c.edits));
    }
}

TEST_F(AfterTouchKnobFixture, ValuesStopAtTheirLimits)
{
    auto knob = make();
    // The value stays in 0..1, the sense in -1..1 and the integer amount in -128..127: 100 pixels
    // add 0.4 to 0.9, clamped to 1.0, and 400 pixels add about 101.6 to 120, clamped to 127.
    knob->setValues(0.9, 0.9, 120);
    drag(*knob, 100, left);
    EXPECT_DOUBLE_EQ(knob->getValue(), 1.0);
    drag(*knob, 100, right);
    EXPECT_DOUBLE_EQ(knob->getSense(), 1.0);
    drag(*knob, -1000, right);
    EXPECT_DOUBLE_EQ(knob->getSense(), -1.0);
    drag(*knob, -1000, left);
    EXPECT_DOUBLE_EQ(knob->getValue(), 0.0);
    knob->setIntMode(true);
    drag(*knob, 400, left);
    EXPECT_EQ(int(knob->getIntValue()), 127);
    drag(*knob, -2000, left);
    EXPECT_EQ(int(knob->getIntValue()), -128);
}

TEST_F(AfterTouchKnobFixture, SlowMovesInIntegerModeLeaveTheAmountAlone)
{
    auto knob = make();
    knob->setIntMode(true);
    knob->mouseDown(mouseEvent(*knob, 10, 100, mods(left)));
    // Each move is measured from the previous event, not from the press: one pixel is worth 0.254,
    // rounded to 0 before it is added, so forty of them do not creep up.
    for (int i = 1; i <= 40; ++i)
        knob->mouseDrag(mouseEvent(*knob, 10, float(100 - i), mods(left)));
    EXPECT_EQ(int(knob->getIntValue()), 0) << "every event is rounded by itself";
    knob->mouseDrag(mouseEvent(*knob, 10, 20, mods(left))); // 40 pixels at once
    EXPECT_EQ(int(knob->getIntValue()), 10);
    knob->mouseDrag(mouseEvent(*knob, 10, 18, mods(left))); // 2 pixels: 0.508 rounds to 1
    EXPECT_EQ(int(knob->getIntValue()), 11);
    knob->mouseUp(mouseEvent(*knob, 10, 18, mods(left)));
}

TEST_F(AfterTouchKnobFixture, AltAtTheTouchHoldsForTheWholeTouch)
{
    auto knob = make();
    // Alt is held only at the press and the release carries none, yet every notification and both
    // the touch and the release reported to the owner are for all layers.
    knob->mouseDown(mouseEvent(*knob, 10, 100, mods(left | alt)));
    knob->mouseDrag(mouseEvent(*knob, 10, 90, mods(left)));       // Alt let go
    knob->mouseDrag(mouseEvent(*knob, 10, 80, mods(left | alt))); // and pressed again
    knob->mouseUp(mouseEvent(*knob, 10, 80, mods(left)));
    ASSERT_EQ(listener.calls.size(), 3u);
    for (auto& call : listener.calls)
        EXPECT_TRUE(call.allLayers);
    ASSERT_EQ(owner.touches.size(), 2u);
    EXPECT_EQ(owner.touches[0].allLayers, 1);
    EXPECT_EQ(owner.touches[1].allLayers, 1);
    // The latch ends with the touch.
    EXPECT_FALSE(knob->isAllLayers());

    // The next touch without Alt is for one layer; Alt pressed during a wheel touch changes nothing.
    clock = 5000;
    // The first wheel event opens a one-layer touch and the Alt one 10 ms later joins it; the tick
    // 500 ms later ends it, giving the second pair of touches.
    knob->mouseWheelMove(mouseEvent(*knob, 5, 5, {}, clock), wheelDelta(0.1f));
    knob->mouseWheelMove(mouseEvent(*knob, 5, 5, mods(alt), clock + 10), wheelDelta(0.1f));
    clock += 500;
    knob->timerCallback();
    ASSERT_EQ(owner.touches.size(), 4u);
    EXPECT_EQ(owner.touches[2].allLayers, 0);
    EXPECT_EQ(owner.touches[3].allLayers, 0);
    EXPECT_FALSE(listener.calls.back().allLayers);
}

TEST_F(AfterTouchKnobFixture, TheWheelEditsLikeALeftDragAndEndsItsTouchWhenQuiet)
{
    auto knob = make();
    knob->setValues(0.5, 0.0, 0);
    clock = 1000;
    knob->mouseWheelMove(mouseEvent(*knob, 5, 5, {}, clock), wheelDelta(0.1f));
    knob->mouseWheelMove(mouseEvent(*knob, 5, 5, {}, clock), wheelDelta(0.1f)); // same time: ignored
    // Ctrl on the wheel edits sense as on a left drag; each accepted event adds 0.1 × 0.4 = 0.04,
    // giving value 0.54 and sense 0.04.
    knob->mouseWheelMove(mouseEvent(*knob, 5, 5, mods(ctrl), clock + 50), wheelDelta(0.1f));
    EXPECT_NEAR(knob->getValue(), 0.5 + 0.1f * 0.4, 1e-6);
    EXPECT_NEAR(knob->getSense(), 0.1f * 0.4, 1e-6);
    // The clock stood at 1000 through all three wheel events, so the touch still holds after 170
    // ms of quiet and ends on the tick at 171.
    clock += 170;
    knob->timerCallback();
    EXPECT_TRUE(knob->isTouched());
    clock += 1;
    knob->timerCallback();
    EXPECT_FALSE(knob->isTouched());
    EXPECT_EQ(owner.touches.size(), 2u);
}

TEST_F(AfterTouchKnobFixture, TouchesAndReleasesPairUpForAnySequenceOfEvents)
{
    // A fixed seed keeps the run repeatable; the 4000 events mix presses, drags and releases with
    // odd button sets, Alt on about one in four, wheel moves and timer ticks, the clock advancing
    // 0 to 89 ms each time.
    std::mt19937 random(1234);
    auto knob = make();
    const int buttonChoices[] = { left, right, middle, left | right, left | middle };
    for (int event = 0; event < 4000; ++event)
    {
        clock += int(random() % 90);
        const int buttons = buttonChoices[random() % 5];
        const int extra = (random() % 4 == 0) ? alt : 0;
        switch (random() % 5)
        {
            case 0: knob->mouseDown(mouseEvent(*knob, 5, float(random() % 40), mods(buttons | extra))); break;
            case 1: knob->mouseDrag(mouseEvent(*knob, 5, float(random() % 40), mods(buttons | extra))); break;
            case 2: knob->mouseUp(mouseEvent(*knob, 5, 5, mods(buttons))); break;
            case 3: knob->mouseWheelMove(mouseEvent(*knob, 5, 5, mods(extra), clock), wheelDelta(0.02f)); break;
            default: knob->timerCallback(); break;
        }
    }
    // A final release and a tick long after the last wheel event close any touch still open, so
    // every touch must have its release.
    knob->mouseUp(mouseEvent(*knob, 5, 5, mods(left)));
    clock += 1000;
    knob->timerCallback();

    ASSERT_FALSE(owner.touches.empty());
    ASSERT_EQ(owner.touches.size() % 2, 0u);
    // Touches alternate strictly: each even entry is a touch, the next its release, and both agree
    // on allLayers.
    for (size_t i = 0; i < owner.touches.size(); i += 2)
    {
        EXPECT_TRUE(owner.touches[i].touched) << i;
        EXPECT_FALSE(owner.touches[i + 1].touched) << i;
        EXPECT_EQ(owner.touches[i].allLayers, owner.touches[i + 1].allLayers) << i;
    }
}

TEST_F(AfterTouchKnobFixture, NeedlesShowValueSenseAndAmount)
{
    auto knob = make();
    // The blue strip covers whole frames, the translucent one the left quarter, the plain knob
    // the left half; pixels at x 2, 12 and 24 show the frame of each layer drawn last there.
    knob->setValues(0.5, 0.0, 0);
    auto shot = snapshot(*knob);
    EXPECT_EQ(markerAt(shot, 2, 16), 64);
    EXPECT_EQ(markerAt(shot, 24, 16), 64);

    // Value 0.5 plus sense 0.25 puts the translucent needle at 0.75 × 128 = frame 96, while the
    // blue one stays at the value.
    knob->setValues(0.5, 0.25, 0);
    shot = snapshot(*knob);
    EXPECT_EQ(markerAt(shot, 2, 16), 96) << "translucent needle at value + sense";
    EXPECT_EQ(markerAt(shot, 24, 16), 64);

    knob->setIntMode(true);
    // In integer mode the amount counts whole frames, 64 − 10 = 54, and the translucent needle
    // goes back to the value.
    knob->setValues(0.5, 0.0, -10);
    shot = snapshot(*knob);
    EXPECT_EQ(markerAt(shot, 2, 16), 64) << "translucent needle at the value";
    EXPECT_EQ(markerAt(shot, 12, 16), 54) << "plain knob at value + amount";
    EXPECT_EQ(markerAt(shot, 24, 16), 54) << "blue needle at value + amount";

    // 0.9 × 128 = 115.2 plus 100 runs past the end and is drawn on the last frame, 128.
    knob->setValues(0.9, 0.0, 100);
    EXPECT_EQ(markerAt(snapshot(*knob), 24, 16), 128);
}

TEST_F(AfterTouchKnobFixture, ValuesFromFilesDrawInsideTheStrips)
{
    auto knob = make();
    // A NaN value is drawn as 0 (frame 0) and the translucent needle at 0 + 0.5 = frame 64; below,
    // 3.0 and an infinite sense both land on frame 128.
    knob->setValues(std::numeric_limits<double>::quiet_NaN(), 0.5, 0);
    auto shot = snapshot(*knob);
    EXPECT_EQ(markerAt(shot, 24, 16), 0);
    EXPECT_EQ(markerAt(shot, 2, 16), 64);
    knob->setValues(3.0, std::numeric_limits<double>::infinity(), 0);
    shot = snapshot(*knob);
    EXPECT_EQ(markerAt(shot, 24, 16), 128);
    EXPECT_EQ(markerAt(shot, 2, 16), 128);
}

TEST_F(AfterTouchKnobFixture, EachStripIsCutByItsOwnFrameWidth)
{
    // A partial skin: the translucent needle only as a 2.0× strip.
    MarkerSkin partial;
    partial.writeStrip("knob_ab_blue", 10, 129, 32, 32);
    // This strip's frames are 64 pixels wide, twice the blue's 32, and no plain knob strip is
    // written; reading frame 96 shows each strip is divided by its own frame width.
    partial.writeStrip("knob_alpha", 20, 129, 64, 64, 0.25f);
    owner.skinPath = partial.path();
    auto knob = make();
    knob->setValues(0.5, 0.25, 0);
    const auto shot = snapshot(*knob);
    EXPECT_EQ(markerAt(shot, 2, 16), 96);
    EXPECT_EQ(markerAt(shot, 24, 16), 64);
}
