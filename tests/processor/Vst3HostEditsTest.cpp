// A VST3 host that replaces the program from its own thread hears the new values through its
// component handler before its call returns, with no message dispatched; and a value that the
// wrapper hands back while it is being reported never overwrites a newer one.

#include "processor/CHalvexa.h"
#include "processor/HostParameterTable.h"
#include "processor/Vst3HostEdits.h"
#include "support/TestHome.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace
{
// Records what the plug-in tells its host, as a host's component handler.
class RecordingHandler final : public Steinberg::Vst::IComponentHandler
{
public:
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID wanted, void** object) override
    {
        if (std::memcmp(wanted, Steinberg::Vst::IComponentHandler_iid, sizeof(Steinberg::TUID)) == 0
            || std::memcmp(wanted, Steinberg::FUnknown_iid, sizeof(Steinberg::TUID)) == 0)
        {
            addRef();
            *object = this;
            return Steinberg::kResultOk;
        }
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return Steinberg::uint32(++references); }
    Steinberg::uint32 PLUGIN_API release() override { return Steinberg::uint32(--references); }
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override
    {
        const std::lock_guard<std::mutex> lock(mutex);
        edits[id] = value;
        ++editCount;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }

    std::mutex mutex;
    std::map<Steinberg::Vst::ParamID, double> edits;
    int editCount = 0;
    std::atomic<int> references { 1 };
};

// Runs a host call on a thread of its own, as a host with no editor open does: the processor's
// message thread (this test's main thread) dispatches nothing meanwhile.
template <typename Call>
void onHostThread(Call&& call)
{
    std::thread host(std::forward<Call>(call));
    host.join();
}

// What the processor's message thread (this thread) does when it next serves the processor: the
// host hears every value it has not heard.
void reportOnTheMessageThread(CHalvexa& synth)
{
    synth.sendChangeMessage();
    synth.dispatchPendingMessages();
}

// A processor as JUCE's VST3 wrapper makes it.
std::unique_ptr<CHalvexa> vst3Processor()
{
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_VST3);
    auto synth = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    return synth;
}

std::vector<float> valuesOf(CHalvexa& synth)
{
    std::vector<float> values;
    for (int i = 0; i < kNumHostParameters; ++i)
        values.push_back(synth.getParameters()[i]->getValue());
    return values;
}
} // namespace

TEST(Vst3HostEdits, ParameterIdsAreTheHashesOfTheIndexTexts)
{
    // JUCE 7's wrapper hashes each index written as text and clears the top bit; the hosted plug-in
    // test (Vst3State) checks the same IDs against a real host.
    EXPECT_EQ(Vst3HostEdits::parameterId(0), uint32_t(48));  // "0" hashes to its character code
    EXPECT_EQ(Vst3HostEdits::parameterId(455), uint32_t(juce::String("455").hashCode()) & 0x7fffffffu);
    std::set<uint32_t> ids;
    for (int i = 0; i < kNumHostParameters; ++i)
        ids.insert(Vst3HostEdits::parameterId(i));
    EXPECT_EQ(ids.size(), size_t(kNumHostParameters));
}

TEST(Vst3HostEdits, AProgramReplacedOnAHostThreadReachesTheHandlerBeforeTheCallReturns)
{
    ScopedTestHome home;
    juce::MessageManager::getInstance();
    RecordingHandler handler;
    const auto processor = vst3Processor();
    auto& synth = *processor;
    synth.setIComponentHandler(&handler);

    struct Step
    {
        const char* what;
        std::function<void()> call;
    };
    juce::MemoryBlock stateOfProgram3;
    const std::vector<Step> steps {
        { "program change", [&] { synth.setCurrentProgram(5); } },
        { "state save of program 3", [&] {
              synth.setCurrentProgram(3);
              synth.getStateInformation(stateOfProgram3);
              synth.setCurrentProgram(12);
          } },
        { "state restore", [&] { synth.setStateInformation(stateOfProgram3.getData(), int(stateOfProgram3.getSize())); } },
    };
    for (const auto& step : steps)
    {
        const auto before = valuesOf(synth);
        {
            const std::lock_guard<std::mutex> lock(handler.mutex);
            handler.edits.clear();
        }
        onHostThread(step.call);
        const auto after = valuesOf(synth);
        const std::lock_guard<std::mutex> lock(handler.mutex);
        int changed = 0;
        for (int i = 0; i < kNumHostParameters; ++i)
        {
            const auto edit = handler.edits.find(Vst3HostEdits::parameterId(i));
            if (after[size_t(i)] != before[size_t(i)])
            {
                ++changed;
                EXPECT_NE(edit, handler.edits.end()) << step.what << ": " << synth.getParameters()[i]->getName(64) << " went from "
                                                  << before[size_t(i)] << " to " << after[size_t(i)] << " untold";
            }
            if (edit != handler.edits.end())
            {
                EXPECT_EQ(float(edit->second), after[size_t(i)]) << step.what << ": parameter " << i;
            }
        }
        EXPECT_GT(changed, 0) << step.what;
    }
    EXPECT_EQ(synth.getCurrentProgram(), 3);
    synth.setIComponentHandler(nullptr);
    EXPECT_EQ(handler.references.load(), 1) << "the handler's reference is given back";
}

TEST(Vst3HostEdits, AReportHandedBackAfterTheHostWroteANewerValueChangesNothing)
{
    // JUCE's VST3 controller hands every value reported on the message thread straight back to the
    // parameter. When the host wrote the parameter from its own thread in between, that echo is
    // out of date: it must neither overwrite the host's value nor pass for the host's view, and the
    // newer value is reported next.
    ScopedTestHome home;
    juce::MessageManager::getInstance();
    const auto processor = vst3Processor();
    auto& synth = *processor;
    const auto before = valuesOf(synth);
    onHostThread([&] { synth.setCurrentProgram(5); });  // values the host has not heard yet
    const auto after = valuesOf(synth);
    const auto changed = std::mismatch(before.begin(), before.end(), after.begin());
    ASSERT_NE(changed.first, before.end());
    const int target = int(changed.first - before.begin());

    constexpr float kHostWrite = 0.25f;
    auto* parameter = synth.getParameters()[target];
    ASSERT_NE(parameter->getValue(), kHostWrite);
    struct EchoingWrapper final : juce::AudioProcessorListener
    {
        EchoingWrapper(juce::AudioProcessorParameter& p, int i) : parameter(p), target(i) {}
        void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
        {
            if (index != target)
                return;
            reported.push_back(value);
            if (reported.size() == 1)
            {
                // The host's write lands from its own thread while the report is on its way ...
                onHostThread([&] { parameter.setValue(kHostWrite); });
                // ... and the controller hands the reported value back.
                parameter.setValue(value);
            }
        }
        void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
        juce::AudioProcessorParameter& parameter;
        const int target;
        std::vector<float> reported;
    } wrapper(*parameter, target);
    synth.addListener(&wrapper);
    reportOnTheMessageThread(synth);
    EXPECT_EQ(parameter->getValue(), kHostWrite);
    reportOnTheMessageThread(synth);
    synth.removeListener(&wrapper);
    ASSERT_EQ(wrapper.reported.size(), size_t(2));
    EXPECT_EQ(wrapper.reported[1], kHostWrite) << "the host's view ends with the newer value";
}
