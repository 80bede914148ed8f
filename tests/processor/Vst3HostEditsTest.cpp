// A VST3 host that replaces the program from its own thread hears the new values through its
// component handler before its call returns, as whole edits, with no message dispatched, whenever
// it set the handler, and not after the controller has terminated; and a value that the wrapper
// hands back while it is being reported never overwrites a newer one.

#include "core/bank/ProgramBankOps.h"
#include "patches/ProgramFiles.h"
#include "processor/CHalvexa.h"
#include "processor/HostParameterTable.h"
#include "processor/Vst3HostEdits.h"
#include "support/EventWait.h"
#include "support/MessageLoopWait.h"
#include "support/RecordingComponentHandler.h"
#include "support/TestHome.h"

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
// JUCE 7.0.5's program parameter in its wrapper's controller: a value naming another program than
// the one that plays is a program call.
class WrapperProgramParameter final : public Steinberg::Vst::Parameter
{
public:
    explicit WrapperProgramParameter(CHalvexa& processor) : synth(processor)
    {
        info.id = Vst3HostEdits::kProgramParameterId;
        info.stepCount = kNumPrograms - 1;
        info.flags = Steinberg::Vst::ParameterInfo::kIsProgramChange | Steinberg::Vst::ParameterInfo::kCanAutomate;
    }
    bool setNormalized(Steinberg::Vst::ParamValue value) override
    {
        const int program = programOf(value);
        if (program != synth.getCurrentProgram())
            synth.setCurrentProgram(program);
        if (afterProgramCall)
            afterProgramCall();
        const bool changes = valueNormalized != value;
        valueNormalized = value;
        return changes;
    }
    Steinberg::Vst::ParamValue toPlain(Steinberg::Vst::ParamValue value) const override { return programOf(value); }
    Steinberg::Vst::ParamValue toNormalized(Steinberg::Vst::ParamValue plain) const override
    {
        return plain / info.stepCount;
    }

    // Runs once the program call has returned and before the copy takes the new value.
    std::function<void()> afterProgramCall;

private:
    int programOf(Steinberg::Vst::ParamValue value) const
    {
        return std::min(int(info.stepCount), int(value * (info.stepCount + 1)));
    }
    CHalvexa& synth;
};

// What JUCE 7.0.5's VST3 wrapper does with its edit controller, as far as the processor can tell:
// when it connects, it hands the processor the handler the host has set so far (through
// juce::VST3ClientExtensions, if the processor is one) and starts listening to the processor; in
// terminate() it stops listening before it lets go of the handler. The host may set the handler at
// any time.
class WrapperController final : public Steinberg::Vst::EditController, public juce::AudioProcessorListener
{
public:
    explicit WrapperController(CHalvexa& processor) : synth(processor) {}

    void attach()
    {
        if (auto* extensions = dynamic_cast<juce::VST3ClientExtensions*>(&synth))
            extensions->setIComponentHandler(getComponentHandler());
        synth.addListener(this);
    }

    Steinberg::tresult PLUGIN_API terminate() override
    {
        synth.removeListener(this);
        return Steinberg::Vst::EditController::terminate();
    }

    // With forwardsReports, a value reported on the plug-in's message thread goes straight on to
    // the host's handler, as JUCE's controller passes it on. With no editor open on Linux that
    // thread is the wrapper's own, apart from the host's, so the host may be inside a call that
    // replaces the program while a report is on its way. onReport runs before the value is passed on.
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        if (!forwardsReports || !juce::MessageManager::existsAndIsCurrentThread() || index >= kNumHostParameters)
            return;
        if (onReport)
            onReport(index, value);
        auto* handler = getComponentHandler();
        const auto id = Vst3HostEdits::parameterId(index);
        handler->beginEdit(id);
        handler->performEdit(id, value);
        handler->endEdit(id);
    }
    // JUCE's wrapper answers a notice of a program change by comparing its program parameter with
    // the program that plays, and on a difference asks the host to read every value back from the
    // controller (kParamValuesChanged).
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override
    {
        programNotices += details.programChanged ? 1 : 0;
    }

    // The wrapper's program parameter, which a processor with more than one program has.
    WrapperProgramParameter& addProgramParameter()
    {
        auto* parameter = new WrapperProgramParameter(synth);
        parameters.addParameter(parameter);
        return *parameter;
    }

    int programNotices = 0;
    bool forwardsReports = false;
    std::function<void(int, float)> onReport;

