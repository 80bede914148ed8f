// Making outside bytes valid UTF-8: what stays, what becomes U+FFFD, and cutting to a budget.

#include "core/util/Utf8Text.h"

#include <gtest/gtest.h>

TEST(Utf8Text, ReplacesEachMaximalInvalidSubpart)
{
    const std::string r = "\xEF\xBF\xBD";
    struct Case { std::string in; std::string out; };
    const Case cases[] = {
        { "Brass Pad", "Brass Pad" },
        { "B\xC3\xA4ss \xE2\x82\xAC \xF0\x9F\x8E\xB9", "B\xC3\xA4ss \xE2\x82\xAC \xF0\x9F\x8E\xB9" },
        { "Pad\xF0", "Pad" + r },                          // a lone lead at the end
        { "Pad\xF0\x9F", "Pad" + r },                      // a truncated four-byte sequence
        { "Pad\xF0\x9F\x8E", "Pad" + r },
        { "\x80\xBF", r + r },                             // stray continuation bytes
        { "\xC0\xAF", r + r },                             // overlong slash
        { "\xE0\x80\xAF", r + r + r },                     // overlong three-byte form
        { "\xED\xA0\x80", r + r + r },                     // a surrogate
        { "\xF4\x90\x80\x80", r + r + r + r },             // above U+10FFFF
        { "\xFF\xFEx", r + r + "x" },
        { "\xE2\x82x", r + "x" },                          // cut short by an ASCII byte
        { std::string("a\0b", 3), std::string("a\0b", 3) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(toValidUtf8(c.in.data(), c.in.size()), c.out);
        EXPECT_EQ(isValidUtf8(c.in.data(), c.in.size()), c.in == c.out);
        EXPECT_TRUE(isValidUtf8(c.out.data(), c.out.size()));
    }
}

TEST(Utf8Text, PrefixNeverSplitsACharacter)
{
    const std::string name = "abc\xE2\x82\xAC\xF0";   // the euro sign, then a lone lead
    EXPECT_EQ(toValidUtf8Prefix(name.data(), name.size(), 5), "abc");
    EXPECT_EQ(toValidUtf8Prefix(name.data(), name.size(), 6), "abc\xE2\x82\xAC");
    EXPECT_EQ(toValidUtf8Prefix(name.data(), name.size(), 9), "abc\xE2\x82\xAC\xEF\xBF\xBD");
    EXPECT_EQ(stringFromUntrustedUtf8(name.data(), name.size()), juce::String(juce::CharPointer_UTF8("abc\xE2\x82\xAC\xEF\xBF\xBD")));
}
