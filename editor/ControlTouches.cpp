/*
 * Keeps track of which editor controls are held, and of the host parameter gestures that each
 * touch opened. hold and release report the first hold and the last release, which pin and unpin
 * the readouts. beginGestures records up to four parameter indices per control and begins their
 * gestures. endGestures and endAllGestures send each recorded parameter its current value, then
 * end its gesture; the destructor ends whatever is still open.
 */
#include "editor/ControlTouches.h"

#include "processor/CHalvexa.h"
#include "processor/HostParameterTable.h"

namespace halvexa
{
ControlTouches::~ControlTouches()
{
    endAllGestures();
}

bool ControlTouches::hold(const juce::Component* control)
{
    // Checked before adding, so holding the already-held only control again returns false.
    const bool first = held.isEmpty();
    held.addIfNotAlreadyThere(control);
    return first;
}

bool ControlTouches::release(const juce::Component* control)
{
    if (!held.contains(control))
        return false;
    held.removeAllInstancesOf(control);
    return held.isEmpty();
}

void ControlTouches::beginGestures(const juce::Component* control, const int* indices, int count)
{
    endGestures(control);
    Touch touch;
    touch.control = control;
    // At most four indices are kept; indices without a parameter object are skipped.
    for (int i = 0; i < count && touch.count < int(touch.indices.size()); ++i)
        if (synth.getParameters()[indices[i]] != nullptr)
            touch.indices[size_t(touch.count++)] = indices[i];
    // Nothing valid means no touch is stored, so a later endGestures finds nothing.
    if (touch.count == 0)
        return;
    touches.add(touch);
    for (int i = 0; i < touch.count; ++i)
        synth.getParameters()[touch.indices[size_t(i)]]->beginChangeGesture();
}

void ControlTouches::endGestures(const juce::Component* control)
{
    for (int i = 0; i < touches.size(); ++i)
    {
        if (touches.getReference(i).control != control)
            continue;
        // The earlier endGestures in beginGestures leaves at most one touch per control, so the
        // first match is the only one.
        const auto touch = touches.removeAndReturn(i);
        endTouch(touch);
        return;
    }
}

void ControlTouches::endAllGestures()
{
    while (!touches.isEmpty())
        endTouch(touches.removeAndReturn(touches.size() - 1));
}

juce::Array<int> ControlTouches::openGestures(const juce::Component* control) const
{
    juce::Array<int> indices;
    for (const auto& touch : touches)
        if (touch.control == control)
            for (int i = 0; i < touch.count; ++i)
                indices.add(touch.indices[size_t(i)]);
    return indices;
}

// The host gets the final value once more inside the gesture, then its end.
void ControlTouches::endTouch(const Touch& touch)
{
    for (int i = 0; i < touch.count; ++i)
    {
        const int index = touch.indices[size_t(i)];
        auto* parameter = synth.getParameters()[index];
        parameter->setValueNotifyingHost(hostValueOf(index, synth.getParameter(index)));
        parameter->endChangeGesture();
    }
}
} // namespace halvexa
