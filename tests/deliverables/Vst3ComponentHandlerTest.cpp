// The built VST3 in a small host on the VST3 SDK's interfaces: a program the host selects on its own
// thread reaches the component handler before the call returns, the edits made on that thread whole
// ones, whether the host set the handler before connecting the controller or after; once the
// controller has terminated, the plug-in holds no reference to the handler.

#include "processor/CHalvexa.h"
#include "processor/HostParameterTable.h"
#include "processor/Vst3HostEdits.h"
#include "support/RecordingComponentHandler.h"
#include "support/SdkVst3Host.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// The host parameter values of a program of the starter bank, as a processor of the test's own
// holds them.
std::vector<float> programValues(int program)
{
    CHalvexa reader(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    reader.setCurrentProgram(program);
    std::vector<float> values;
    for (int i = 0; i < kNumHostParameters; ++i)
        values.push_back(reader.getParameters()[i]->getValue());
    return values;
}

// The ID of the controller's program-change parameter, or kNoParamId.
Steinberg::Vst::ParamID programParameterId(Steinberg::Vst::IEditController& controller)
{
    for (Steinberg::int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info {};
        if (controller.getParameterInfo(i, info) == Steinberg::kResultOk
            && (info.flags & Steinberg::Vst::ParameterInfo::kIsProgramChange) != 0)
            return info.id;
    }
    return Steinberg::Vst::kNoParamId;
}
} // namespace

TEST(Vst3ComponentHandler, AProgramTheHostSelectsReachesItsHandlerSetBeforeOrAfterConnectingUntilTerminate)
{
    ScopedTestHome home;
    juce::MessageManager::getInstance();
    constexpr int kProgram = 5;
    const auto before = programValues(0);
    const auto after = programValues(kProgram);
    ASSERT_NE(before, after);

    for (const bool handlerBeforeConnect : { true, false })
    {
        SCOPED_TRACE(handlerBeforeConnect ? "handler set before connecting" : "handler set after connecting");
        RecordingComponentHandler handler;
        {
            SdkVst3Host host;
            ASSERT_EQ(host.failure(), "");
            if (handlerBeforeConnect)
                host.controller().setComponentHandler(&handler);
            ASSERT_TRUE(host.connect());
            if (!handlerBeforeConnect)
                host.controller().setComponentHandler(&handler);
            const auto programId = programParameterId(host.controller());
            ASSERT_NE(programId, Steinberg::Vst::kNoParamId);

            // The host's UI thread: not the plug-in's message thread, which dispatches on its own
            // meanwhile and may tell the handler some of the values first, through the wrapper.
            std::thread::id hostThread;
            std::thread([&] {
                hostThread = std::this_thread::get_id();
                const double normalised = double(kProgram) / double(kNumPrograms - 1);
                host.controller().setParamNormalized(programId, normalised);
            }).join();
            EXPECT_EQ(handler.faultsOn(hostThread), std::vector<std::string>());
            EXPECT_EQ(handler.unfinishedEdits(hostThread), 0);

            {
                const std::lock_guard<std::mutex> lock(handler.mutex);
                int changed = 0;
                for (int i = 0; i < kNumHostParameters; ++i)
                {
                    if (after[size_t(i)] == before[size_t(i)])
                        continue;
                    ++changed;
                    const auto edit = handler.edits.find(Vst3HostEdits::parameterId(i));
                    ASSERT_NE(edit, handler.edits.end()) << hostParameterName(i) << " was not told before the call returned";
                    EXPECT_EQ(float(edit->second.value), after[size_t(i)]) << hostParameterName(i);
                }
                EXPECT_GT(changed, 0);
            }
            host.terminate();
            EXPECT_EQ(handler.references.load(), 1) << "the plug-in still holds the handler after terminate()";
        }
    }
}
