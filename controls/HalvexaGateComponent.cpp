/*
 * Shows a row of gate steps as bars of 0 to 1, or as on/off cells, and edits them with the mouse,
 * the wheel and a value dialog. Every user edit goes through changeStepValue, which stores,
 * notifies and repaints, while setStepValue serves randomizePattern. Drags paint across every
 * column passed, and Shift copies the anchor step. A 5 ms timer repaints so the playing step, read
 * from the owner, stays highlighted.
 */
#include "controls/HalvexaGateComponent.h"

#include "controls/RoundHalfEven.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr int numStates = 8;
using TransitionTable = float[numStates][numStates];

// Row = current state, column = next state; odd states are lit steps.
constexpr TransitionTable transitionTables[3] = {
    {
        { 0.6f, 0.3f, 0.1f, 0, 0, 0, 0, 0 },
        { 0.1f, 0.6f, 0.3f, 0, 0, 0, 0, 0 },
        { 0, 0.1f, 0.6f, 0.3f, 0, 0, 0, 0 },
        { 0, 0, 0.1f, 0.6f, 0.3f, 0, 0, 0 },
        { 0, 0, 0, 0.1f, 0.6f, 0.3f, 0, 0 },
        { 0, 0, 0, 0, 0.1f, 0.6f, 0.3f, 0 },
        { 0, 0, 0, 0, 0, 0.1f, 0.6f, 0.3f },
        { 0.3f, 0, 0, 0, 0, 0, 0.1f, 0.6f },
    },
    {
        { 0.5f, 0.2f, 0.1f, 0.1f, 0.1f, 0, 0, 0 },
        { 0.2f, 0.5f, 0.1f, 0.1f, 0.1f, 0, 0, 0 },
        { 0.1f, 0.2f, 0.5f, 0.1f, 0.1f, 0, 0, 0 },
        { 0.1f, 0.1f, 0.2f, 0.5f, 0.1f, 0, 0, 0 },
        { 0, 0.1f, 0.1f, 0.2f, 0.5f, 0.1f, 0, 0 },
        { 0, 0, 0.1f, 0.1f, 0.2f, 0.5f, 0.1f, 0 },
        { 0, 0, 0, 0.1f, 0.1f, 0.2f, 0.5f, 0.1f },
        { 0, 0, 0, 0, 0.1f, 0.1f, 0.2f, 0.6f },
    },
    {
        { 0.7f, 0.1f, 0.05f, 0.05f, 0.05f, 0.05f, 0, 0 },
        { 0.1f, 0.7f, 0.1f, 0.05f, 0.05f, 0, 0, 0 },
        { 0.05f, 0.1f, 0.7f, 0.1f, 0.05f, 0, 0, 0 },
        { 0.05f, 0.05f, 0.1f, 0.7f, 0.1f, 0, 0, 0 },
        { 0, 0.05f, 0.05f, 0.1f, 0.7f, 0.1f, 0, 0 },
        { 0, 0, 0.05f, 0.05f, 0.1f, 0.7f, 0.1f, 0 },
        { 0, 0, 0, 0.05f, 0.05f, 0.1f, 0.7f, 0.1f },
        { 0, 0, 0, 0, 0.05f, 0.05f, 0.1f, 0.8f },
    },
};

constexpr juce::uint32 playingStepColour = 0xC8FFFFFF;
constexpr int repaintIntervalMs = 5;
// The dialog shows steps as 0..60, and a wheel turn moves a continuous step by 1/60.
constexpr float dialogRange = 60.0f;
constexpr float fineDragStep = 0.01f;

// Steps read from bank files may hold anything; what is not a number counts as 0.
float clampUnit(float v) { return std::isnan(v) ? 0.0f : juce::jlimit(0.0f, 1.0f, v); }

// A number typed by the user: the whole text (blanks around it aside) must be one finite number.
bool parseFiniteNumber(const juce::String& text, double& number)
{
    // The Unicode minus sign becomes an ASCII hyphen so that strtod reads it as a sign.
    const auto trimmed = text.trim().replace(juce::String::charToString(juce::juce_wchar(0x2212)), "-");
    if (trimmed.isEmpty())
        return false;
    const std::string utf8 = trimmed.toStdString();
    char* end = nullptr;
    const double parsed = std::strtod(utf8.c_str(), &end);
    // Any trailing text fails, so "12abc" is rejected, and infinities and NaN are refused.
    if (end != utf8.c_str() + utf8.size() || !std::isfinite(parsed))
        return false;
    number = parsed;
    return true;
}
} // namespace

