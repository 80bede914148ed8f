// What hosts and validators do with the built VST3: every automatable parameter set to a random
// value, the state saved, other values set, the state restored, and every value required back;
// also after a burst of concurrent parameter changes from an audio and a background thread. And
// programs selected through the host: every host parameter then reads the new program's values,
// and the host's program number is the one that plays, also mixed in with the above.

#include "processor/CHalvexa.h"
#include "processor/HostParameterTable.h"
#include "support/MessageLoopWait.h"
#include "support/PluginHost.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace
{
// A random value this parameter stores unchanged: a step of a discrete byte, the host value of
// any depth from -1 to 1 (the host sees depths on its 0..1 scale), any float otherwise.
float randomStoredValue(int index, std::mt19937& random)
{
    const auto& p = kHostParameters[size_t(index)];
    if (p.slot == HostSlot::Byte)
        return float(std::uniform_int_distribution<int>(0, int(p.byteScale))(random)) / p.byteScale;
    if (p.slot == HostSlot::PairDepth)
        return hostValueFromStored(p.slot, std::uniform_real_distribution<float>(-1.0f, 1.0f)(random));
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
}

std::vector<juce::AudioProcessorParameter*> automatableParameters(juce::AudioPluginInstance& plugin)
{
    std::vector<juce::AudioProcessorParameter*> found;
    const auto& all = plugin.getParameters();
    for (int i = 0; i < kNumHostParameters && i < all.size(); ++i)
        if (all[i]->isAutomatable())
            found.push_back(all[i]);
    return found;
}

// Two threads set every parameter to random values concurrently, one of them rendering blocks
// between its rounds as an audio thread does.
void concurrentBurst(juce::AudioPluginInstance& plugin, const std::vector<juce::AudioProcessorParameter*>& params,
                     uint32_t seed)
{
    std::atomic<int> ready { 0 };
    const auto setter = [&](uint32_t threadSeed, bool renders) {
        std::mt19937 random(threadSeed);
        juce::AudioBuffer<float> buffer(plugin.getTotalNumOutputChannels(), 256);
        ++ready;
        while (ready < 2) {}
        for (int round = 0; round < 4; ++round)
        {
            for (auto* p : params)
                p->setValue(randomStoredValue(p->getParameterIndex(), random));
            if (renders)
            {
                juce::MidiBuffer midi;
                midi.addEvent(juce::MidiMessage::noteOn(1, 60 + round, uint8_t(90)), 0);
                plugin.processBlock(buffer, midi);
            }
        }
    };
    std::thread audio(setter, seed * 2 + 1, true);
    std::thread background(setter, seed * 2 + 2, false);
    audio.join();
    background.join();
}

// The built VST3 loaded in JUCE's hosting and prepared at 44.1 kHz, blocks of 256; null (with
// the reason reported) when it does not load.
std::unique_ptr<juce::AudioPluginInstance> loadPreparedHalvexa()
{
    juce::String error;
    auto plugin = loadHalvexaVst3(44100.0, 256, error);
    if (plugin == nullptr)
    {
        ADD_FAILURE() << error;
        return nullptr;
    }
    plugin->prepareToPlay(44100.0, 256);
    return plugin;
}

// The wrapper's program-change parameter, which hosts move to choose a program.
juce::AudioProcessorParameter* programParameterOf(juce::AudioPluginInstance& plugin)
{
    for (auto* p : plugin.getParameters())
        if (p->getName(64) == "Program")
            return p;
    return nullptr;
}

void renderBlock(juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> buffer(plugin.getTotalNumOutputChannels(), 256);
    juce::MidiBuffer midi;
    plugin.processBlock(buffer, midi);
}

// What a running host does between two of its calls: JUCE's host hands values set off the message
// thread to the plug-in's controller from its message thread (a state save flushes them at once),
// and values set anywhere to the processor with the next block.
void letTheHostDeliver(juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock flushed;
    plugin.getStateInformation(flushed);
    renderBlock(plugin);
}

// What the plug-in itself holds, read back from the state the host saves (which also hands the
// plug-in what the host queued): its current program and the 456 values.
struct PluginView
{
    int program = -1;
    std::vector<float> values;
};

PluginView pluginView(juce::AudioPluginInstance& plugin, CHalvexa& reader)
{
    juce::MemoryBlock saved;
    plugin.getStateInformation(saved);
    PluginView view;
    const auto xml = juce::AudioProcessor::getXmlFromBinary(saved.getData(), int(saved.getSize()));
    const auto* component = xml != nullptr ? xml->getChildByName("IComponent") : nullptr;
    juce::MemoryBlock chunk;
    if (component == nullptr || !chunk.fromBase64Encoding(component->getAllSubText()))
        return view;
    reader.setStateInformation(chunk.getData(), int(chunk.getSize()));
    view.program = reader.getCurrentProgram();
    for (int i = 0; i < kNumHostParameters; ++i)
        view.values.push_back(reader.getParameters()[i]->getValue());
    return view;
}

bool hostAgrees(juce::AudioPluginInstance& plugin, const PluginView& view)
{
    if (view.values.size() != size_t(kNumHostParameters) || plugin.getCurrentProgram() != view.program)
        return false;
    for (int i = 0; i < kNumHostParameters; ++i)
        if (plugin.getParameters()[i]->getValue() != view.values[size_t(i)])
            return false;
    return true;
}

// The host's own copy of the 456 values.
std::vector<float> hostValues(juce::AudioPluginInstance& plugin)
{
    std::vector<float> heard;
    for (int i = 0; i < kNumHostParameters; ++i)
        heard.push_back(plugin.getParameters()[i]->getValue());
    return heard;
}

// Every value the host read (heard) equals the one the plug-in holds; the first five that differ
// are named.
void expectHostValuesMatch(juce::AudioPluginInstance& plugin, const std::vector<float>& heard,
                           const PluginView& view, const juce::String& step)
{
    int wrong = 0;
    for (int i = 0; i < kNumHostParameters; ++i)
        if (heard[size_t(i)] != view.values[size_t(i)] && ++wrong <= 5)
            ADD_FAILURE() << step << ": " << plugin.getParameters()[i]->getName(64) << " reads "
                          << heard[size_t(i)] << ", the plug-in holds " << view.values[size_t(i)];
    EXPECT_EQ(wrong, 0) << step;
}

// Lets the host deliver what it queued (a block, its message loop, a state save) until it agrees
// with the plug-in (or the wait is taken for a hang), then requires every value and the program
// number.
void expectHostSeesThePlugin(juce::AudioPluginInstance& plugin, CHalvexa& reader, const juce::String& step)
{
    PluginView view;
    runMessagesUntil([&] {
        renderBlock(plugin);
        view = pluginView(plugin, reader);
        return hostAgrees(plugin, view);
    });

    ASSERT_EQ(view.values.size(), size_t(kNumHostParameters)) << step;
    EXPECT_EQ(plugin.getCurrentProgram(), view.program) << step;
    expectHostValuesMatch(plugin, hostValues(plugin), view, step);
}

// Time passing in a running host: its message loop goes on, so what it queued reaches the plug-in.
// (A sleeping message thread would hand the plug-in's own earlier reports back after the next call.)
void waitWithTheHostRunning(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

void stateRoundTrip(uint32_t seed, bool afterConcurrentBurst)
{
    ScopedTestHome home;
    auto plugin = loadPreparedHalvexa();
    ASSERT_NE(plugin, nullptr);
    const auto params = automatableParameters(*plugin);
    ASSERT_EQ(params.size(), size_t(kNumHostParameters - 22));

    if (afterConcurrentBurst)
        concurrentBurst(*plugin, params, seed);
    letTheHostDeliver(*plugin);

    std::mt19937 random(seed);
    std::vector<float> expected;
    for (auto* p : params)
    {
        expected.push_back(randomStoredValue(p->getParameterIndex(), random));
        p->setValue(expected.back());
    }
    renderBlock(*plugin);
    juce::MemoryBlock state;
    plugin->getStateInformation(state);

    for (auto* p : params)
        p->setValue(randomStoredValue(p->getParameterIndex(), random));
    plugin->setStateInformation(state.getData(), int(state.getSize()));

    // As the host sees it, and as the plug-in renders it after the next block.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (size_t i = 0; i < params.size(); ++i)
            EXPECT_EQ(params[i]->getValue(), expected[i])
                << params[i]->getName(64) << ", seed " << seed << ", pass " << pass;
        renderBlock(*plugin);
    }
    plugin->releaseResources();
}
} // namespace

