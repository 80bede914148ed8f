#include "processor/Vst3HostEdits.h"

#include <juce_core/juce_core.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

namespace
{
// Holds one counted reference to the handler and gives it back when done, so that no lock is held
// while the host runs its code.
struct AdoptedHandler
{
    Steinberg::Vst::IComponentHandler* handler = nullptr;
    AdoptedHandler() = default;
    AdoptedHandler(const AdoptedHandler&) = delete;
    AdoptedHandler& operator=(const AdoptedHandler&) = delete;
    ~AdoptedHandler()
    {
        if (handler != nullptr)
            handler->release();
    }
};
} // namespace

Vst3HostEdits::~Vst3HostEdits()
{
    attach(nullptr);
}

void Vst3HostEdits::attach(Steinberg::FUnknown* unknown)
{
    Steinberg::Vst::IComponentHandler* found = nullptr;
    // queryInterface counts the reference it hands out; that one is kept until replaced.
    if (unknown != nullptr
        && unknown->queryInterface(Steinberg::Vst::IComponentHandler_iid, reinterpret_cast<void**>(&found))
               != Steinberg::kResultOk)
        found = nullptr;
    Steinberg::Vst::IComponentHandler* previous = nullptr;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        previous = handler;
        handler = found;
    }
    if (previous != nullptr)
        previous->release();
}

bool Vst3HostEdits::isAttached() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return handler != nullptr;
}

bool Vst3HostEdits::performEdit(int parameterIndex, float value)
{
    AdoptedHandler current;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        current.handler = handler;
        if (current.handler != nullptr)
            current.handler->addRef();
    }
    return current.handler != nullptr
        && current.handler->performEdit(parameterId(parameterIndex), double(value)) == Steinberg::kResultOk;
}

uint32_t Vst3HostEdits::parameterId(int parameterIndex)
{
    // As the wrapper does with JUCE_FORCE_USE_LEGACY_PARAM_IDS off and Studio One compatible IDs
    // on (both JUCE's defaults): the text's hash with the top bit cleared.
    return uint32_t(juce::String(parameterIndex).hashCode()) & 0x7fffffffu;
}