private:
    CHalvexa& synth;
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
    juce::MessageManager::getInstance();
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_VST3);
    auto synth = std::make_unique<CHalvexa>(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    return synth;
}

// Such a processor in a data folder of its own, with the wrapper's controller and a recording host
// handler beside it, not yet connected: each test connects them in the order it needs. The handler
// outlives the controller, which may still hold it until it terminates.
struct WrappedProcessor
{
    ScopedTestHome home;
    RecordingComponentHandler handler;
    std::unique_ptr<CHalvexa> processor = vst3Processor();
    CHalvexa& synth = *processor;
    WrapperController controller { synth };
};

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
    // Program call, program call with a state save, state restore, and a state save right after a
    // MIDI bank select, each made on a host thread of its own with no message dispatched: every
    // value that changed has reached the handler on that thread, as a whole edit, when the call
    // returns. Also when the host sets its handler only after the controller has connected (the
    // SDK's hosting classes do), which JUCE's wrapper never passes on. Once the controller has
    // terminated, the handler is neither held nor called.
    for (const bool handlerBeforeConnect : { true, false })
    {
        SCOPED_TRACE(handlerBeforeConnect ? "handler set before connecting" : "handler set after connecting");
        WrappedProcessor rig;
        auto& home = rig.home;
        auto& handler = rig.handler;
        auto& synth = rig.synth;
        auto& controller = rig.controller;
        if (handlerBeforeConnect)
            controller.setComponentHandler(&handler);
        controller.attach();
        if (!handlerBeforeConnect)
            controller.setComponentHandler(&handler);

        struct Step
        {
            const char* what;
            std::function<void()> call;
        };
        // Every value that changed in the call has reached the handler on the call's thread.
        const auto check = [&](const Step& step) {
            const auto before = valuesOf(synth);
            handler.clearEdits();
            std::thread::id hostThread;
            onHostThread([&] {
                hostThread = std::this_thread::get_id();
                step.call();
            });
            const auto after = valuesOf(synth);
            EXPECT_EQ(handler.faultsOn(hostThread), std::vector<std::string>()) << step.what;
            EXPECT_EQ(handler.unfinishedEdits(hostThread), 0) << step.what;
            const std::lock_guard<std::mutex> lock(handler.mutex);
            int changed = 0;
            for (int i = 0; i < kNumHostParameters; ++i)
            {
                const auto edit = handler.edits.find(Vst3HostEdits::parameterId(i));
                if (after[size_t(i)] != before[size_t(i)])
                {
                    ++changed;
                    EXPECT_NE(edit, handler.edits.end()) << step.what << ": " << synth.getParameters()[i]->getName(64)
                                                      << " went from " << before[size_t(i)] << " to " << after[size_t(i)] << " untold";
                }
                if (edit != handler.edits.end())
                {
                    EXPECT_EQ(float(edit->second.value), after[size_t(i)]) << step.what << ": parameter " << i;
                    EXPECT_EQ(edit->second.thread, hostThread) << step.what << ": parameter " << i;
                }
            }
            EXPECT_GT(changed, 0) << step.what;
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
            check(step);
        EXPECT_EQ(synth.getCurrentProgram(), 3);

        // A block that selects a second bank by MIDI, and the state saved right after it: the
        // new bank's values, loaded on the program thread, reach the handler before the save returns.
        auto initialised = std::make_unique<CProgramBank>();
        initBank(*initialised);
        ASSERT_EQ(writeBankFile(home.dataFolder().getChildFile("Banks/Zed.fxb"), *initialised), PatchFileResult::ok);
        synth.rescanBanks();
        synth.prepareToPlay(44100.0, 256);
        check({ "state save right after a MIDI bank select", [&] {
                   juce::AudioBuffer<float> buffer(synth.getTotalNumOutputChannels(), 256);
                   juce::MidiBuffer midi;
                   midi.addEvent(juce::MidiMessage::controllerEvent(1, 0, 1), 0);
                   synth.processBlock(buffer, midi);
                   juce::MemoryBlock saved;
                   synth.getStateInformation(saved);
               } });
        EXPECT_EQ(int(synth.currentBank), 1);
        EXPECT_EQ(synth.getCurrentProgram(), 3);
        synth.releaseResources();

        controller.terminate();
        EXPECT_EQ(handler.references.load(), 1) << "the handler is given back at terminate()";
        handler.clearEdits();
        onHostThread([&] { synth.setCurrentProgram(7); });
        EXPECT_EQ(handler.editCount, 0) << "the handler is not called after terminate()";
    }
}