HalvexaGateComponent::HalvexaGateComponent(HalvexaWidgetOwner* widgetOwner, bool onOffGate)
    : HalvexaScalableObject(widgetOwner), onOffSteps(onOffGate)
{
    scaleChanged();
    setOpaque(true);
    setVisible(true);
    // Drives the playing-step highlight by repainting the whole gate every 5 ms.
    startTimer(repaintIntervalMs);
}

HalvexaGateComponent::~HalvexaGateComponent()
{
    stopTimer();
    if (dialogRunner != nullptr)
        dialogRunner->closeDialogsOf(this);
}

float HalvexaGateComponent::getStepValue(int step) const
{
    return juce::isPositiveAndBelow(step, numSteps) ? steps[size_t(step)] : 0.0f;
}

void HalvexaGateComponent::notifyChanged(int step)
{
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked(i)->gateStepChanged(this, step);
}

juce::Rectangle<int> HalvexaGateComponent::repaintColumn(int step) const
{
    const int columnWidth = getWidth() / numSteps;
    return { step * columnWidth, 0, columnWidth, getHeight() };
}

void HalvexaGateComponent::setStepValue(int step, float newValue, bool notify)
{
    if (!juce::isPositiveAndBelow(step, numSteps) || steps[size_t(step)] == newValue)
        return;
    steps[size_t(step)] = newValue;
    if (notify)
        notifyChanged(step);
    repaint(repaintColumn(step));
}

void HalvexaGateComponent::changeStepValue(int step, float newValue)
{
    // Callers pass checked or stepAt indices. In on/off mode an edit of the last changed step is
    // skipped, so a drag within one column doesn't rewrite it on each event.
    const bool skip = (onOffSteps && step == lastChangedStep) || steps[size_t(step)] == newValue;
    if (!skip)
    {
        steps[size_t(step)] = newValue;
        notifyChanged(step);
        repaint();
    }
    lastChangedStep = step;
}

int HalvexaGateComponent::stepAt(int x) const
{
    if (getWidth() <= 0)
        return 0;
    // With a width of 320 and 32 steps, x = 95 gives 9.5, so step 9. Negative or NaN positions
    // give 0, and an x past the edge gives the last step.
    const float position = float(x) / float(getWidth()) * float(numSteps);
    if (!(position > 0.0f))
        return 0;
    return juce::jlimit(0, numSteps - 1, int(position));
}

int HalvexaGateComponent::nextPatternState(int style, int state, float r)
{
    if (!juce::isPositiveAndBelow(style, 3) || !juce::isPositiveAndBelow(state, numStates))
        return -1;
    const auto& row = transitionTables[style][state];
    // A cumulative pick: state 0 of style 0 starts with 0.6 and 0.3, so r = 0.7 is reached at 0.9,
    // which is state 1. If the sums stay below r, the result is −1.
    float sum = 0.0f;
    for (int next = 0; next < numStates; ++next)
    {
        // A transition of probability 0 is never taken, not even by r = 0.
        if (row[next] <= 0.0f)
            continue;
        sum += row[next];
        if (sum >= r)
            return next;
    }
    return -1;
}

void HalvexaGateComponent::randomizePattern(int style)
{
    if (!juce::isPositiveAndBelow(style, 3))
        return;
    int state = std::rand() % numStates;
    for (int step = 0; step < numSteps; ++step)
    {
        // The low 15 bits divided by 32768 give an r from 0 up to just below 1.
        const float r = float(std::rand() & 0x7FFF) / 32768.0f;
        const int next = nextPatternState(style, state, r);
        if (next < 0)
            continue;
        state = next;
        // Odd states light the step (1) and even ones clear it (0), with notification.
        setStepValue(step, float(state % 2), true);
    }
}

void HalvexaGateComponent::mouseMove(const juce::MouseEvent& e)
{
    const int step = stepAt(e.x);
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked(i)->gateStepHovered(this, step);
}

