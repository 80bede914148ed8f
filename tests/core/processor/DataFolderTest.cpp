// The user data folder and the list of banks.

#include "core/processor/CHalvexa.h"
#include "core/processor/DataFolder.h"
#include "core/processor/ProcessWide.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

// The data folder path is made a symbolic link to another directory; the resolved folder must be
// the target, and the scan must create Banks and MIDI inside it.
TEST(DataFolder, FollowsASymbolicLink)
{
    ScopedTestHome home;
    const auto target = home.home().getChildFile("elsewhere");
    ASSERT_TRUE(target.createDirectory());
    const auto link = home.dataFolder();
    ASSERT_TRUE(link.getParentDirectory().createDirectory());
    ASSERT_TRUE(target.createSymbolicLink(link, true));

    EXPECT_EQ(getUserDataFolder(), target);
    scanDataFolders();
    EXPECT_TRUE(target.getChildFile("Banks").isDirectory());
    EXPECT_TRUE(target.getChildFile("MIDI").isDirectory());
}

TEST(DataFolder, BankListIsSortedCaseSensitiveAndTakesFxbInAnyCase)
{
    ScopedTestHome home;
    const auto banks = home.dataFolder().getChildFile("Banks");
    ASSERT_TRUE(banks.createDirectory());
    for (const char* name : { "b.fxb", "B.fxb", "a.fxb", "Z.fxb", "notes.txt", "c.fxp", "d.FXB", "e.fxb.bak" })
        banks.getChildFile(name).replaceWithText("x");
    banks.getChildFile("folder.fxb").createDirectory();

    scanDataFolders();
    const auto& pw = processWide();
    ASSERT_EQ(pw.numBanks, 5);
    EXPECT_EQ(pw.bankNames[0], "B.fxb");
    EXPECT_EQ(pw.bankNames[1], "Z.fxb");
    EXPECT_EQ(pw.bankNames[2], "a.fxb");
    EXPECT_EQ(pw.bankNames[3], "b.fxb");
    EXPECT_EQ(pw.bankNames[4], "d.FXB") << "a bank from a system that ignores case";
    // Slots past numBanks are left empty.
    EXPECT_TRUE(pw.bankNames[5].isEmpty());
}

TEST(DataFolder, BankListIsBounded)
{
    ScopedTestHome home;
    const auto banks = home.dataFolder().getChildFile("Banks");
    ASSERT_TRUE(banks.createDirectory());
    // The names are zero-padded, so their sorted order matches their numbers.
    for (int i = 0; i < kMaxBanks + 10; ++i)
        banks.getChildFile(juce::String::formatted("bank%03d.fxb", i)).replaceWithText("x");

    scanDataFolders();
    EXPECT_EQ(processWide().numBanks, kMaxBanks);
    // Only the lowest-sorting kMaxBanks names are kept, so the last slot holds bank255.
    EXPECT_EQ(processWide().bankNames[kMaxBanks - 1], "bank255.fxb");
}

// Building a processor runs the scan once; a second processor reuses that list, and only
// scanDataFolders(true) scans again.
TEST(DataFolder, ScannedOncePerProcess)
{
    ScopedTestHome home;
    CHalvexa first;
    EXPECT_EQ(processWide().numBanks, 1) << "the starter bank";
    home.dataFolder().getChildFile("Banks").getChildFile("late.fxb").replaceWithText("x");
    CHalvexa second;
    EXPECT_EQ(processWide().numBanks, 1) << "a second processor shares the first one's list";
    scanDataFolders(true);
    EXPECT_EQ(processWide().numBanks, 2);
}