TEST(Vst3HostEdits, AReportHandedBackAfterTheHostWroteANewerValueChangesNothing)
{
    // JUCE's VST3 controller hands every value reported on the message thread straight back to the
    // parameter. When the host wrote the parameter from its own thread in between, that echo is
    // out of date: it must neither overwrite the host's value nor pass for the host's view, and the
    // newer value is reported next.
    ScopedTestHome home;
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

TEST(Vst3HostEdits, AReportOnItsWayWhenTheHostReplacesTheProgramArrivesBeforeTheNewValue)
{
    // The message thread reports a value the host has not heard; while that report is on its way,
    // the host replaces the program from its own thread. Whatever the order, the host ends with
    // the value that plays: the report of the old value is never the last thing it hears.
    struct Replacement
    {
        const char* what;
        std::function<void(CHalvexa&, const juce::MemoryBlock& state, const juce::MemoryBlock& chunk)> call;
    };
    const Replacement replacements[] {
        { "state restore", [](CHalvexa& s, const juce::MemoryBlock& state, const juce::MemoryBlock&) {
              s.setStateInformation(state.getData(), int(state.getSize()));
          } },
        { "program chunk restore", [](CHalvexa& s, const juce::MemoryBlock&, const juce::MemoryBlock& chunk) {
              s.setCurrentProgramStateInformation(chunk.getData(), int(chunk.getSize()));
          } },
        { "program call", [](CHalvexa& s, const juce::MemoryBlock&, const juce::MemoryBlock&) { s.setCurrentProgram(3); } },
    };
    for (const auto& replacement : replacements)
    {
        SCOPED_TRACE(replacement.what);
        WrappedProcessor rig;
        auto& handler = rig.handler;
        auto& synth = rig.synth;
        auto& controller = rig.controller;
        controller.forwardsReports = true;
        controller.setComponentHandler(&handler);
        controller.attach();

        // Program 3 saved, then program 12 playing with every value told.
        synth.setCurrentProgram(3);
        juce::MemoryBlock state, chunk;
        synth.getStateInformation(state);
        synth.getCurrentProgramStateInformation(chunk);
        const auto ofProgram3 = valuesOf(synth);
        synth.setCurrentProgram(12);
        reportOnTheMessageThread(synth);

        // A value of the processor's own (as a MIDI controller writes it) that the host has not
        // heard, and that program 3 does not hold.
        constexpr int target = 0;
        const float unheard = ofProgram3[target] == 0.25f ? 0.75f : 0.25f;
        synth.setParameter(target, unheard);

        std::thread host;
        std::atomic<bool> hostCallReturned { false };
        controller.onReport = [&](int index, float value) {
            if (index != target || value != unheard || host.joinable())
                return;
            host = std::thread([&] {
                replacement.call(synth, state, chunk);
                hostCallReturned = true;
            });
            // The host's call either returns or waits for this report to arrive.
            ASSERT_TRUE(waitUntil([&] { return hostCallReturned.load() || synth.getHostReportLock().threadsWaiting() > 0; }));
        };
        reportOnTheMessageThread(synth);
        ASSERT_TRUE(host.joinable()) << "the message thread did not report the value";
        host.join();
        controller.onReport = nullptr;

        EXPECT_EQ(synth.getCurrentProgram(), 3);
        EXPECT_EQ(synth.getParameters()[target]->getValue(), ofProgram3[target]);
        {
            const std::lock_guard<std::mutex> lock(handler.mutex);
            const auto edit = handler.edits.find(Vst3HostEdits::parameterId(target));
            ASSERT_NE(edit, handler.edits.end());
            EXPECT_EQ(float(edit->second.value), ofProgram3[target]) << "the host was left with the replaced value";
        }
        controller.terminate();
    }
}

TEST(Vst3HostEdits, TheHostSeesTheProgramNumberAsAnEditOfItsProgramParameterWithNoReadBack)
{
    // A host that re-reads every value from the controller after a program notice can take a copy
    // the controller holds of a value the host has since replaced itself. The number goes to the
    // host as an edit of the program parameter, with the controller's copy set first, and the
    // wrapper is never asked to tell it: nothing makes the host read the values back. A number the
    // host hands straight back after choosing another program meanwhile is not a choice.
    WrappedProcessor rig;
    auto& handler = rig.handler;
    auto& synth = rig.synth;
    auto& controller = rig.controller;
    int64_t now = 0;
    synth.setMillisecondClock([&now] { return now; });
    auto& programParameter = controller.addProgramParameter();
    controller.setComponentHandler(&handler);
    controller.attach();
    const auto programId = Steinberg::Vst::ParamID(Vst3HostEdits::kProgramParameterId);
    const auto shown = [&](int program) { return double(program) / double(kNumPrograms - 1); };
    // What the processor's message thread (this thread) does when it next serves the processor.
    const auto serveMessageThread = [&] {
        synth.dispatchPendingMessages();
        ASSERT_TRUE(deliverPendingMessages());
        synth.dispatchPendingMessages();
    };

    juce::MemoryBlock state;
    synth.setCurrentProgram(4);
    synth.getStateInformation(state);
    serveMessageThread();

    struct Case
    {
        const char* what;
        std::function<void()> apply;
        int plays;
    };
    const Case cases[] {
        { "a program call refused right after a state restore", [&] {
              now += 1000;
              synth.setStateInformation(state.getData(), int(state.getSize()));
              controller.setParamNormalized(programId, shown(11));  // the host's program call
          }, 4 },
        { "a program call refused on the host's thread, shown before the wrapper writes the refused number", [&] {
              now += 1000;
              synth.setStateInformation(state.getData(), int(state.getSize()));
              // The message thread serves the processor while the host's call is between its
              // return and the wrapper's write of the number it named; the controller still shows
              // the program that plays at that moment.
              std::atomic<bool> returned { false }, served { false };
              const auto messageThread = std::this_thread::get_id();
              programParameter.afterProgramCall = [&] {
                  if (std::this_thread::get_id() == messageThread)
                      return;  // the number being shown, not the host's call
                  returned = true;
                  ASSERT_TRUE(waitUntil([&] { return served.load(); }));
              };
              std::thread host([&] { controller.setParamNormalized(programId, shown(11)); });
              ASSERT_TRUE(waitUntil([&] { return returned.load(); }));
              serveMessageThread();
              served = true;
              host.join();
              programParameter.afterProgramCall = nullptr;
              // A JUCE host then flushes its own copy, which the edit set, back into the controller.
              const std::lock_guard<std::mutex> lock(handler.mutex);
              const auto edit = handler.edits.find(programId);
              ASSERT_NE(edit, handler.edits.end()) << "the host was not told the program that plays";
              controller.setParamNormalized(programId, edit->second.value);
          }, 4 },
        { "the editor's program selection", [&] { synth.selectProgram(9); }, 9 },
        { "a bank loaded", [&] { synth.loadBank(0); }, 0 },
        { "the host choosing another program while the number is on its way, then handing it back", [&] {
              synth.selectProgram(6);
              handler.afterPerformEdit = [&, handedBack = false](Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) mutable {
                  if (handedBack || id != programId || value != shown(6))
                      return;
                  handedBack = true;
                  onHostThread([&] { controller.setParamNormalized(programId, shown(2)); });
                  controller.setParamNormalized(programId, value);
              };
          }, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        handler.clearEdits();
        controller.programNotices = 0;
        c.apply();
        serveMessageThread();
        serveMessageThread();
        EXPECT_EQ(synth.getCurrentProgram(), c.plays);
        EXPECT_EQ(controller.getParamNormalized(programId), shown(c.plays)) << "the controller's copy";
        {
            const std::lock_guard<std::mutex> lock(handler.mutex);
            const auto edit = handler.edits.find(programId);
            ASSERT_NE(edit, handler.edits.end()) << "the host was not told the program number";
            EXPECT_EQ(edit->second.value, shown(c.plays));
        }
        EXPECT_EQ(controller.programNotices, 0) << "the wrapper was asked to tell the host, which makes it read every value back";
        EXPECT_EQ(handler.faultsOn(std::this_thread::get_id()), std::vector<std::string>());
    }
    controller.terminate();
}
