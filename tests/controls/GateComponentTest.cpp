// The step editor: painting on/off steps, drawing and fine-dragging modulation values, Shift
// copies, the wheel, the value dialog and its lifetime, the random patterns and what it draws.

#include "WidgetTestKit.h"

#include "controls/HalvexaGateComponent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <map>
#include <set>

using namespace widgettest;

namespace
{
// Keeps every step reported as changed or hovered, in order.
struct RecordingListener : HalvexaGateComponent::Listener
{
    std::vector<int> changed, hovered;
    void gateStepChanged(HalvexaGateComponent*, int step) override { changed.push_back(step); }
    void gateStepHovered(HalvexaGateComponent*, int step) override { hovered.push_back(step); }
};

struct GateFixture : ::testing::Test
{
    FakeOwner owner;
    RecordingListener listener;

    // By default the gate is 192 by 23, so each of the 32 steps is 6 pixels wide.
    std::unique_ptr<HalvexaGateComponent> make(bool onOff, int width = 192, int height = 23)
    {
        auto gate = std::make_unique<HalvexaGateComponent>(&owner, onOff);
        gate->setBounds(0, 0, width, height);
        gate->addListener(&listener);
        return gate;
    }
    // The middle of step s of a 192-pixel gate.
    static int xOf(int step) { return step * 6 + 3; }
};
} // namespace

TEST_F(GateFixture, AClickTogglesAnOnOffStepAndADragPaintsThatState)
{
    auto gate = make(true);
    // The click turns step 3 on. A drag that stays inside step 3 must not report it again.
    gate->mouseDown(mouseEvent(*gate, float(xOf(3)), 10, mods(left)));
    gate->mouseDrag(mouseEvent(*gate, float(xOf(3) + 1), 10, mods(left)));
    EXPECT_EQ(listener.changed, std::vector<int>({ 3 })) << "the drag's first write leaves the clicked step";
    // The drag to step 8 paints steps 4 to 8 with the state the click set.
    gate->mouseDrag(mouseEvent(*gate, float(xOf(8)), 10, mods(left)));
    gate->mouseUp(mouseEvent(*gate, float(xOf(8)), 10, mods(left)));
    for (int s = 0; s < 32; ++s)
        EXPECT_EQ(gate->getStepValue(s), (s >= 3 && s <= 8) ? 1.0f : 0.0f) << s;

    // Clicking a lit step and dragging back darkens.
    gate->mouseDown(mouseEvent(*gate, float(xOf(6)), 10, mods(left)));
    gate->mouseDrag(mouseEvent(*gate, float(xOf(2)), 10, mods(left)));
    gate->mouseUp(mouseEvent(*gate, float(xOf(2)), 10, mods(left)));
    for (int s = 0; s < 32; ++s)
        EXPECT_EQ(gate->getStepValue(s), (s >= 7 && s <= 8) ? 1.0f : 0.0f) << s;

    // Without a press first nothing is painted.
    gate->mouseDrag(mouseEvent(*gate, float(xOf(20)), 10, mods(left)));
    EXPECT_EQ(gate->getStepValue(20), 0.0f);
}

TEST_F(GateFixture, StepsUnderTheMouseStayInsideTheRow)
{
    auto gate = make(true);
    struct Case
    {
        int x, step;
    };
    // The step is x / 6, clamped to 0 to 31. For example 100 / 6 gives 16, and 192 would give 32,
    // which clamps to 31.
    for (auto c : { Case { -5, 0 }, Case { 0, 0 }, Case { 5, 0 }, Case { 6, 1 }, Case { 191, 31 }, Case { 192, 31 },
                    Case { 500, 31 } })
        EXPECT_EQ(gate->stepAt(c.x), c.step) << c.x;
    gate->mouseMove(mouseEvent(*gate, 100, 5, {}));
    EXPECT_EQ(listener.hovered, std::vector<int>({ 16 }));
}

