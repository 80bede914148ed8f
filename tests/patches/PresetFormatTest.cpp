// The section-preset XML format: number and name text, attribute lookup, file bytes and the checks
// that preset files from elsewhere pass before they are parsed.

#include "patches/DefaultSectionPresets.h"
#include "patches/PresetFile.h"
#include "patches/PresetValueText.h"
#include "patches/SectionPresetKinds.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// The program is value-initialised, so a pasted layer starts all zero and only the attributes read
// from the XML change it. loadProgramWaves does nothing here.
struct LayerTarget : PresetTarget
{
    CProgram program {};
    CProgram& getCurrentProgramRecord() override { return program; }
    void loadProgramWaves() override {}
};

// Reads attributes into a fresh layer through a preset of kind.
CLayer pasted(int kind, const juce::String& xml)
{
    const auto element = juce::parseXML(xml);
    // A parse failure is reported but does not stop the test: an empty preset is pasted instead,
    // which leaves a zero layer.
    EXPECT_NE(element, nullptr) << xml;
    LayerTarget target;
    auto preset = createSectionPreset(kind);
    if (element != nullptr)
        preset->loadFromXml(*element);
    preset->pasteToLayer(target, 0);
    return target.program.layers[0];
}

std::string text(const juce::MemoryBlock& block)
{
    // Keeps the raw bytes, CR characters included, for byte-exact comparison.
    return std::string(static_cast<const char*>(block.getData()), block.getSize());
}
} // namespace

