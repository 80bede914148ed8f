#pragma once
// queryInterface for a test's own VST3 object of one interface: the object itself, counted, for
// that interface and for FUnknown; nothing for any other.

#include <juce_audio_processors/juce_audio_processors.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <cstring>

template <typename Object>
Steinberg::tresult queryOwnInterface(Object& object, const Steinberg::TUID own, const Steinberg::TUID wanted, void** result)
{
    if (std::memcmp(wanted, own, sizeof(Steinberg::TUID)) == 0
        || std::memcmp(wanted, Steinberg::FUnknown_iid, sizeof(Steinberg::TUID)) == 0)
    {
        object.addRef();
        *result = &object;
        return Steinberg::kResultOk;
    }
    *result = nullptr;
    return Steinberg::kNoInterface;
}
