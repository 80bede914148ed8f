#pragma once
// The built VST3 loaded the way a small host on the VST3 SDK's interfaces loads it: the module's
// entry point and factory, the component and its edit controller created and initialised with a
// host application object, and the two connected directly. The test sets the controller's
// component handler when it chooses: before connecting (as JUCE's hosting does) or after (as the
// SDK's hosting classes do).

#include <juce_audio_processors/juce_audio_processors.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <string>

class SdkVst3Host
{
public:
    // Loads the bundle and creates and initialises both parts; failure() says why when it could not.
    SdkVst3Host();
    // Terminates what is still running and unloads nothing (the plug-in's threads may outlive it).
    ~SdkVst3Host();
    SdkVst3Host(const SdkVst3Host&) = delete;
    SdkVst3Host& operator=(const SdkVst3Host&) = delete;

    const std::string& failure() const { return error; }
    Steinberg::Vst::IComponent& component() { return *componentPart; }
    Steinberg::Vst::IEditController& controller() { return *controllerPart; }

    // Connects component and controller to each other; false when either refuses.
    bool connect();
    // As the SDK's hosting classes end a plug-in: disconnects, then terminates the controller and
    // the component.
    void terminate();

private:
    std::string error;
    Steinberg::IPtr<Steinberg::FUnknown> hostApplication;
    Steinberg::IPtr<Steinberg::Vst::IComponent> componentPart;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controllerPart;
    bool connected = false;
    bool running = false;
};
