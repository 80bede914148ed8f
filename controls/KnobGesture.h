#pragma once
// What the film-strip knobs share: the drag and wheel steps, the frame that shows a value, the
// drawing of one frame of a strip, and the bookkeeping that keeps touch and release reports paired.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>

namespace knobs
{
constexpr int stripFrames = 129;
constexpr int wheelTimerMs = 70;
constexpr juce::int64 wheelQuietMs = 120;

// Values read from bank files may be anything; the knobs treat what is not a number as 0.
inline double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

// The value step of a mouse or wheel movement of the given size in pixels; fine with Shift.
inline double dragStep(double pixels, bool fine) { return pixels * (fine ? 0.0008 : 0.004); }

// A wheel movement in pixels of the knobs: the dominant axis (left counts as up), reversed wheels
// turned round.
double wheelPixels(const juce::MouseWheelDetails& wheel);

// The frame of a strip of numFrames frames that shows value (0..1): the nearest frame, halves to
// the even one, always inside the strip.
int frameIndex(double value, int numFrames);

// Draws frame of a strip whose frames lie side by side, scaled into area. The frame width comes
// from this strip's own width, so strips of different sizes can be mixed.
void drawStripFrame(juce::Graphics& g, const juce::Image& strip, int frame, int numFrames, juce::Rectangle<int> area);

// Milliseconds on the clock that mouse events are stamped with.
using Clock = std::function<juce::int64()>;
juce::int64 systemClockMs();

// Who holds a knob: nobody, the mouse (down to up) or the wheel (first event to a quiet spell).
// Each transition says whether the owner must hear of it, so every touch report gets exactly one
// release report whatever the order of buttons and wheel events.
class TouchState
{
public:
    // A mouse press. True when this starts a touch; a press during a wheel gesture takes that
    // touch over (the wheel gesture ends without a report).
    bool pressMouse()
    {
        const bool starts = holder == Holder::nobody;
        holder = Holder::mouse;
        return starts;
    }
    // A mouse release: true when it ends a mouse touch.
    bool releaseMouse() { return endIf(Holder::mouse); }
    enum class WheelEvent
    {
        repeated, // stamped like the previous one: ignored
        starts,   // starts a wheel touch (start the wheel timer, report the touch)
        continues // a touch is under way (by the wheel or the mouse)
    };
    WheelEvent turnWheel(juce::int64 eventTime)
    {
        if (eventTime == lastWheelEventTime)
            return WheelEvent::repeated;
        lastWheelEventTime = eventTime;
        if (holder != Holder::nobody)
            return WheelEvent::continues;
        holder = Holder::wheel;
        return WheelEvent::starts;
    }

    enum class WheelCheck
    {
        waiting, // the wheel touch goes on
        ended,   // it ends now: stop the timer, report the release
        idle     // no wheel touch: stop the timer
    };
    // The wheel timer's question: a wheel touch ends once more than 120 ms passed since its last event.
    WheelCheck checkWheel(juce::int64 now)
    {
        if (holder != Holder::wheel)
            return WheelCheck::idle;
        if (now - lastWheelEventTime <= wheelQuietMs)
            return WheelCheck::waiting;
        holder = Holder::nobody;
        return WheelCheck::ended;
    }

    bool isTouched() const { return holder != Holder::nobody; }
    bool isWheelGesture() const { return holder == Holder::wheel; }
    bool isHeldByMouse() const { return holder == Holder::mouse; }

private:
    enum class Holder
    {
        nobody,
        mouse,
        wheel
    };

    bool endIf(Holder expected)
    {
        if (holder != expected)
            return false;
        holder = Holder::nobody;
        return true;
    }

    Holder holder = Holder::nobody;
    juce::int64 lastWheelEventTime = 0;
};
} // namespace knobs
