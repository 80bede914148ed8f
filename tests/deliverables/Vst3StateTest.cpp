// The built VST3 in JUCE's VST3 host: its 456 parameters and its state round trip. Each case needs a
// process of its own (as ctest runs them): the loaded module keeps its process-wide data.

#include "core/bank/ProgramBankOps.h"
#include "processor/HostParameterTable.h"
#include "processor/Vst3HostEdits.h"
#include "patches/ProgramFiles.h"
#include "support/PluginHost.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
juce::MemoryBlock hostState(juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock block;
    plugin.getStateInformation(block);
    return block;
}

// A bank under a name with a two-byte character, so that the state carries it.
void installBank(const ScopedTestHome& home)
{
    const auto banks = home.dataFolder().getChildFile("Banks");
    ASSERT_TRUE(banks.createDirectory());
    auto bank = std::make_unique<CProgramBank>();
    std::memset(bank.get(), 0, sizeof(CProgramBank));
    initBank(*bank);
    std::strcpy(bank->programs[0].name, "host test");
    ASSERT_EQ(writeBankFile(banks.getChildFile(juce::String::fromUTF8("S\xC3\xBC" "d.fxb")), *bank),
              PatchFileResult::ok);
}
} // namespace

TEST(Vst3State, TheHostSeesThe456ParametersByNameAndByTheIdsTheProcessorReportsWith)
{
    ScopedTestHome home;
    juce::String error;
    auto plugin = loadHalvexaVst3(44100.0, 256, error);
    ASSERT_NE(plugin, nullptr) << error;

    const auto& params = plugin->getParameters();
    // The wrapper adds its own parameters (MIDI controller emulation, bypass, program) after ours.
    ASSERT_GE(params.size(), kNumHostParameters);
    for (int i = 0; i < kNumHostParameters; ++i)
    {
        ASSERT_EQ(params[i]->getName(128), hostParameterName(i)) << i;
        // Values reported on a host thread go to the host's handler under these IDs.
        const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*>(params[i]);
        ASSERT_NE(hosted, nullptr) << i;
        ASSERT_EQ(hosted->getParameterID(), juce::String(Vst3HostEdits::parameterId(i))) << i;
    }
    EXPECT_EQ(params[1]->getName(128), "A:Lfo1_Rate_S");
    EXPECT_EQ(params[359]->getName(128), "B:Filter_Type");
    EXPECT_EQ(params[455]->getName(128), "D:*Reserved*");

    params[359]->setValueNotifyingHost(0.55f);
    EXPECT_NEAR(params[359]->getValue(), 0.55f, 1e-6f);
    EXPECT_EQ(params[359]->getCurrentValueAsText(), "0.55");
    EXPECT_NEAR(params[2 * 20]->getValue(), 1.0f, 1e-6f) << "A:Fil_Freq of an initialised program";
}

TEST(Vst3State, StateRestoredInAFreshInstanceSavesTheSameBytes)
{
    ScopedTestHome home;
    installBank(home);
    juce::String error;
    auto first = loadHalvexaVst3(44100.0, 256, error);
    ASSERT_NE(first, nullptr) << error;
    first->setCurrentProgram(6);
    first->getParameters()[74 + 2 * 20]->setValueNotifyingHost(0.3f);   // B:Fil_Freq
    first->getParameters()[296 + 40 * 2 + 23]->setValueNotifyingHost(0.4f);  // C:Filter_Type
    const auto saved = hostState(*first);
    ASSERT_GT(saved.getSize(), 519087u);
    first.reset();

    auto second = loadHalvexaVst3(44100.0, 256, error);
    ASSERT_NE(second, nullptr) << error;
    second->setStateInformation(saved.getData(), int(saved.getSize()));
    EXPECT_EQ(second->getCurrentProgram(), 6);
    EXPECT_NEAR(second->getParameters()[74 + 2 * 20]->getValue(), 0.3f, 1e-6f);
    EXPECT_NEAR(second->getParameters()[296 + 40 * 2 + 23]->getValue(), 0.4f, 1e-6f);
    EXPECT_EQ(second->getProgramName(0), "host test");

    const auto again = hostState(*second);
    ASSERT_EQ(again.getSize(), saved.getSize());
    EXPECT_TRUE(again == saved);
}