void HalvexaGateComponent::mouseDown(const juce::MouseEvent& e)
{
    const int step = stepAt(e.x);
    // Continuous gates open the value dialog on a right click or a Ctrl+left click instead of
    // editing.
    if (!onOffSteps && (e.mods.isRightButtonDown() || (e.mods.isLeftButtonDown() && e.mods.isCtrlDown())))
    {
        openValueDialog(step);
        return;
    }
    if (!e.mods.isLeftButtonDown())
        return;
    // Cleared so the press always edits, even on the step the last gesture ended on.
    lastChangedStep = -1;
    float newValue;
    if (onOffSteps)
    {
        // The press toggles the step, and anchoring it lets the drag paint the new state.
        newValue = steps[size_t(step)] == 0.0f ? 1.0f : 0.0f;
        anchorStep = step;
    }
    else
    {
        // The top edge is 1 and the bottom 0: with a height of 100, y = 25 gives 0.75.
        newValue = getHeight() > 0 ? clampUnit(1.0f - float(e.y) / float(getHeight())) : 0.0f;
    }
    changeStepValue(step, newValue);
    if (e.mods.isShiftDown() && anchorStep == -1)
        anchorStep = step;
    lastStep = step;
    lastY = e.y;
}

void HalvexaGateComponent::mouseDrag(const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown())
        return;
    const int step = stepAt(e.x);
    if (lastStep < 0)
        lastStep = step;
    const int low = juce::jmin(lastStep, step), high = juce::jmax(lastStep, step);
    const float height = float(juce::jmax(1, getHeight()));

    if (onOffSteps)
    {
        if (anchorStep >= 0)
        {
            // The state of the previous column is painted over every column from there to here, so
            // fast drags leave no gaps.
            const float painted = steps[size_t(lastStep)];
            for (int i = low; i <= high; ++i)
                changeStepValue(i, painted);
        }
    }
    else if (e.mods.isShiftDown())
    {
        if (anchorStep == -1)
            anchorStep = step;
        const float copied = clampUnit(steps[size_t(anchorStep)]);
        for (int i = low; i <= high; ++i)
            changeStepValue(i, copied);
    }
    else
    {
        anchorStep = -1;
        if (step != lastStep)
        {
            // Pixels per column crossed: going from y 40 to 60 across two columns gives 10, so
            // with a height of 100 each column gets 1 − 70/100 = 0.3.
            const int perStep = (e.y - lastY) / std::abs(lastStep - step);
            const float v = clampUnit(1.0f - float(e.y + perStep) / height);
            for (int i = low; i <= high; ++i)
                changeStepValue(i, v);
        }
        else if (!fineDrag)
        {
            changeStepValue(step, clampUnit(1.0f - float(e.y) / height));
        }
        else if (e.y != lastY)
        {
            const float current = steps[size_t(step)];
            // Fine drag moves the step by 0.01 per event, down when the mouse moves down, however
            // far it moves.
            changeStepValue(step, clampUnit(e.y > lastY ? current - fineDragStep : current + fineDragStep));
        }
    }
    lastStep = step;
    lastY = e.y;
}

void HalvexaGateComponent::mouseUp(const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown())
        return;
    anchorStep = -1;
    lastStep = -1;
}

void HalvexaGateComponent::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (wheel.isInertial || wheel.deltaY == 0.0f)
        return;
    const int step = stepAt(e.x);
    const bool up = wheel.deltaY > 0.0f;
    // Each turn is an edit of its own, so turns on one on/off step keep working.
    lastChangedStep = -1;
    // A turn moves a continuous step by one dialog unit, clamped to 0..1. On/off steps go on when
    // turned up and off when turned down.
    if (onOffSteps)
        changeStepValue(step, up ? 1.0f : 0.0f);
    else
        changeStepValue(step, clampUnit(steps[size_t(step)] + (up ? 1.0f : -1.0f) / dialogRange));
    // Cleared again so the next edit is not skipped as a repeat of this turn.
    lastChangedStep = -1;
}

void HalvexaGateComponent::modifierKeysChanged(const juce::ModifierKeys& modifiers)
{
    // Any modifier change with Shift held re-anchors at the column under the mouse, and without
    // Shift the anchor is cleared.
    anchorStep = modifiers.isShiftDown() ? stepAt(getMouseXYRelative().x) : -1;
}