TEST_F(GateFixture, ModulationStepsFollowTheMouseHeight)
{
    auto gate = make(false, 192, 100);
    // On a gate 100 pixels tall the value is 1 minus y / 100: y 25 gives 0.75 and y 40 gives 0.6.
    gate->mouseDown(mouseEvent(*gate, float(xOf(4)), 25, mods(left)));
    EXPECT_FLOAT_EQ(gate->getStepValue(4), 0.75f);
    gate->mouseDrag(mouseEvent(*gate, float(xOf(4)), 40, mods(left)));
    EXPECT_FLOAT_EQ(gate->getStepValue(4), 0.6f);
    // Across two steps: the rise per step is added, every step of the span gets the same value.
    gate->mouseDrag(mouseEvent(*gate, float(xOf(6)), 50, mods(left)));
    EXPECT_FLOAT_EQ(gate->getStepValue(4), 0.45f);
    EXPECT_FLOAT_EQ(gate->getStepValue(5), 0.45f);
    EXPECT_FLOAT_EQ(gate->getStepValue(6), 0.45f);
    // y -30 is above the top, so the value clamps to 1.
    gate->mouseDrag(mouseEvent(*gate, float(xOf(7)), -30, mods(left)));
    EXPECT_FLOAT_EQ(gate->getStepValue(7), 1.0f);
}

TEST_F(GateFixture, FineDragMovesAStepByOneHundredthPerEvent)
{
    auto gate = make(false, 192, 100);
    gate->setFineDrag(true);
    // The press still sets the value from the height (y 50 gives 0.5). Only the drags after it
    // move in steps.
    gate->mouseDown(mouseEvent(*gate, float(xOf(9)), 50, mods(left)));
    EXPECT_FLOAT_EQ(gate->getStepValue(9), 0.5f);
    // Each drag moves the value by 0.01, whatever the distance: 40 pixels down subtract 0.01, no
    // vertical move changes nothing, and moving up adds 0.01.
    gate->mouseDrag(mouseEvent(*gate, float(xOf(9) + 1), 90, mods(left)));
    EXPECT_NEAR(gate->getStepValue(9), 0.49f, 1e-6);
    gate->mouseDrag(mouseEvent(*gate, float(xOf(9)), 91, mods(left)));
    EXPECT_NEAR(gate->getStepValue(9), 0.48f, 1e-6);
    gate->mouseDrag(mouseEvent(*gate, float(xOf(9)), 91, mods(left))); // no vertical move
    EXPECT_NEAR(gate->getStepValue(9), 0.48f, 1e-6);
    gate->mouseDrag(mouseEvent(*gate, float(xOf(9)), 0, mods(left)));
    EXPECT_NEAR(gate->getStepValue(9), 0.49f, 1e-6);
}

TEST_F(GateFixture, ShiftDragCopiesTheAnchorStep)
{
    auto gate = make(false, 192, 100);
    // The press sets the anchor step 2 to 0.8 from y 20.
    gate->mouseDown(mouseEvent(*gate, float(xOf(2)), 20, mods(left | shift)));
    EXPECT_FLOAT_EQ(gate->getStepValue(2), 0.8f);
    gate->mouseDrag(mouseEvent(*gate, float(xOf(5)), 90, mods(left | shift)));
    gate->mouseDrag(mouseEvent(*gate, float(xOf(9)), 70, mods(left | shift)));
    // The later drags pass other heights, yet every step from 2 to 9 takes the anchor's 0.8, and
    // step 10 is untouched.
    for (int s = 2; s <= 9; ++s)
        EXPECT_FLOAT_EQ(gate->getStepValue(s), 0.8f) << s;
    EXPECT_FLOAT_EQ(gate->getStepValue(10), 0.0f);
}

