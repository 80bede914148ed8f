// The checks in front of the XML parser: hostile documents are refused before parsing, ordinary
// ones parse as before, and files are read only when regular and small enough.

#include "core/util/SafeXml.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
// Depth levels of element "a", each closed in turn: nested(2) is "<a><a></a></a>". The table
// accepts 32 levels and refuses 33.
std::string nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}
} // namespace

TEST(SafeXml, AcceptsOrdinaryDocumentsAndRefusesHostileOnes)
{
    // what names a case in failure messages; accepted is the answer expected from both the check
    // and the parser.
    struct Case { const char* what; std::string text; bool accepted; };
    // The "NUL" case is built with an explicit length of 8 so the zero byte after "<Data/>" stays
    // in the text; a plain literal would end before it.
    const Case cases[] = {
        { "map", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Data lfo1_rate=\"3\" x=\"a>b\"/>", true },
        { "comment and CDATA", "<File name=\"Custom.xml\"><!-- <<< --><![CDATA[<x>]]></File>", true },
        { "32 levels", nested(32), true },
        { "33 levels", nested(33), false },
        { "50,000 levels", nested(50000), false },
        { "doctype", "<!DOCTYPE d [<!ENTITY e \"x\">]><Data a=\"&e;\"/>", false },
        { "invalid UTF-8 in a value", "<Data name=\"Pad\xF0\"/>", false },
        { "invalid UTF-8 at the end", "<Data/>\xC3", false },
        { "NUL", std::string("<Data/>\0", 8), false },
        { "unterminated tag", "<Data name=\"x", false },
        { "unterminated comment", "<Data/><!--", false },
        // The parser looped for ever on this one (found by fuzzing "config.xml").
        { "processing instruction in content", "<File>a<?xml v?>text</File>", false },
        { "processing instruction after the root", "<File/><?pi?>", false },
        { "no tag name", "<File>a< name=\"x\"/>b</File>", false },
        { "attribute without a value", "<Data a/>", false },
        { "unquoted value", "<Data a=1/>", false },
        { "'<' in a value", "<Data a=\"<\"/>", false },
        { "end tag with junk", "<Data></Data x>", false },
        { "single quotes and spaces", "<Data a = 'x' b=\"y\" ></Data >", true },
        { "byte-order mark", "\xEF\xBB\xBF<Data a=\"1\"/>", true },
        { "truncated document", "<settings a=\"1\"><lfo>", false },
        { "end tag first", "</settings><settings/>", false },
        { "no element", "<?xml version=\"1.0\"?><!-- -->", false },
        // The parser reads an unknown entity up to the next ';', swallowing the comment start the
        // check had seen, and then looped for ever on the instruction inside the element.
        { "entity swallowing a comment start", "<r>&<!--;<?x?>t--></r>", false },
        { "predefined entities and character references",
          "<Data a=\"&amp;&lt;&gt;&quot;&apos;&#65;&#x42;\">&amp;&#x263A;&#128512;&#x0010FFFF;</Data>", true },
        { "unknown entity in a value", "<Data a=\"&e;\"/>", false },
        { "unknown entity in text", "<Data>&nbsp;</Data>", false },
        { "bare ampersand", "<Data>a & b</Data>", false },
        { "entity without its ';'", "<Data>&amp</Data>", false },
        { "entity in capitals", "<Data>&AMP;</Data>", false },
        { "ampersand after the root", "<Data/>&", false },
        { "reference without digits", "<Data a=\"&#x;\"/>", false },
        { "reference to NUL", "<Data a=\"&#0;\"/>", false },
        // How the framework's writer escapes a control character in a name.
        { "reference to a control character", "<Data a=\"Str&#6;ngs\"/>", true },
        { "reference to a surrogate", "<Data a=\"&#xD800;\"/>", false },
        { "reference beyond Unicode", "<Data a=\"&#x110000;\"/>", false },
        { "nine hexadecimal digits", "<Data a=\"&#x000000041;\"/>", false },
        { "thirteen decimal digits", "<Data a=\"&#0000000000065;\"/>", false },
        { "decimal reference with a letter", "<Data a=\"&#6a;\"/>", false },
        { "ampersands in comments and CDATA", "<Data><!-- & --><![CDATA[&x]]></Data>", true },
    };
    // Each case is held to one answer from both entry points, so the check and the parser never
    // disagree on the table's texts.
    for (const auto& c : cases)
    {
        // SCOPED_TRACE labels both expectations below with the case's name, since they share one
        // loop.
        SCOPED_TRACE(c.what);
        // The length is passed with the pointer, so embedded NUL bytes count and the check sees
        // the whole text.
        EXPECT_EQ(isSafeXmlText(c.text.data(), c.text.size()), c.accepted);
        // A refused text gives null, never a partial tree; an accepted one gives a tree.
        EXPECT_EQ(parseSafeXml(c.text.data(), c.text.size()) != nullptr, c.accepted);
    }
}

TEST(SafeXml, SizeCapIsInclusive)
{
    const std::string text = "<Data a=\"1\"/>";
    // The text is 13 bytes: a cap of 13 parses it, a cap of 12 refuses it, so a text exactly at
    // the cap passes.
    EXPECT_NE(parseSafeXml(text.data(), text.size(), { text.size(), 4 }), nullptr);
    EXPECT_EQ(parseSafeXml(text.data(), text.size(), { text.size() - 1, 4 }), nullptr);
}

TEST(SafeXml, FilesOnlyWhenRegularAndSmall)
{
    const ScopedTestHome home;
    const auto folder = home.home().getChildFile("safe-xml");
    ASSERT_TRUE(folder.createDirectory());

    const auto good = folder.getChildFile("good.xml");
    ASSERT_TRUE(good.replaceWithText("<Data a=\"7\"/>"));
    // An ordinary small regular file is read and parsed; its attribute comes back as 7.
    const auto parsed = parseSafeXmlFile(good);
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->getIntAttribute("a"), 7);
    // The same 13-byte file under an 8-byte cap gives null: the size cap applies to files as it
    // does to text.
    EXPECT_EQ(parseSafeXmlFile(good, { 8, 4 }), nullptr);

    // A FIFO would block a plain open for ever; a device never ends.
    const auto fifo = folder.getChildFile("fifo.xml");
    // Nothing opens the FIFO for writing, so the call below has to return null without waiting for
    // a writer.
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ(parseSafeXmlFile(fifo), nullptr);
    const auto zero = folder.getChildFile("zero.xml");
    // A link to /dev/zero: following it leads to a character device, and the result must still be
    // null.
    ASSERT_TRUE(juce::File("/dev/zero").createSymbolicLink(zero, true));
    EXPECT_EQ(parseSafeXmlFile(zero), nullptr);
    // A folder is not a regular file either.
    EXPECT_EQ(parseSafeXmlFile(folder), nullptr);
    // A missing file also gives null.
    EXPECT_EQ(parseSafeXmlFile(folder.getChildFile("missing.xml")), nullptr);
}