TEST(Vst3HostRoundTrip, EveryAutomatableValueComesBack)
{
    for (uint32_t seed : { 1u, 7u, 42u, 1234u })
        stateRoundTrip(seed, false);
}

TEST(Vst3HostRoundTrip, EveryAutomatableValueComesBackAfterConcurrentChanges)
{
    for (uint32_t seed : { 3u, 11u, 99u, 2027u })
        stateRoundTrip(seed, true);
}

TEST(Vst3HostRoundTrip, AProgramSelectedThroughTheHostReachesEveryHostParameter)
{
    ScopedTestHome home;
    auto plugin = loadPreparedHalvexa();
    ASSERT_NE(plugin, nullptr);
    CHalvexa reader(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    expectHostSeesThePlugin(*plugin, reader, "at load");

    for (int program : { 5, 17, 0, 3, 5 })
    {
        plugin->setCurrentProgram(program);
        expectHostSeesThePlugin(*plugin, reader, "program " + juce::String(program));
        EXPECT_EQ(plugin->getCurrentProgram(), program);
    }
    plugin->releaseResources();
}

TEST(Vst3HostRoundTrip, AProgramCallRightAfterAStateRestoreLeavesHostAndPlugInAgreeing)
{
    ScopedTestHome home;
    auto plugin = loadPreparedHalvexa();
    ASSERT_NE(plugin, nullptr);
    CHalvexa reader(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);

    plugin->setCurrentProgram(2);
    letTheHostDeliver(*plugin);
    juce::MemoryBlock state;
    plugin->getStateInformation(state);
    plugin->setCurrentProgram(7);
    letTheHostDeliver(*plugin);

    // The restore, and at once a call for another program, as some hosts make.
    plugin->setStateInformation(state.getData(), int(state.getSize()));
    plugin->setCurrentProgram(9);
    expectHostSeesThePlugin(*plugin, reader, "program call right after the restore");

    // Later calls select as always.
    waitWithTheHostRunning(600);
    plugin->setCurrentProgram(11);
    expectHostSeesThePlugin(*plugin, reader, "program call later");
    EXPECT_EQ(plugin->getCurrentProgram(), 11);
    plugin->releaseResources();
}

TEST(Vst3HostRoundTrip, RandomHostWorkWithProgramChangesMixedIn)
{
    // Values set, programs selected, states saved and restored in a random order: after every
    // step the host reads what the plug-in holds, and a restored state brings its values back.
    ScopedTestHome home;
    auto plugin = loadPreparedHalvexa();
    ASSERT_NE(plugin, nullptr);
    const auto params = automatableParameters(*plugin);
    CHalvexa reader(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    // Every program of the starter bank but the PAD one, whose render is another test's business.
    const std::vector<int> programs { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20 };

    for (uint32_t seed : { 5u, 77u, 2026u })
    {
        std::mt19937 random(seed);
        juce::MemoryBlock saved;
        std::vector<float> savedValues;
        for (int step = 0; step < 16; ++step)
        {
            const int action = std::uniform_int_distribution<int>(0, 3)(random);
            const auto where = "seed " + juce::String(seed) + ", step " + juce::String(step);
            if (action == 0)
            {
                for (auto* p : params)
                    p->setValue(randomStoredValue(p->getParameterIndex(), random));
                letTheHostDeliver(*plugin);
            }
            else if (action == 1)
            {
                const int program = programs[size_t(std::uniform_int_distribution<int>(0, int(programs.size()) - 1)(random))];
                // Past the restore guard, so that the call selects.
                waitWithTheHostRunning(550);
                plugin->setCurrentProgram(program);
                expectHostSeesThePlugin(*plugin, reader, where + ", program " + juce::String(program));
                EXPECT_EQ(plugin->getCurrentProgram(), program) << where;
            }
            else if (action == 2 || saved.isEmpty())
            {
                plugin->getStateInformation(saved);
                savedValues.clear();
                for (auto* p : params)
                    savedValues.push_back(p->getValue());
            }
            else
            {
                plugin->setStateInformation(saved.getData(), int(saved.getSize()));
                for (size_t i = 0; i < params.size(); ++i)
                    EXPECT_EQ(params[i]->getValue(), savedValues[i]) << params[i]->getName(64) << ", " << where;
            }
            expectHostSeesThePlugin(*plugin, reader, where);
        }
    }
    plugin->releaseResources();
}

TEST(Vst3HostRoundTrip, AProgramTheHostHandsOverWithAStateSaveReachesItBeforeTheSaveReturns)
{
    // What a validator does after moving every control, the program one included, from its test
    // thread: it saves the state on the message thread, which first hands the plug-in what it
    // queued (so the program changes there), and then reads its own copy of every value at once.
    // With no editor open that thread is not the plug-in's message thread: the new program's values
    // must reach the host on it before the save returns, whatever the plug-in's own message thread
    // is reporting at the same time and however late that report arrives (here the host's first
    // value listener keeps that thread for 150 ms).
    ScopedTestHome home;
    auto plugin = loadPreparedHalvexa();
    ASSERT_NE(plugin, nullptr);
    const auto params = automatableParameters(*plugin);
    auto* programParameter = programParameterOf(*plugin);
    ASSERT_NE(programParameter, nullptr);
    const float lastProgram = float(plugin->getNumPrograms() - 1);
    CHalvexa reader(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    struct SlowListener final : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged(int, float) override
        {
            if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        void parameterGestureChanged(int, bool) override {}
    } slowListener;
    params.front()->addListener(&slowListener);

    std::mt19937 random(1);
    for (int program : { 5, 17, 0, 3, 9 })
    {
        std::thread tester([&] {
            for (auto* p : params)
                p->setValue(randomStoredValue(p->getParameterIndex(), random));
            programParameter->setValue(float(program) / lastProgram);
        });
        tester.join();
        juce::MemoryBlock saved;
        plugin->getStateInformation(saved);

        const auto heard = hostValues(*plugin);
        const auto view = pluginView(*plugin, reader);
        ASSERT_EQ(view.values.size(), size_t(kNumHostParameters));
        EXPECT_EQ(view.program, program);
        expectHostValuesMatch(*plugin, heard, view, "program " + juce::String(program));
    }
    params.front()->removeListener(&slowListener);
    plugin->releaseResources();
}

TEST(Vst3HostRoundTrip, AValueTheHostWritesAfterAProgramChangeIsNotOverwrittenByTheNextBlock)
{
    // The program's values reach the host while it changes the program. Nothing of that report
    // may be held back for a later process call: by then the host may have written a newer value,
    // and a late copy of the program's would overwrite it in the plug-in alone.
    ScopedTestHome home;
    auto plugin = loadPreparedHalvexa();
    ASSERT_NE(plugin, nullptr);
    CHalvexa reader(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);
    const auto& params = plugin->getParameters();
    for (int program : { 5, 17, 3 })
    {
        const auto before = hostValues(*plugin);
        plugin->setCurrentProgram(program);
        juce::MemoryBlock flushed;
        plugin->getStateInformation(flushed);  // hands the program over: the plug-in switches now
        const auto after = hostValues(*plugin);
        int changed = -1;
        for (int i = 0; i < kNumHostParameters && changed < 0; ++i)
            if (after[size_t(i)] != before[size_t(i)] && params[i]->isAutomatable())
                changed = i;
        ASSERT_GE(changed, 0) << "program " << program;
        const float written = after[size_t(changed)] < 0.5f ? 0.75f : 0.25f;
        params[changed]->setValue(written);
        renderBlock(*plugin);
        const auto view = pluginView(*plugin, reader);
        ASSERT_EQ(view.values.size(), size_t(kNumHostParameters));
        EXPECT_NEAR(view.values[size_t(changed)], written, 0.01f) << params[changed]->getName(64) << ", program " << program;
        expectHostValuesMatch(*plugin, hostValues(*plugin), view, "program " + juce::String(program));
    }
    plugin->releaseResources();
}

TEST(Vst3HostRoundTrip, AProgramTheHostSelectsBringsNoRestartRequest)
{
    // The host chose the program, so there is nothing to tell it about the program number. A
    // restart request that the plug-in's message thread sends meanwhile is not only wasted: JUCE's
    // host runs it later on its own thread, also after it has deleted the instance.
    ScopedTestHome home;
    auto plugin = loadPreparedHalvexa();
    ASSERT_NE(plugin, nullptr);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(300);

    struct RestartCounter final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.programChanged)
                ++restarts;
        }
        int restarts = 0;
    } counter;
    plugin->addListener(&counter);

    for (int program : { 5, 17, 0, 3, 9 })
    {
        plugin->setCurrentProgram(program);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(200);
        EXPECT_EQ(plugin->getCurrentProgram(), program);
    }
    EXPECT_EQ(counter.restarts, 0);
    plugin->removeListener(&counter);
    plugin->releaseResources();
}

