/*
 * Checks nameOfPath on a table of paths: the name after the last slash or backslash, even mixed,
 * with only its last extension dropped.
 */
#include "core/util/PathName.h"

#include <gtest/gtest.h>

TEST(PathName, NameAfterTheLastSeparatorBeforeTheLastDot)
{
    // A path ending in a separator, or a name that is all extension like ".hidden", gives an empty
    // name.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"/home/u/Documents/Quorvane/Halvexa Pro/Skins/Silver Haze", "Silver Haze"},
        {"/home/u/Skins/Night.old", "Night"},
        {"C:\\Users\\u\\Skins\\Classic Black", "Classic Black"},
        {"C:\\Skins\\Deep.Red.v2", "Deep.Red"},
        {"Orange Glow", "Orange Glow"},
        {"/a.b/plain", "plain"},  // a dot before the last separator does not count
        {"/a/b/", ""},
        {"/a/.hidden", ""},
        {"mixed/slashes\\Bank 1.fxb", "Bank 1"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(nameOfPath(path), juce::String(name)) << path;
}
