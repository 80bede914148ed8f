#include "processor/Vst3HostEdits.h"

#include <juce_audio_processors/juce_audio_processors.h>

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

void Vst3HostEdits::listenerAdded(juce::AudioProcessorListener* listener)
{
    // JUCE's wrapper controller is an SDK edit controller as well as a processor listener.
    if (auto* added = dynamic_cast<Steinberg::Vst::EditController*>(listener))
    {
        const std::lock_guard<std::mutex> lock(mutex);
        controller = added;
        controllerListener = listener;
    }
}

void Vst3HostEdits::listenerRemoved(juce::AudioProcessorListener* listener)
{
    // Compared as the listener it was added as: the object may already be partly destroyed.
    const std::lock_guard<std::mutex> lock(mutex);
    if (listener != nullptr && listener == controllerListener)
    {
        controller = nullptr;
        controllerListener = nullptr;
    }
}

bool Vst3HostEdits::isAttached() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return controller != nullptr && controller->getComponentHandler() != nullptr;
}

bool Vst3HostEdits::performEdit(int parameterIndex, float value)
{
    AdoptedHandler current;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        current.handler = controller != nullptr ? controller->getComponentHandler() : nullptr;
        if (current.handler != nullptr)
            current.handler->addRef();
    }
    if (current.handler == nullptr)
        return false;
    const auto id = parameterId(parameterIndex);
    if (current.handler->beginEdit(id) != Steinberg::kResultOk)
        return false;
    const bool taken = current.handler->performEdit(id, double(value)) == Steinberg::kResultOk;
    current.handler->endEdit(id);
    return taken;
}

bool Vst3HostEdits::showProgram(int program, int numPrograms, bool evenIfShown)
{
    if (numPrograms < 2 || program < 0 || program >= numPrograms)
        return false;
    const auto id = Steinberg::Vst::ParamID(kProgramParameterId);
    const auto value = double(program) / double(numPrograms - 1);
    AdoptedHandler current;
    {
        // Held while the controller's copy is written, so that terminate() cannot empty its
        // parameters meanwhile. The write calls no host code.
        const std::lock_guard<std::mutex> lock(mutex);
        if (controller == nullptr || controller->getParameterObject(id) == nullptr)
            return false;
        current.handler = controller->getComponentHandler();
        if (current.handler == nullptr)
            return false;
        current.handler->addRef();
        if (!evenIfShown
            && juce::roundToInt(controller->normalizedParamToPlain(id, controller->getParamNormalized(id))) == program)
            return true;
        // First, as the wrapper does: some hosts read the controller's copy back during the edit.
        controller->setParamNormalized(id, value);
    }
    current.handler->beginEdit(id);
    current.handler->performEdit(id, value);
    current.handler->endEdit(id);
    return true;
}

uint32_t Vst3HostEdits::parameterId(int parameterIndex)
{
    // As the wrapper does with JUCE_FORCE_USE_LEGACY_PARAM_IDS off and Studio One compatible IDs
    // on (both JUCE's defaults): the text's hash with the top bit cleared.
    return uint32_t(juce::String(parameterIndex).hashCode()) & 0x7fffffffu;
}
