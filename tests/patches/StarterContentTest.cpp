// The starter bank and default program that a fresh data folder gets.

#include "core/bank/ProgramBankOps.h"
#include "processor/CHalvexa.h"
#include "processor/ProcessWide.h"
#include "patches/ProgramFiles.h"
#include "patches/StarterContent.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// With only the test home set up, building a processor is enough for the starter bank to be on
// disk under Banks and to be the one current bank; the bank in memory and Presets/Default.fxp are
// then checked against what makeStarterBank and the default program hold.
TEST(StarterContent, AFreshDataFolderGetsABankAndADefaultProgram)
{
    ScopedTestHome home;
    CHalvexa synth;
    const auto data = home.dataFolder();
    const auto bankFile = data.getChildFile("Banks").getChildFile(kStarterBankFileName);
    ASSERT_TRUE(bankFile.existsAsFile());
    EXPECT_EQ(processWide().numBanks, 1);
    EXPECT_EQ(processWide().currentBankName, kStarterBankFileName);

    auto expected = std::make_unique<CProgramBank>();
    makeStarterBank(*expected);
    // memcmp covers the whole struct, padding included, so the loaded bank must equal the freshly
    // built one in every byte, not just in its named fields.
    EXPECT_EQ(std::memcmp(&synth.getBank(), expected.get(), sizeof(CProgramBank)), 0) << "loaded at start";
    EXPECT_EQ(synth.getProgramName(1), "Warm Pad");
    // The last slot is unused, and an unused slot reports its name as "---".
    EXPECT_EQ(synth.getProgramName(127), "---");

    CProgram program;
    ASSERT_EQ(readProgramFile(data.getChildFile("Presets").getChildFile("Default.fxp"), program), PatchFileResult::ok);
    EXPECT_STREQ(program.name, "Default");
    EXPECT_EQ(program.layers[0].Layer_Active, 1);
}

// When Banks already holds any bank, no starter bank is added, and an existing Default.fxp keeps
// its contents; both files hold plain text, so the check rests on which files exist and what they
// hold, not on their being valid patches.
TEST(StarterContent, ExistingFilesAreKept)
{
    ScopedTestHome home;
    const auto banks = home.dataFolder().getChildFile("Banks");
    const auto presets = home.dataFolder().getChildFile("Presets");
    ASSERT_TRUE(banks.createDirectory() && presets.createDirectory());
    banks.getChildFile("Mine.fxb").replaceWithText("mine");
    presets.getChildFile("Default.fxp").replaceWithText("my default");
    // Called directly, with no processor built, so only installStarterContent decides what is
    // written.
    installStarterContent(home.dataFolder());
    EXPECT_FALSE(banks.getChildFile(kStarterBankFileName).exists()) << "a bank is there already";
    EXPECT_EQ(presets.getChildFile("Default.fxp").loadFileAsString(), "my default");
}

TEST(StarterContent, EverySoundIsWithinItsFieldRanges)
{
    auto bank = std::make_unique<CProgramBank>();
    makeStarterBank(*bank);
    for (const auto& program : bank->programs)
        for (const auto& layer : program.layers)
        {
            EXPECT_LE(layer.Misc_Playmode, 2);
            EXPECT_LE(layer.Octave_Shift, 4);
            EXPECT_LE(layer.Filter_Type, 11);
            EXPECT_LE(layer.Misc_Unison, 7);
            for (float v : { layer.Amp_Attack.value, layer.Fil_Freq.value, layer.Osc_Mix.value, layer.Amp_Gain.value })
                EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
        }
}

namespace
{
// Leaves a pattern on the stack below the caller, so that a record a later call leaves partly
// unwritten shows it instead of the zeros a fresh stack happens to hold.
[[gnu::noinline]] void soilStack()
{
    volatile uint8_t junk[256 * 1024];
    for (auto& b : junk)
        b = 0xA5;
}
} // namespace

// The stack is filled with a pattern just before the install, then both written files are compared
// byte by byte with fresh encodings, so any field or padding byte taken from uninitialised memory
// shows as a mismatch.
TEST(StarterContent, TheStarterFilesHoldNoByteLeftUnwritten)
{
    ScopedTestHome home;
    const auto data = home.dataFolder();
    ASSERT_TRUE(data.getChildFile("Banks").createDirectory() && data.getChildFile("Presets").createDirectory());
    soilStack();
    installStarterContent(data);

    CProgram program;
    // Zeroing before initProgram makes every byte that initProgram leaves unset zero, and the
    // written file must match that.
    std::memset(&program, 0, sizeof program);
    initProgram(program);
    std::strcpy(program.name, "Default");
    const auto expectedProgram = encodeProgramFile(program);
    juce::MemoryBlock written;
    ASSERT_TRUE(data.getChildFile("Presets").getChildFile("Default.fxp").loadFileAsData(written));
    ASSERT_EQ(written.getSize(), expectedProgram.getSize());
    // Compared one byte at a time so that a failure names the first differing offset; ASSERT stops
    // there rather than reporting every later byte.
    for (size_t i = 0; i < written.getSize(); ++i)
        ASSERT_EQ(int(written[i]), int(expectedProgram[i])) << "Default.fxp byte " << i;

    auto bank = std::make_unique<CProgramBank>();
    makeStarterBank(*bank);
    const auto expectedBank = encodeBankFile(*bank);
    written.reset();
    ASSERT_TRUE(data.getChildFile("Banks").getChildFile(kStarterBankFileName).loadFileAsData(written));
    ASSERT_EQ(written.getSize(), expectedBank.getSize());
    for (size_t i = 0; i < written.getSize(); ++i)
        ASSERT_EQ(int(written[i]), int(expectedBank[i])) << kStarterBankFileName << " byte " << i;
}
