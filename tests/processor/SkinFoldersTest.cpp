/*
 * Checks how scanSkinFolders fills skinFolders from the Skins folder in the data folder. The scan
 * replaces the list and drops any stale entry. It then lists each direct subfolder, hidden ones
 * and a symbolic link to a folder included, in sorted order. Plain files and nested folders are
 * left out, and a missing Skins folder gives an empty list.
 */
#include "processor/CHalvexa.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace
{
// Uses names only, so the order can be compared without full paths.
juce::StringArray folderNames(const CHalvexa& processor)
{
    juce::StringArray names;
    for (const auto& folder : processor.skinFolders)
        names.add(folder.getFileName());
    return names;
}
} // namespace

TEST(SkinFolders, SubFoldersSortedWithHiddenOnesAndLinks)
{
    ScopedTestHome home;
    CHalvexa processor(juce::AudioProcessor::wrapperType_Standalone, juce::PluginHostType::UnknownHost);
    const auto skins = home.dataFolder().getChildFile("Skins");
    for (const char* name : {"b", "A", "c", ".hidden", "A/nested"})
        ASSERT_TRUE(skins.getChildFile(name).createDirectory());
    skins.getChildFile("notes.txt").replaceWithText("not a skin");
    const auto elsewhere = home.home().getChildFile("elsewhere");
    ASSERT_TRUE(elsewhere.createDirectory());
    ASSERT_TRUE(elsewhere.createSymbolicLink(skins.getChildFile("linked"), true));

    processor.skinFolders.add(juce::File("/stale/entry"));
    processor.scanSkinFolders();
    EXPECT_EQ(folderNames(processor), juce::StringArray({".hidden", "A", "b", "c", "linked"}));
    // The entry holds the full path under Skins, not only the name.
    EXPECT_EQ(processor.skinFolders[1], skins.getChildFile("A"));
}

TEST(SkinFolders, MissingSkinsFolderGivesAnEmptyList)
{
    ScopedTestHome home;
    CHalvexa processor(juce::AudioProcessor::wrapperType_Standalone, juce::PluginHostType::UnknownHost);
    // Deleted after the processor is built, so that only the scan finds no folder.
    home.dataFolder().getChildFile("Skins").deleteRecursively();
    processor.skinFolders.add(juce::File("/stale/entry"));
    processor.scanSkinFolders();
    EXPECT_TRUE(processor.skinFolders.isEmpty());
}
