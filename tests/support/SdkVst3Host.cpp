/*
 * Loads the built VST3 library with dlopen, runs its ModuleEntry and takes its factory. It then
 * creates the factory's first audio module class and the controller class that component names,
 * and initialises both with one HostApplication. The constructor stops at the first step that
 * fails and leaves the reason in error. running becomes true once the component is initialised,
 * and controllerPart stays null unless the controller initialised too. connect() joins the two
 * parts through IConnectionPoint in both directions, and terminate() undoes that and then ends the
 * controller before the component.
 */
#include "support/SdkVst3Host.h"

#include "support/Vst3OwnInterface.h"

#include <atomic>
#include <cstring>
#include <dlfcn.h>

namespace
{
// The host's context for the plug-in: a name, and no objects to create (component and controller
// are connected directly, so no messages pass between them).
class HostApplication final : public Steinberg::Vst::IHostApplication
{
public:
    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override
    {
        // The literal holds nine characters plus its terminating zero, and sizeof counts all of
        // them, so the copied name is terminated well inside String128's 128 characters.
        const char16_t text[] = u"Test host";
        std::memcpy(name, text, sizeof(text));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID, Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID wanted, void** object) override
    {
        return queryOwnInterface(static_cast<Steinberg::Vst::IHostApplication&>(*this),
                                 Steinberg::Vst::IHostApplication_iid, wanted, object);
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return Steinberg::uint32(++references); }
    // The count starts at 1, the reference the host's owned() pointer adopts, so the object
    // deletes itself once that reference and any the plug-in took have been released.
    Steinberg::uint32 PLUGIN_API release() override
    {
        const int left = --references;
        if (left == 0)
            delete this;
        return Steinberg::uint32(left);
    }

private:
    std::atomic<int> references { 1 };
};

using GetFactoryProc = Steinberg::IPluginFactory*(PLUGIN_API*)();
using ModuleEntryProc = bool (*)(void*);

// The bundle's library for this machine, as a Linux host finds it.
std::string libraryPath()
{
    // Only the bundle's x86_64 Linux folder is looked at; where no library lies there, dlopen
    // fails and the constructor keeps dlerror's text.
    return std::string(HALVEXA_VST3_BUNDLE_PATH) + "/Contents/x86_64-linux/HalvexaPro64.so";
}

// The class ID of the factory's first class of this category.
bool findClass(Steinberg::IPluginFactory& factory, const char* category, Steinberg::TUID classId)
{
    // Classes are scanned in the factory's order and the first whose category matches wins;
    // classId is left untouched when none matches.
    for (Steinberg::int32 i = 0; i < factory.countClasses(); ++i)
    {
        Steinberg::PClassInfo info;
        if (factory.getClassInfo(i, &info) == Steinberg::kResultOk && std::strcmp(info.category, category) == 0)
        {
            std::memcpy(classId, info.cid, sizeof(Steinberg::TUID));
            return true;
        }
    }
    return false;
}

template <typename Interface>
Steinberg::IPtr<Interface> create(Steinberg::IPluginFactory& factory, const Steinberg::TUID classId)
{
    Interface* created = nullptr;
    // owned() adopts the reference createInstance handed out without adding one; a failed creation
    // gives an empty pointer.
    if (factory.createInstance(classId, Interface::iid, reinterpret_cast<void**>(&created)) != Steinberg::kResultOk)
        return nullptr;
    return Steinberg::owned(created);
}
} // namespace

SdkVst3Host::SdkVst3Host()
{
    // Kept loaded for the rest of the process, as most hosts keep a module once it has run.
    void* library = dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        error = dlerror();
        return;
    }
    const auto moduleEntry = reinterpret_cast<ModuleEntryProc>(dlsym(library, "ModuleEntry"));
    const auto getFactory = reinterpret_cast<GetFactoryProc>(dlsym(library, "GetPluginFactory"));
    // ModuleEntry must succeed before the factory is asked for; when either symbol is absent it is
    // not called at all.
    if (moduleEntry == nullptr || getFactory == nullptr || !moduleEntry(library))
    {
        error = "the module has no working entry points";
        return;
    }
    const auto factory = Steinberg::owned(getFactory());
    Steinberg::TUID componentId {};
    if (factory == nullptr || !findClass(*factory, kVstAudioEffectClass, componentId))
    {
        error = "the factory offers no audio module";
        return;
    }
    hostApplication = Steinberg::owned(static_cast<Steinberg::FUnknown*>(new HostApplication()));
    componentPart = create<Steinberg::Vst::IComponent>(*factory, componentId);
    if (componentPart == nullptr || componentPart->initialize(hostApplication) != Steinberg::kResultOk)
    {
        error = "the component could not be created";
        return;
    }
    // Set right after the component initialised, so terminate() ends it even when the controller
    // steps below fail, and never ends a component whose initialize failed.
    running = true;
    Steinberg::TUID controllerId {};
    if (componentPart->getControllerClassId(controllerId) != Steinberg::kResultOk)
    {
        error = "the component names no controller";
        return;
    }
    controllerPart = create<Steinberg::Vst::IEditController>(*factory, controllerId);
    if (controllerPart == nullptr || controllerPart->initialize(hostApplication) != Steinberg::kResultOk)
    {
        // Cleared so terminate() skips a controller that did not initialise; controller()
        // dereferences this pointer unchecked, so it is not to be called after this failure.
        controllerPart = nullptr;
        error = "the controller could not be created";
    }
}

SdkVst3Host::~SdkVst3Host()
{
    terminate();
}

bool SdkVst3Host::connect()
{
    Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> componentPoint(componentPart);
    Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> controllerPoint(controllerPart);
    if (componentPoint == nullptr || controllerPoint == nullptr)
        return false;
    // connected is true only when both directions are accepted; the second connect is not tried
    // when the first is refused.
    connected = componentPoint->connect(controllerPoint) == Steinberg::kResultOk
             && controllerPoint->connect(componentPoint) == Steinberg::kResultOk;
    return connected;
}

void SdkVst3Host::terminate()
{
    // Makes any later call, such as the destructor's after an explicit terminate(), do nothing.
    if (!running)
        return;
    running = false;
    if (connected)
    {
        Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> componentPoint(componentPart);
        Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> controllerPoint(controllerPart);
        componentPoint->disconnect(controllerPoint);
        controllerPoint->disconnect(componentPoint);
        connected = false;
    }
    if (controllerPart != nullptr)
        controllerPart->terminate();
    componentPart->terminate();
}
