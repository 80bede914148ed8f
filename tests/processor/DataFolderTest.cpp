// The user data folder and the list of banks.

#include "processor/CHalvexa.h"
#include "processor/DataFolder.h"
#include "processor/ProcessWide.h"
#include "processor/UserManual.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// The data folder is a symbolic link. getUserDataFolder resolves it to its target, and the scan
// creates Banks and MIDI inside the target.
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
    // Only the five .fxb names, in any letter case, are listed. They are sorted by byte, so
    // capitals come first: B, Z, a, b, d.FXB. The directory named folder.fxb is left out too.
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
    EXPECT_TRUE(pw.bankNames[5].isEmpty());
}

TEST(DataFolder, FilesNamedInBrokenUtf8AreLeftOutOfTheBankList)
{
    ScopedTestHome home;
    const auto banks = home.dataFolder().getChildFile("Banks");
    ASSERT_TRUE(banks.createDirectory());
    banks.getChildFile("good.fxb").replaceWithText("x");
    // Names the file system takes as bytes: overlong forms, which the framework's strings copy
    // into too little room, and a lead byte without its continuation.
    std::string overlong;
    for (int i = 0; i < 16; ++i)
        overlong += "\xe0\x8f\x96";
    for (const std::string& name : { "a" + overlong + ".fxb", std::string("b\xc2.fxb") })
    {
        // The names are passed straight to fopen as raw bytes, without going through JUCE strings.
        const std::string path = banks.getFullPathName().toStdString() + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }

    scanDataFolders();
    ASSERT_EQ(processWide().numBanks, 1);
    EXPECT_EQ(processWide().bankNames[0], "good.fxb");
}

// The sorted list keeps only the first kMaxBanks names, so the last entry is bank255.fxb.
TEST(DataFolder, BankListIsBounded)
{
    ScopedTestHome home;
    const auto banks = home.dataFolder().getChildFile("Banks");
    ASSERT_TRUE(banks.createDirectory());
    for (int i = 0; i < kMaxBanks + 10; ++i)
        banks.getChildFile(juce::String::formatted("bank%03d.fxb", i)).replaceWithText("x");

    scanDataFolders();
    EXPECT_EQ(processWide().numBanks, kMaxBanks);
    EXPECT_EQ(processWide().bankNames[kMaxBanks - 1], "bank255.fxb");
}

// The first processor scans the folder, and a second processor does not scan it again. Only
// scanDataFolders(true) picks up the bank added in between.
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

// The scan writes the embedded manual into Help. The test checks its PDF header, its end marker
// and byte equality with userManualPdf().
TEST(DataFolder, FreshFolderGetsTheUserManual)
{
    ScopedTestHome home;
    scanDataFolders();

    const auto manual = home.dataFolder().getChildFile("Help").getChildFile("Halvexa Pro Users Manual.pdf");
    ASSERT_TRUE(manual.existsAsFile());
    juce::MemoryBlock bytes;
    ASSERT_TRUE(manual.loadFileAsData(bytes));
    EXPECT_GT(bytes.getSize(), 20000u) << "a manual of several pages";
    EXPECT_EQ(juce::String::fromUTF8(static_cast<const char*>(bytes.getData()), 5), "%PDF-");
    const auto tail = juce::String::fromUTF8(static_cast<const char*>(bytes.getData()) + bytes.getSize() - 16, 16);
    EXPECT_TRUE(tail.contains("%%EOF")) << "the whole document was written";
    EXPECT_TRUE(bytes == userManualPdf());
}

// An existing manual is left as it is by the scan and by installUserManual, which still returns
// true.
TEST(DataFolder, ExistingUserManualIsKept)
{
    ScopedTestHome home;
    const auto help = home.dataFolder().getChildFile("Help");
    ASSERT_TRUE(help.createDirectory());
    const auto manual = help.getChildFile("Halvexa Pro Users Manual.pdf");
    ASSERT_TRUE(manual.replaceWithText("the user's own notes"));

    scanDataFolders();
    EXPECT_EQ(manual.loadFileAsString(), "the user's own notes");
    EXPECT_TRUE(installUserManual(home.dataFolder()));
    EXPECT_EQ(manual.loadFileAsString(), "the user's own notes");
}

// After the manual is deleted, installUserManual writes it again at its full embedded size.
TEST(DataFolder, MissingUserManualIsWrittenAgainOnRequest)
{
    ScopedTestHome home;
    scanDataFolders();
    const auto manual = userManualFile(home.dataFolder());
    ASSERT_TRUE(manual.deleteFile());

    EXPECT_TRUE(installUserManual(home.dataFolder()));
    EXPECT_EQ(manual.getSize(), juce::int64(userManualPdf().getSize()));
}