void HalvexaGateComponent::openValueDialog(int step)
{
    dialogRunner = owner != nullptr ? owner->getDialogRunner() : nullptr;
    if (dialogRunner == nullptr)
        return;
    halvexa::TextRequest request;
    request.title = "Mod Value (0 - 60)";
    request.message = {};
    request.fieldName = "modValueInput";
    // The current value in dialog units, truncated, so 0.5 shows as 30.
    request.initialText = juce::String(int(clampUnit(getStepValue(step)) * dialogRange));
    request.cancelText = "Cancel";
    request.okText = "Enter";
    request.requester = this;
    juce::Component::SafePointer<HalvexaGateComponent> safeThis(this);
    // The callback may run after the gate is gone, and the SafePointer turns that into a no-op.
    dialogRunner->askText(request, [safeThis, step](bool ok, juce::String text) {
        if (ok && safeThis != nullptr)
            safeThis->applyDialogText(step, text);
    });
}

bool HalvexaGateComponent::applyDialogText(int step, const juce::String& text)
{
    double number = 0.0;
    if (!juce::isPositiveAndBelow(step, numSteps) || !parseFiniteNumber(text, number))
        return false;
    // Typed values are clamped to 0..60 and stored as a fraction: 45 gives 0.75, −3 gives 0 and 75
    // gives 1.
    const float typed = juce::jlimit(0.0f, dialogRange, float(number));
    changeStepValue(step, typed / dialogRange);
    return true;
}

// A column's place: step × width/32 rounded, and as wide as width/32 rounded; a start that falls
// exactly between two pixels takes half a pixel more.
juce::Rectangle<int> HalvexaGateComponent::columnBounds(int step) const
{
    const float columnWidth = float(getWidth()) / float(numSteps);
    const float start = float(step) * columnWidth;
    const bool halfway = start - std::floor(start) == 0.5f;
    // At a width of 336 the columns are 10.5 wide: step 1 starts at 10.5, giving x 10 and width
    // 11, and step 0 gets width 10.
    const int x = halfway ? roundHalfEven(roundHalfEven(start) - 0.5) : roundHalfEven(start);
    const int w = roundHalfEven(halfway ? columnWidth + 0.5f : columnWidth);
    return { x, 0, w, getHeight() };
}

void HalvexaGateComponent::paint(juce::Graphics& g)
{
    const int width = getWidth(), height = getHeight();
    // Black is filled first because the gate is opaque and the background may not have loaded.
    g.fillAll(juce::Colours::black);
    if (background.isValid())
        g.drawImage(background, 0, 0, width, height, 0, 0, background.getWidth(), background.getHeight());

    if (image.isValid())
    {
        // The top half of gate_on_off holds the lit bars, one cell per step. A value v takes the
        // bottom v × half rows of its cell, stretched to v × height.
        const int half = image.getHeight() / 2;
        const int cellWidth = (image.getWidth() - 1) / numSteps;
        for (int i = 0; i < numSteps; ++i)
        {
            const double v = clampUnit(steps[size_t(i)]);
            const int barHeight = roundHalfEven(height * v);
            const int rows = roundHalfEven(v * half);
            if (barHeight <= 0 || rows <= 0 || cellWidth <= 0)
                continue;
            const int cellX = roundHalfEven(i * (image.getWidth() - 1) / double(numSteps));
            const auto column = columnBounds(i);
            g.drawImage(image, column.getX(), height - barHeight, column.getWidth(), barHeight, cellX, half - rows,
                        cellWidth, rows);
        }
    }

    // The playing step is overlaid only while the owner's note count is not −1, with its index
    // clamped into range.
    if (owner != nullptr && owner->getNotesHeld() != -1 && isVisible())
    {
        const int playing = juce::jlimit(0, numSteps - 1, owner->getGateStep());
        g.setColour(juce::Colour(playingStepColour));
        g.fillRect(columnBounds(playing));
    }
}

void HalvexaGateComponent::timerCallback()
{
    repaint();
}

void HalvexaGateComponent::scaleChanged()
{
    image = loadImage("gate_on_off", getScale(), isHiRes());
    if (image.isValid())
    {
        const int top = image.getHeight() / 2;
        // The lower half of the same image is the background behind the bars.
        background = image.getClippedImage({ 0, top, image.getWidth(), image.getHeight() - top });
    }
    else
    {
        background = {};
    }
    repaint();
}