TEST_F(GateFixture, TheWheelNudgesModulationStepsAndSwitchesOnOffSteps)
{
    auto values = make(false);
    values->setStepValue(3, 0.99f, false);
    // 0.99 plus one notch clamps to 1.0.
    values->mouseWheelMove(mouseEvent(*values, float(xOf(3)), 5, {}), wheelDelta(0.1f));
    EXPECT_FLOAT_EQ(values->getStepValue(3), 1.0f);
    values->mouseWheelMove(mouseEvent(*values, float(xOf(3)), 5, {}), wheelDelta(-0.1f));
    // One notch down is one unit of the 0 to 60 scale, 1/60.
    EXPECT_NEAR(values->getStepValue(3), 1.0f - 1.0f / 60.0f, 1e-6);
    values->mouseWheelMove(mouseEvent(*values, float(xOf(3)), 5, {}), wheelDelta(-0.1f, 0, true));
    values->mouseWheelMove(mouseEvent(*values, float(xOf(3)), 5, {}), wheelDelta(0.0f, 0.3f));
    EXPECT_NEAR(values->getStepValue(3), 1.0f - 1.0f / 60.0f, 1e-6) << "inertial and sideways events are ignored";

    auto onOff = make(true);
    onOff->mouseDown(mouseEvent(*onOff, float(xOf(7)), 5, mods(left))); // lights step 7
    onOff->mouseUp(mouseEvent(*onOff, float(xOf(7)), 5, mods(left)));
    // On an on/off gate the wheel direction sets the state: down turns the step off and up turns
    // it on.
    onOff->mouseWheelMove(mouseEvent(*onOff, float(xOf(7)), 5, {}), wheelDelta(-0.1f));
    EXPECT_EQ(onOff->getStepValue(7), 0.0f);
    onOff->mouseWheelMove(mouseEvent(*onOff, float(xOf(7)), 5, {}), wheelDelta(0.1f));
    EXPECT_EQ(onOff->getStepValue(7), 1.0f);
    onOff->mouseWheelMove(mouseEvent(*onOff, float(xOf(7)), 5, {}), wheelDelta(-0.1f));
    EXPECT_EQ(onOff->getStepValue(7), 0.0f);
}

TEST_F(GateFixture, TheValueDialogTakesFiniteNumbersOnly)
{
    HeldDialogs dialogs;
    owner.dialogs = &dialogs;
    auto gate = make(false);
    struct Case
    {
        const char* typed;
        bool ok;
        float expected;
    };
    // Values are typed on a 0 to 60 scale. Out-of-range numbers clamp (75 gives 1, -3 gives 0),
    // the Unicode minus sign works like '-', and spaces are trimmed. Text that is not a finite
    // number, or a cancel, leaves 0.5.
    const Case cases[] = {
        { "75", true, 1.0f },    { "-3", true, 0.0f },    { "\xe2\x88\x92" "3", true, 0.0f },
        { "30", true, 0.5f },    { " 15 ", true, 0.25f }, { "nan", true, 0.5f },
        { "inf", true, 0.5f },   { "-inf", true, 0.5f },  { "abc", true, 0.5f },
        { "12abc", true, 0.5f }, { "", true, 0.5f },      { "1e999", true, 0.5f },
        { "45", false, 0.5f },
    };
    for (const auto& c : cases)
    {
        gate->setStepValue(6, 0.5f, false);
        gate->mouseDown(mouseEvent(*gate, float(xOf(6)), 5, mods(right)));
        ASSERT_EQ(dialogs.prompts.size(), 1u);
        const auto& request = dialogs.prompts[0].request;
        EXPECT_EQ(request.title, "Mod Value (0 - 60)");
        EXPECT_EQ(request.fieldName, "modValueInput");
        // 0.5 on the 0 to 60 scale is shown as "30".
        EXPECT_EQ(request.initialText, "30");
        EXPECT_EQ(request.okText, "Enter");
        EXPECT_EQ(request.cancelText, "Cancel");
        dialogs.answer(c.ok, juce::String::fromUTF8(c.typed));
        EXPECT_FLOAT_EQ(gate->getStepValue(6), c.expected) << c.typed;
    }
    // Ctrl+left opens it too; an on/off gate has none.
    gate->mouseDown(mouseEvent(*gate, float(xOf(1)), 5, mods(left | ctrl)));
    EXPECT_EQ(dialogs.prompts.size(), 1u);
    dialogs.answer(false, {});
    auto onOff = make(true);
    // A right click on an on/off gate opens no prompt.
    onOff->mouseDown(mouseEvent(*onOff, float(xOf(1)), 5, mods(right)));
    EXPECT_TRUE(dialogs.prompts.empty());
}

