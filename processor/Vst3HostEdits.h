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

#include <cstdint>
#include <mutex>

namespace Steinberg
{
class FUnknown;
namespace Vst
{
class IComponentHandler;
}
} // namespace Steinberg

class Vst3HostEdits
{
public:
    Vst3HostEdits() = default;
    ~Vst3HostEdits();
    Vst3HostEdits(const Vst3HostEdits&) = delete;
    Vst3HostEdits& operator=(const Vst3HostEdits&) = delete;

    // The host's component handler, as JUCE's wrapper hands it over (null forgets it).
    void attach(Steinberg::FUnknown* handler);
    bool isAttached() const;

    // Sends one host parameter's new value (0..1) to the host. False without a handler or when
    // the host refuses it.
    bool performEdit(int parameterIndex, float value);

    // The VST3 parameter ID that JUCE 7's wrapper gives the parameter at this index (the processor's
    // parameters carry no ID of their own, so the wrapper hashes the index written as text).
    static uint32_t parameterId(int parameterIndex);

private:
    mutable std::mutex mutex;
    Steinberg::Vst::IComponentHandler* handler = nullptr;
};
