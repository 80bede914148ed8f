#pragma once
// Tells a VST3 host new parameter values straight through its component handler, on the thread
// that is calling the plug-in.
//
// JUCE's VST3 controller passes a value on to the host's handler only on the plug-in's message
// thread; elsewhere it queues it for the next process call, which a host need not take into its
// own copy of the values (JUCE's own hosting does not). On Linux with no editor attached, that
// message thread is the wrapper's own, not the host's, and may not be served for a while. A host
// that replaces the program from its own thread (program parameter, state restore) calls the
// controller on what is, for the plug-in, the host's UI thread, so the values can go back to its
// handler on that same thread before the call returns, with nobody waiting for anything.
//
// The handler is the one the host has set on the wrapper's edit controller at the moment of the
// edit. JUCE's wrapper hands the processor its handler only once, when it connects, and never
// again: a host that sets its handler after connecting (the SDK's own hosting classes do) would
// go unheard. What the wrapper does tell the processor is when its controller starts and stops
// listening to it: it adds itself as a listener when it connects and removes itself first thing
// in terminate(), before it lets go of the handler. So the controller is known from the one call
// to the other, and its handler is asked for each edit; after terminate() the host's handler is
// neither called nor held.

#include <cstdint>
#include <mutex>

namespace Steinberg::Vst
{
class EditController;
} // namespace Steinberg::Vst

namespace juce
{
class AudioProcessorListener;
} // namespace juce

class Vst3HostEdits
{
public:
    Vst3HostEdits() = default;
    Vst3HostEdits(const Vst3HostEdits&) = delete;
    Vst3HostEdits& operator=(const Vst3HostEdits&) = delete;

    // A listener the processor gained or lost; only a VST3 edit controller is of interest.
    void listenerAdded(juce::AudioProcessorListener* listener);
    void listenerRemoved(juce::AudioProcessorListener* listener);

    // True while a controller listens and its host has given it a handler.
    bool isAttached() const;

    // Sends one host parameter's new value (0..1) to the host as an edit of its own: beginEdit,
    // performEdit and endEdit, as the SDK requires. False without a handler or when the host
    // refuses it.
    bool performEdit(int parameterIndex, float value);

    // Shows the host the program that plays through the controller's program parameter, as JUCE's
    // wrapper would (its copy in the controller first, then an edit to the host), but without also
    // asking the host to read every value back from the controller (kParamValuesChanged): the
    // processor reports changed values itself, and a host may hold a newer value that has not yet
    // reached the controller's copy, which such a read-back would replace. Nothing is sent when the
    // controller shows the program already, unless evenIfShown: right after a host's program call
    // the wrapper writes the number the host named into that copy only once the call has returned,
    // so the copy may not yet be what the host shows. False when there is no handler or no program
    // parameter: the wrapper is then left to tell the host its own way.
    bool showProgram(int program, int numPrograms, bool evenIfShown);

    // The VST3 parameter ID of JUCE 7's program parameter ('prst').
    static constexpr uint32_t kProgramParameterId = 0x70727374u;

    // The VST3 parameter ID that JUCE 7's wrapper gives the parameter at this index (the processor's
    // parameters carry no ID of their own, so the wrapper hashes the index written as text).
    static uint32_t parameterId(int parameterIndex);

private:
    // Held while the handler is taken from the controller (not while the host runs its code), so
    // that terminate() cannot take the controller's handler away in between.
    mutable std::mutex mutex;
    Steinberg::Vst::EditController* controller = nullptr;
    const juce::AudioProcessorListener* controllerListener = nullptr;  // the same object
};