TEST(PresetFormat, FloatsAreWrittenLikeGeneralNotationWithSixDigits)
{
    // Six significant digits are used, with exponent form for small or large magnitudes. For
    // example, 1/3 is 0.333333 and 123456789 is 1.23457e+08.
    const std::pair<float, const char*> cases[] = {
        { 0.5f, "0.5" },       { 1.0f, "1" },          { 2e-05f, "2e-05" },   { 0.0001f, "0.0001" },
        { 1e+06f, "1e+06" },   { 1.0f / 3.0f, "0.333333" }, { -0.25f, "-0.25" }, { 0.0f, "0" },
        { 999999.0f, "999999" }, { 0.15f, "0.15" },    { 123456789.0f, "1.23457e+08" },
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(formatPresetFloat(value), expected) << value;
}

TEST(PresetFormat, FloatTextParsesAndNonFiniteReadsAsZero)
{
    // Leading spaces and one sign are accepted, and reading stops at the first character that is
    // not part of a number, so "1,5" gives 1. Anything that is not finite in float, such as 1e39
    // or beyond FLT_MAX, reads as 0, while 3.4e38 still fits.
    const std::pair<const char*, float> cases[] = {
        { "0.5", 0.5f }, { " 2", 2.0f },      { "+1.5", 1.5f },   { "-0.25", -0.25f }, { "2e-05", 2e-05f },
        { "1e+06", 1e6f }, { "0.25x", 0.25f }, { "1,5", 1.0f },    { ".5", 0.5f },      { "2", 2.0f },
        { "abc", 0.0f },  { "", 0.0f },        { "-", 0.0f },      { "+-1", 0.0f },     { "1e39", 0.0f },
        { "-1e39", 0.0f }, { "nan", 0.0f },    { "inf", 0.0f },    { "-inf", 0.0f },    { "1e999999", 0.0f },
        { "3.4e38", 3.4e38f },
    };
    for (const auto& [textIn, expected] : cases)
        EXPECT_EQ(parsePresetFloat(textIn), expected) << textIn;
}

TEST(PresetFormat, NumberTextIgnoresACommaLocale)
{
    // A locale whose decimal separator is a comma, compiled into this test's HOME.
    ScopedTestHome home;
    const auto folder = home.home().getChildFile("locales");
    ASSERT_TRUE(folder.createDirectory());
    juce::ChildProcess compile;
    // localedef builds a de_DE locale in the test home, and LOCPATH points the C library at it.
    if (!compile.start(juce::StringArray { "localedef", "-i", "de_DE", "-f", "UTF-8",
                                           folder.getChildFile("de_DE.UTF-8").getFullPathName() }))
        GTEST_SKIP() << "no localedef";
    compile.waitForProcessToFinish(60000);
    ::setenv("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);
    char printed[32] = {};
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr)
        std::snprintf(printed, sizeof printed, "%g", 0.5);
    // Unless printf really prints "0,5" under the locale, the comma case cannot be shown and the
    // test is skipped.
    if (std::string(printed) != "0,5")
    {
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "no comma locale could be made";
    }
    EXPECT_EQ(formatPresetFloat(0.5f), "0.5");
    EXPECT_EQ(formatPresetFloat(2e-05f), "2e-05");
    EXPECT_EQ(parsePresetFloat("0.25"), 0.25f);
    // Reading an attribute through a preset must also use the dot, whatever the locale.
    EXPECT_EQ(pasted(9, "<settings mod_values0=\"0.75\"/>").mod_values[0], 0.75f);
    // The C locale is restored so that later tests in the process do not run with a comma
    // separator.
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
}

TEST(PresetFormat, IntegerTextKeepsItsLowBitsWithoutOverflow)
{
    // The number is kept modulo 2^32 and read as signed: 4294967296 = 2^32 gives 0, 2^32 + 301
    // gives 301, and -(2^32 + 1) gives -1. Reading stops at a dot, so "1.9" gives 1.
    const std::pair<const char*, int32_t> cases[] = {
        { "300", 300 },   { "1.9", 1 },   { "-1", -1 },         { "abc", 0 },        { "", 0 },
        { " 7", 7 },      { "+7", 7 },    { "12ab", 12 },       { "2147483647", 2147483647 },
        { "-2147483648", -2147483647 - 1 }, { "4294967296", 0 }, { "4294967597", 301 },
        { "-4294967297", -1 },
    };
    for (const auto& [textIn, expected] : cases)
        EXPECT_EQ(parsePresetInt(textIn), expected) << textIn;

    // A byte keeps the low eight bits.
    const std::pair<const char*, uint8_t> bytes[] = { { "300", 44 }, { "1.9", 1 }, { "-1", 255 }, { "abc", 0 }, { "11", 11 } };
    for (const auto& [textIn, expected] : bytes)
        EXPECT_EQ(pasted(6, juce::String("<settings filter_type=\"") + textIn + "\"/>").Filter_Type, expected) << textIn;
    // A signed step field keeps its sign.
    EXPECT_EQ(pasted(1, "<settings lfo2_arpeggio_step=\"-5\"/>").lfo2_arpeggio_step, -5);
}

TEST(PresetFormat, NamesAreCutOnACharacterBoundaryWithinTheirField)
{
    const juce::String e = juce::String::fromUTF8("\xc3\xa9");  // two bytes
    // The field holds at most 31 bytes and a zero. 29 a's plus the two-byte é fill 31 bytes
    // exactly, while 30 a's plus é would need 32, so the é is dropped.
    const std::pair<juce::String, std::string> cases[] = {
        { juce::String::repeatedString("a", 31), std::string(31, 'a') },
        { juce::String::repeatedString("a", 40), std::string(31, 'a') },
        { juce::String::repeatedString("a", 29) + e, std::string(29, 'a') + "\xc3\xa9" },
        { juce::String::repeatedString("a", 30) + e, std::string(30, 'a') },
        { juce::String(), std::string() },
    };
    for (const auto& [name, expected] : cases)
    {
        juce::XmlElement element("settings");
        element.setAttribute("wave_name", name);
        LayerTarget target;
        // Filling with 'x' shows that every byte after the name is cleared, not just the one after
        // it.
        std::memset(target.program.layers[0].wave_name, 'x', kNameLength);
        auto preset = createSectionPreset(10);
        preset->loadFromXml(element);
        preset->pasteToLayer(target, 0);
        const auto& field = target.program.layers[0].wave_name;
        EXPECT_EQ(std::string(field), expected);
        for (size_t i = expected.size(); i < kNameLength; ++i)
            EXPECT_EQ(field[i], 0) << "the rest of the field is cleared";
    }

    // A field without its terminating zero is read to its end, never into the next field.
    LayerTarget target;
    std::memset(target.program.layers[0].wave_bank_name, 'b', kNameLength);
    std::memset(target.program.layers[0].wave_name, 'w', kNameLength);
    const auto element = createSectionPreset(10)->createSettingsXml(target, 0);
    // 32 'b's with no zero is the whole field, read without running on into wave_name.
    EXPECT_EQ(element->getStringAttribute("wave_bank_name"), juce::String::repeatedString("b", 32));
}

TEST(PresetFormat, KeysAreCaseSensitiveAndTheRootNameIsIgnored)
{
    // The uppercase key is ignored, so the value stays 0, while the lowercase depth key is read.
    EXPECT_EQ(pasted(0, "<settings LFO1_RATE_0_=\"0.5\" lfo1_rate_1_=\"0.25\"/>").Lfo1_Rate.value, 0.0f);
    EXPECT_EQ(pasted(0, "<settings LFO1_RATE_0_=\"0.5\" lfo1_rate_1_=\"0.25\"/>").Lfo1_Rate.depth, 0.25f);
    // The root element may have any name, and its children are ignored.
    EXPECT_EQ(pasted(0, "<whatever lfo1_rate_0_=\"0.5\"><child/></whatever>").Lfo1_Rate.value, 0.5f);
    const auto gate = pasted(8, "<settings gate_level_0_=\"0.5\" gate5=\"1\"/>");
    for (int i = 0; i < kNumGateSteps; ++i)
        EXPECT_EQ(gate.gate[i], i == 5 ? 1 : 0) << i;
    // The mod values are stored as read, so 2 stays above 1.
    EXPECT_EQ(pasted(9, "<settings mod_values3=\"2\" mod_values4=\"0.25\"/>").mod_values[3], 2.0f) << "not clamped";
    EXPECT_EQ(pasted(9, "<settings mod_values3=\"2\" mod_values4=\"0.25\"/>").mod_values[4], 0.25f);
    EXPECT_EQ(pasted(7, "<settings l_0_=\"0.3\" r_0_=\"0.4\"/>").L_Dly_Time.value, 0.3f);
    EXPECT_EQ(pasted(7, "<settings l_0_=\"0.3\" r_0_=\"0.4\"/>").R_Dly_Time.value, 0.4f);
}

TEST(PresetFormat, FileBytesHaveTheHeaderCrLfAndWrappedAttributes)
{
    LayerTarget target;
    target.program.layers[0].ModEnv_Attack = { 0.5f, 0.0f };
    target.program.layers[0].ModEnv_Decay = { 2e-05f, 1.0f };
    target.program.layers[0].Modenv_Destination = 4;
    target.program.layers[0].ModEnd_Amount = { 0.5f, 0.5f };
    const auto element = createSectionPreset(2)->createSettingsXml(target, 0);
    // Output starts with the XML declaration and a blank line, and every line ends in CRLF.
    // Attributes wrap onto lines indented by ten spaces, the length of "<settings ", so that they
    // line up under the first one.
    EXPECT_EQ(text(presetFileBytes(*element)),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "\r\n"
              "<settings modenv_attack_0_=\"0.5\" modenv_attack_1_=\"0\" modenv_decay_0_=\"2e-05\"\r\n"
              "          modenv_decay_1_=\"1\" modenv_destination=\"4\" modenv_amount_0_=\"0.5\"\r\n"
              "          modenv_amount_1_=\"0.5\"/>\r\n");
}

TEST(PresetFormat, EveryDefaultFileIsWellFormedForXmllint)
{
    ScopedTestHome home;
    const auto folder = home.home().getChildFile("xml");
    ASSERT_TRUE(folder.createDirectory());
    for (int kind = 0; kind < kNumPresetKinds; ++kind)
    {
        const auto file = folder.getChildFile(juce::String(kind) + ".xml");
        // Each default preset kind is written to its own file and checked by the external xmllint,
        // which must exit with 0.
        ASSERT_TRUE(writePresetFile(file, *makeDefaultSectionPreset(kind)));
        juce::ChildProcess lint;
        ASSERT_TRUE(lint.start(juce::StringArray { "xmllint", "--noout", file.getFullPathName() }));
        const auto output = lint.readAllProcessOutput();
        EXPECT_EQ(lint.getExitCode(), 0u) << kind << output;
        // Reading the file back must give as many attributes as the preset wrote.
        EXPECT_EQ(readPresetFile(file)->getNumAttributes(), makeDefaultSectionPreset(kind)->getNumAttributes());
    }
}

TEST(PresetFormat, ReaderRefusesWhatItMustNotParse)
{
    auto parses = [](const std::string& s) { return parsePresetText(s.data(), s.size()) != nullptr; };
    EXPECT_TRUE(parses("<settings a=\"1\"/>"));
    EXPECT_TRUE(parses("\xef\xbb\xbf<settings a=\"1\"/>")) << "a byte-order mark";
    // A leading declaration, a comment holding tags, a '>' inside an attribute and CDATA are all
    // accepted.
    EXPECT_TRUE(parses("<?xml version=\"1.0\"?>\r\n<!-- <a><b><c> --><s a=\">\"><![CDATA[<x>]]></s>"));
    // Any DOCTYPE or ENTITY declaration is refused, as are NUL bytes and invalid UTF-8, including
    // overlong forms and encoded surrogates.
    EXPECT_FALSE(parses("<!DOCTYPE s [<!ENTITY a \"aaaa\">]><s x=\"&a;\"/>"));
    EXPECT_FALSE(parses("<s><!ENTITY a \"b\"></s>"));
    EXPECT_FALSE(parses(std::string("<s a=\"\0\"/>", 9)));
    EXPECT_FALSE(parses("<s a=\"\xff\"/>"));
    EXPECT_FALSE(parses("<s a=\"\xc0\xaf\"/>")) << "overlong";
    EXPECT_FALSE(parses("<s a=\"\xed\xa0\x80\"/>")) << "surrogate";
    EXPECT_FALSE(parses("not xml"));
    EXPECT_FALSE(parses("<settings a=\"1\"")) << "truncated";
    EXPECT_FALSE(parses("<settings><a></settings>")) << "unbalanced";
    EXPECT_FALSE(parses("<s/><!-- open")) << "an open comment";
    EXPECT_FALSE(parses("<e><?" "?>></>")) << "the framework's parser would never return";
    // Beyond the declaration, a processing instruction inside the document is refused, even one
    // hidden in a malformed tag.
    EXPECT_FALSE(parses("<e><?pi?>text</e>"));
    EXPECT_FALSE(parses("<e><b x\"<? a\"?>t</b></e>")) << "a processing instruction the scan sees in a tag";
    EXPECT_FALSE(parses(""));

    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    EXPECT_FALSE(parses(deep));
    std::string nested32, nested33;
    for (int i = 0; i < 32; ++i)
        nested32 += "<a>";
    for (int i = 0; i < 32; ++i)
        nested32 += "</a>";
    nested33 = "<b>" + nested32 + "</b>";
    EXPECT_TRUE(parses(nested32));
    // 32 nested elements are accepted, while wrapping them once more to 33 is refused.
    EXPECT_FALSE(parses(nested33));

    // The text alone already fills kPresetFileMaxBytes, so with the tag around it the input is
    // over the limit.
    std::string big = "<settings a=\"" + std::string(kPresetFileMaxBytes, 'x') + "\"/>";
    EXPECT_FALSE(parses(big));

    ScopedTestHome home;
    const auto file = home.home().getChildFile("big.xml");
    file.replaceWithText(juce::String(big));
    // readPresetFile returns null for an oversized file, for a folder and for a file that does not
    // exist.
    EXPECT_EQ(readPresetFile(file), nullptr);
    EXPECT_EQ(readPresetFile(home.home()), nullptr) << "a folder";
    EXPECT_EQ(readPresetFile(home.home().getChildFile("missing.xml")), nullptr);
}