TEST_F(GateFixture, AnOpenDialogIsClosedWithTheGateAndNeverCallsIntoIt)
{
    HeldDialogs dialogs;
    owner.dialogs = &dialogs;
    auto gate = make(false);
    gate->setStepValue(6, std::numeric_limits<float>::quiet_NaN(), false);
    gate->mouseDown(mouseEvent(*gate, float(xOf(6)), 5, mods(right)));
    ASSERT_EQ(dialogs.prompts.size(), 1u);
    // A NaN step shows "0" as its initial text.
    EXPECT_EQ(dialogs.prompts[0].request.initialText, "0");
    const void* asker = gate.get();
    EXPECT_EQ(dialogs.prompts[0].request.requester, asker);
    gate.reset();
    // Destroying the gate closes the prompt it asked for, which is identified by the gate's own
    // pointer.
    EXPECT_EQ(dialogs.closedFor, std::vector<const void*>({ asker }));
    dialogs.answer(true, "60"); // a late answer finds no gate and does nothing
    EXPECT_TRUE(listener.changed.empty());
}

TEST_F(GateFixture, PatternWalksFollowTheTransitionTables)
{
    // Style 0 from state 7 moves to 6, 7 or 0 only, in the proportions 0.1, 0.6, 0.3.
    std::map<int, int> reached;
    // The third argument sweeps 32768 evenly spaced values in [0, 1), so the counts measure the
    // table's proportions.
    for (int i = 0; i < 32768; ++i)
        ++reached[HalvexaGateComponent::nextPatternState(0, 7, float(i) / 32768.0f)];
    EXPECT_EQ(reached.size(), 3u);
    EXPECT_NEAR(reached[6] / 32768.0, 0.1, 0.001);
    EXPECT_NEAR(reached[7] / 32768.0, 0.6, 0.001);
    EXPECT_NEAR(reached[0] / 32768.0, 0.3, 0.001);

    struct Row
    {
        int style, state;
        std::set<int> reachable;
    };
    const Row rows[] = {
        { 0, 0, { 0, 1, 2 } },       { 0, 3, { 2, 3, 4 } },          { 1, 0, { 0, 1, 2, 3, 4 } },
        { 1, 5, { 2, 3, 4, 5, 6 } }, { 1, 7, { 4, 5, 6, 7 } },       { 2, 0, { 0, 1, 2, 3, 4, 5 } },
        { 2, 4, { 1, 2, 3, 4, 5 } }, { 2, 7, { 4, 5, 6, 7 } },
    };
    for (const auto& row : rows)
    {
        std::set<int> seen;
        // Stepping by 7 still reaches every band of the table. Negative results mean no move and
        // are skipped.
        for (int i = 0; i < 32768; i += 7)
        {
            const int next = HalvexaGateComponent::nextPatternState(row.style, row.state, float(i) / 32768.0f);
            if (next >= 0)
                seen.insert(next);
        }
        EXPECT_EQ(seen, row.reachable) << "style " << row.style << " state " << row.state;
    }
    // Style 3 and state 8 are outside the tables, and both give -1.
    EXPECT_EQ(HalvexaGateComponent::nextPatternState(3, 0, 0.5f), -1);
    EXPECT_EQ(HalvexaGateComponent::nextPatternState(0, 8, 0.5f), -1);
}