TEST(Vst3HostRoundTrip, AProgramTheHostHandsOverWithAStateRestoreLeavesTheRestoredValues)
{
    // A validator moves the program control from its test thread and restores a saved state on
    // the message thread, which first hands the plug-in the program (its values then go to the
    // host from the plug-in's own message thread, which JUCE's host queues) and then restores the
    // state. The host's next timer tick hands those queued values back; they must not overwrite
    // what the restore brought back, neither in the plug-in nor in the host's copy.
    ScopedTestHome home;
    auto plugin = loadPreparedHalvexa();
    ASSERT_NE(plugin, nullptr);
    auto* programParameter = programParameterOf(*plugin);
    ASSERT_NE(programParameter, nullptr);
    const float lastProgram = float(plugin->getNumPrograms() - 1);
    CHalvexa reader(juce::AudioProcessor::wrapperType_VST3, juce::PluginHostType::UnknownHost);

    juce::MemoryBlock state;
    plugin->getStateInformation(state);
    const auto restored = pluginView(*plugin, reader);
    ASSERT_EQ(restored.values.size(), size_t(kNumHostParameters));

    for (int program : { 5, 17 })
    {
        std::thread tester([&] { programParameter->setValue(float(program) / lastProgram); });
        tester.join();
        plugin->setStateInformation(state.getData(), int(state.getSize()));
        // The host's timer runs; a program call within half a second of a restore would be refused.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(600);

        const juce::String step = "program " + juce::String(program) + " then the restore";
        const auto heard = hostValues(*plugin);
        const auto view = pluginView(*plugin, reader);
        EXPECT_EQ(view.program, restored.program) << step;
        expectHostValuesMatch(*plugin, view.values, restored, step + ", in the plug-in");
        expectHostValuesMatch(*plugin, heard, restored, step + ", in the host");
    }
    plugin->releaseResources();
}
