// Copies into the data folder: plain names only, links skipped, nothing deleted.

#include "patches/InstallCopy.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace
{
// Both folders lie inside the fixture's home folder, and SetUp creates only source, so target
// appears only through the writes and copies each test makes.
class InstallCopy : public ::testing::Test
{
protected:
    ScopedTestHome home;
    juce::File source = home.home().getChildFile("source");
    juce::File target = home.home().getChildFile("target");

    void SetUp() override { ASSERT_TRUE(source.createDirectory()); }

    // ASSERT_TRUE in a void helper returns from the helper alone, so a failed write records a
    // fatal failure while the calling test runs on.
    static void write(const juce::File& f, const char* text)
    {
        ASSERT_TRUE(f.getParentDirectory().createDirectory());
        ASSERT_TRUE(f.replaceWithText(text));
    }
};
} // namespace

TEST(InstallCopyNames, OnlyPlainNamesStayInsideTheirFolder)
{
    struct Case
    {
        const char* name;
        bool plain;
    };
    // Leading or inner dots still give a plain name; an empty name, "." or "..", and any name
    // holding a forward or back slash are refused.
    for (const auto& c : { Case { "Kick.wav", true }, Case { ".hidden", true }, Case { "a..b", true },
                           Case { "", false }, Case { ".", false }, Case { "..", false }, Case { "a/b", false },
                           Case { "a\\b", false }, Case { "/", false } })
        EXPECT_EQ(isPlainFileName(c.name), c.plain) << c.name;
}

TEST_F(InstallCopy, NewFileOnlyWhereNothingIs)
{
    write(source.getChildFile("a.wav"), "new");
    write(target.getChildFile("taken.wav"), "old");
    EXPECT_TRUE(copyToNewFile(source.getChildFile("a.wav"), target.getChildFile("a.wav")));
    EXPECT_EQ(target.getChildFile("a.wav").loadFileAsString(), "new");

    EXPECT_FALSE(copyToNewFile(source.getChildFile("a.wav"), target.getChildFile("taken.wav")));
    EXPECT_EQ(target.getChildFile("taken.wav").loadFileAsString(), "old");

    // An empty folder or a dangling link in the way is not removed.
    ASSERT_TRUE(target.getChildFile("folder.wav").createDirectory());
    // A directory called folder.wav already takes the name, so the copy fails and the directory is
    // still there afterwards.
    EXPECT_FALSE(copyToNewFile(source.getChildFile("a.wav"), target.getChildFile("folder.wav")));
    EXPECT_TRUE(target.getChildFile("folder.wav").isDirectory());
    // createSymbolicLink is called on the link's destination, so this makes target/dangling.wav a
    // link to gone, which does not exist.
    ASSERT_TRUE(home.home().getChildFile("gone").createSymbolicLink(target.getChildFile("dangling.wav"), true));
    EXPECT_TRUE(isOccupied(target.getChildFile("dangling.wav")));
    EXPECT_FALSE(copyToNewFile(source.getChildFile("a.wav"), target.getChildFile("dangling.wav")));
    // Had the copy followed the link, it would have created gone.
    EXPECT_FALSE(home.home().getChildFile("gone").exists()) << "nothing written through the link";

    EXPECT_FALSE(copyToNewFile(source.getChildFile("missing.wav"), target.getChildFile("missing.wav")));
    // A folder given as the source is refused as well.
    EXPECT_FALSE(copyToNewFile(source, target.getChildFile("a folder")));
}

TEST_F(InstallCopy, TreeCopySkipsLinksAndEndsOnALinkLoop)
{
    write(source.getChildFile("a.wav"), "a");
    write(source.getChildFile("sub").getChildFile("b.wav"), "b");
    write(home.home().getChildFile("outside.txt"), "private");
    // sub/loop links back to source itself, so following it would recurse without end; linked.wav
    // points out of the tree at outside.txt.
    ASSERT_TRUE(source.createSymbolicLink(source.getChildFile("sub").getChildFile("loop"), true));
    ASSERT_TRUE(home.home().getChildFile("outside.txt").createSymbolicLink(source.getChildFile("linked.wav"), true));

    ASSERT_TRUE(copyFolderTree(source, target, false));
    EXPECT_EQ(target.getChildFile("a.wav").loadFileAsString(), "a");
    EXPECT_EQ(target.getChildFile("sub").getChildFile("b.wav").loadFileAsString(), "b");
    // Neither link is recreated in target, whether it loops back into the tree or leads out of it.
    EXPECT_FALSE(isOccupied(target.getChildFile("sub").getChildFile("loop")));
    EXPECT_FALSE(isOccupied(target.getChildFile("linked.wav")));

    EXPECT_FALSE(copyFolderTree(source.getChildFile("sub").getChildFile("loop"), target.getChildFile("x"), false))
        << "a linked folder is not copied";
}

TEST_F(InstallCopy, MergeReplacesFilesButNotFolders)
{
    write(source.getChildFile("Bank").getChildFile("Wave").getChildFile("60.wav"), "new");
    write(target.getChildFile("Bank").getChildFile("Wave").getChildFile("60.wav"), "old");
    write(target.getChildFile("Bank").getChildFile("Other").getChildFile("ps.sfz"), "kept");

    EXPECT_FALSE(copyFolderTree(source, target, false)) << "without replacing, a taken name fails";
    EXPECT_EQ(target.getChildFile("Bank/Wave/60.wav").loadFileAsString(), "old");

    // With replacing on, the file 60.wav is overwritten, while the Other folder and its ps.sfz
    // that only target has are left in place.
    ASSERT_TRUE(copyFolderTree(source, target, true));
    EXPECT_EQ(target.getChildFile("Bank/Wave/60.wav").loadFileAsString(), "new");
    EXPECT_EQ(target.getChildFile("Bank/Other/ps.sfz").loadFileAsString(), "kept");

    // A file where the cache has a folder (and the other way round) fails and removes nothing.
    write(source.getChildFile("Bank").getChildFile("Other"), "a file");
    EXPECT_FALSE(copyFolderTree(source, target, true));
    EXPECT_EQ(target.getChildFile("Bank/Other/ps.sfz").loadFileAsString(), "kept");
}

TEST_F(InstallCopy, DepthIsBounded)
{
    auto deep = source;
    // The file sits 70 folders below source, and copyFolderTree refuses a tree this deep rather
    // than walking all of it.
    for (int i = 0; i < 70; ++i)
        deep = deep.getChildFile("d");
    write(deep.getChildFile("x.wav"), "x");
    EXPECT_FALSE(copyFolderTree(source, target, false));
}
