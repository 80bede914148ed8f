// Folder listings: kinds and wildcards, names the file system takes as bytes, and links.

#include "core/util/FolderListing.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

namespace
{
// A file created under its raw bytes, as another program could name it.
void createRaw(const juce::File& folder, const std::string& name)
{
    // Joining with std::string keeps the name's bytes as given, so fopen creates exactly them
    // whether or not they form valid text.
    const std::string path = folder.getFullPathName().toStdString() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // ASSERT_NE in a void helper returns only from createRaw; the calling test goes on with the
    // failure recorded.
    ASSERT_NE(f, nullptr) << name;
    std::fclose(f);
}

juce::StringArray sortedNames(const juce::Array<juce::File>& files, const juce::File& under)
{
    juce::StringArray names;
    for (const auto& f : files)
        names.add(f.getRelativePathFrom(under));
    // A case-sensitive sort, used on both sides of each comparison, so the listing's own order
    // never matters and "B.PNG" and "a.png" fall the same way each time.
    names.sort(false);
    return names;
}
} // namespace

TEST(FolderListing, KindsWildcardsAndNamesThatAreNotText)
{
    ScopedTestHome home;
    const auto folder = home.home().getChildFile("list");
    // A folder whose name matches "*.png" only when case is ignored; it is missing from the
    // files-only lists, so its kind, not its name, keeps it out.
    ASSERT_TRUE(folder.getChildFile("Sub.PNG").createDirectory());
    for (const char* name : { "a.png", "B.PNG", "c.txt", ".hidden.png" })
        createRaw(folder, name);
    std::string overlong;  // sixteen times U+03D6 in three bytes instead of two
    for (int i = 0; i < 16; ++i)
        overlong += "\xe0\x8f\x96";
    for (const std::string& name : { "o" + overlong + ".png", std::string("lead\xc2.png"), std::string("bell\x07.png") })
        createRaw(folder, name);
    // The link points to nothing, yet each expected list of files includes it, so a dangling link
    // counts as a file.
    ASSERT_EQ(::symlink("nowhere", (folder.getFullPathName() + "/dangling.png").toRawUTF8()), 0);

    // No expected list holds any of the three byte-named files, so the listing leaves them out,
    // while hidden names are kept.
    const struct
    {
        FolderEntries kind;
        const char* wildcard;
        juce::StringArray expected;
    } rows[] = {
        { FolderEntries::files, "*", { ".hidden.png", "a.png", "B.PNG", "c.txt", "dangling.png" } },
        { FolderEntries::files, "*.png", { ".hidden.png", "a.png", "B.PNG", "dangling.png" } },
        { FolderEntries::folders, "*", { "Sub.PNG" } },
        { FolderEntries::filesAndFolders, "*.png", { ".hidden.png", "a.png", "B.PNG", "dangling.png", "Sub.PNG" } },
    };
    for (const auto& row : rows)
    {
        auto expected = row.expected;
        expected.sort(false);
        EXPECT_EQ(sortedNames(listFolder(folder, row.kind, row.wildcard), folder), expected)
            << int(row.kind) << " " << row.wildcard;
    }
    // A missing folder, and a regular file given as the folder, both list as empty rather than
    // failing.
    EXPECT_TRUE(listFolder(folder.getChildFile("missing"), FolderEntries::filesAndFolders).isEmpty());
    EXPECT_TRUE(listFolder(folder.getChildFile("a.png"), FolderEntries::filesAndFolders).isEmpty());
}

TEST(FolderListing, RecursionFollowsLinksAndListsEachFolderOnce)
{
    ScopedTestHome home;
    const auto top = home.home().getChildFile("tree");
    const auto deep = top.getChildFile("one").getChildFile("two");
    // Only deep is created, so this call has to make tree/one as well.
    ASSERT_TRUE(deep.createDirectory());
    const auto elsewhere = home.home().getChildFile("elsewhere");
    ASSERT_TRUE(elsewhere.createDirectory());
    createRaw(top, "top.fxp");
    createRaw(deep, "deep.fxp");
    createRaw(elsewhere, "linked.fxp");
    // A link out of the tree is followed; a link back to the top closes a loop.
    ASSERT_TRUE(elsewhere.createSymbolicLink(top.getChildFile("out"), true));
    // tree/one/two/loop leads back to tree; entering it again would list top.fxp a second time
    // under one/two/loop.
    ASSERT_TRUE(top.createSymbolicLink(deep.getChildFile("loop"), true));

    // The link out is followed, so linked.fxp is found under out/, its path as seen from top.
    EXPECT_EQ(sortedNames(listFolder(top, FolderEntries::files, "*.fxp", true), top),
              juce::StringArray({ "one/two/deep.fxp", "out/linked.fxp", "top.fxp" }));
    // Without the recursive flag only top's own files are listed.
    EXPECT_EQ(sortedNames(listFolder(top, FolderEntries::files, "*.fxp"), top), juce::StringArray({ "top.fxp" }));
}