TEST_F(GateFixture, RandomPatternsAreOnesAndZerosOnBothGates)
{
    for (bool onOff : { true, false })
        for (int style = 0; style < 3; ++style)
        {
            // Seeding per style makes each run of randomizePattern repeatable.
            std::srand(unsigned(42 + style));
            auto gate = make(onOff);
            // Every step starts at 0.3, so any value left unwritten would fail the 0-or-1 check.
            // All 32 steps must be reported as changed.
            for (int s = 0; s < 32; ++s)
                gate->setStepValue(s, 0.3f, false);
            listener.changed.clear();
            gate->randomizePattern(style);
            for (int s = 0; s < 32; ++s)
                EXPECT_TRUE(gate->getStepValue(s) == 0.0f || gate->getStepValue(s) == 1.0f) << s;
            EXPECT_EQ(listener.changed.size(), 32u);
        }
    auto gate = make(true);
    // A style outside 0 to 2 leaves the new gate's row all at 0.
    gate->randomizePattern(5);
    for (int s = 0; s < 32; ++s)
        EXPECT_EQ(gate->getStepValue(s), 0.0f);
}

TEST_F(GateFixture, BarsRiseFromTheBottomAndThePlayingStepIsMarked)
{
    // The picture: upper half lit cells in marker colours, lower half a dark background.
    MarkerSkin skin;
    // The 193 by 46 picture has 32 marker cells of 6 pixels in its top 23 rows and dark grey in
    // the bottom 23.
    juce::Image picture(juce::Image::ARGB, 193, 46, true);
    picture.clear({ 0, 23, 193, 23 }, juce::Colours::darkgrey);
    for (int i = 0; i < 32; ++i)
        picture.clear({ i * 6, 0, 6, 23 }, markerColour(i));
    skin.write("gate_on_off", 10, picture);
    owner.skinPath = skin.path();

    auto gate = make(false, 192, 23);
    gate->setStepValue(5, 1.0f, false);
    gate->setStepValue(9, 0.5f, false);
    auto shot = snapshot(*gate);
    // A full bar shows the step's marker from the top (y 1) to the bottom (y 21).
    EXPECT_EQ(markerAt(shot, xOf(5), 1), 5);
    EXPECT_EQ(markerAt(shot, xOf(5), 21), 5);
    // Half a bar on a 23-pixel gate lights only the lower rows.
    EXPECT_EQ(markerAt(shot, xOf(9), 2), -1) << "a half bar leaves the top dark";
    EXPECT_EQ(markerAt(shot, xOf(9), 20), 9);
    EXPECT_EQ(shot.getPixelAt(xOf(12), 12), juce::Colours::darkgrey);

    // Values from bank files: beyond 1 draws a full bar, not a number draws none.
    gate->setStepValue(14, 7.5f, false);
    gate->setStepValue(15, std::numeric_limits<float>::quiet_NaN(), false);
    shot = snapshot(*gate);
    EXPECT_EQ(markerAt(shot, xOf(14), 1), 14);
    EXPECT_EQ(shot.getPixelAt(xOf(15), 21), juce::Colours::darkgrey);

    owner.gateStep = 12;
    gate->setVisible(true);
    // A playing step alone is not marked. A key must also be held, which notesHeld then supplies.
    EXPECT_EQ(snapshot(*gate).getPixelAt(xOf(12), 12), juce::Colours::darkgrey) << "no key held, no marker";
    owner.notesHeld = 1;
    const auto marked = snapshot(*gate).getPixelAt(xOf(12), 12);
    EXPECT_GT(marked.getBrightness(), 0.8f);
    // A position of 1000 lands on the last step, 31, not outside the row.
    owner.gateStep = 1000; // whatever the engine writes, the marker stays inside the row
    EXPECT_GT(snapshot(*gate).getPixelAt(xOf(31), 12).getBrightness(), 0.8f);
}
