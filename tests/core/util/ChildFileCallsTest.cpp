// The framework's getChildFile and getSiblingFile read a name that begins with "~" as a home
// folder, so across the sources (the tests aside) they take literal paths only: a string literal
// or a named constant. Every computed name goes through plainChildFile or commandLineFile.

#include "support/SourceText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The argument text of the call whose "(" is at open, up to its matching ")".
std::string argumentAt(const std::string& text, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '"' || c == '\'')
        {
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == '\\')
                    ++i;
        }
        else if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0)
            return text.substr(open + 1, i - open - 1);
    }
    return text.substr(open + 1);
}

// One string literal, or one named constant (kName), and nothing else.
bool isLiteralPath(const std::string& argument)
{
    const size_t first = argument.find_first_not_of(" \t\r\n");
    const size_t last = argument.find_last_not_of(" \t\r\n");
    if (first == std::string::npos)
        return false;
    if (argument[first] == 'k' && first < last && std::isupper(static_cast<unsigned char>(argument[first + 1])))
    {
        for (size_t i = first; i <= last; ++i)
            if (!std::isalnum(static_cast<unsigned char>(argument[i])) && argument[i] != '_')
                return false;
        return true;
    }
    if (argument[first] != '"' || last == first || argument[last] != '"')
        return false;
    for (size_t i = first + 1; i < last; ++i)
    {
        if (argument[i] == '\\')
            ++i;
        else if (argument[i] == '"')
            return false;
    }
    return true;
}

// "file:line: call(argument)" for each call that takes anything but a string literal.
std::vector<std::string> computedNameCalls(const fs::path& file, const std::string& display)
{
    const auto text = source_text::readWithoutComments(file);
    std::vector<std::string> found;
    for (const std::string call : { "getChildFile", "getSiblingFile" })
    {
        for (size_t at = text.find(call + "("); at != std::string::npos; at = text.find(call + "(", at + 1))
        {
            const bool partOfName = at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
            const auto argument = argumentAt(text, at + call.size());
            if (partOfName || isLiteralPath(argument))
                continue;
            const auto line = 1 + std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n');
            found.push_back(display + ":" + std::to_string(line) + ": " + call + "(" + argument + ")");
        }
    }
    return found;
}
} // namespace

TEST(ChildFileCalls, OnlyLiteralPathsReachTheFrameworksChildFile)
{
    const auto root = source_text::sourceRoot();
    ASSERT_TRUE(fs::is_directory(root / "core" / "util")) << root;
    std::vector<std::string> found;
    size_t scanned = 0;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
    {
        const auto name = it->path().filename().string();
        if (it->is_directory())
        {
            // The tests build hostile names on purpose; build trees and hidden folders are not sources.
            const bool skipped = name == "tests" || name.rfind("build", 0) == 0 || name.rfind(".", 0) == 0;
            if (skipped && it.depth() == 0)
                it.disable_recursion_pending();
            continue;
        }
        if (!source_text::isSourceFile(it->path()))
            continue;
        ++scanned;
        for (auto& call : computedNameCalls(it->path(), fs::relative(it->path(), root).string()))
            found.push_back(std::move(call));
    }
    EXPECT_GT(scanned, 100u);
    EXPECT_EQ(found, std::vector<std::string>()) << "use plainChildFile (or commandLineFile) for computed names";
}

TEST(ChildFileCalls, TheScanTellsLiteralsFromComputedNames)
{
    const auto file = fs::temp_directory_path() / "halvexa-child-file-calls.cpp";
    {
        std::ofstream out(file);
        out << "a.getChildFile(\"Banks\").getChildFile(\"x \\\" ( y\");\n"  // literals, one with a quote and a bracket
               "// a.getChildFile(name) in a comment\n"
               "a.getChildFile(name);\n"
               "a.getSiblingFile(\n    f.getFileName());\n"
               "a.getChildFile(\"Cache\" + name);\n"
               "plainChildFile(a, name);\n"
               "a.getChildFile(kMapName).getChildFile(eco ? kEco : kNormal);\n";
    }
    const auto found = computedNameCalls(file, "f");
    fs::remove(file);
    EXPECT_EQ(found, (std::vector<std::string> { "f:3: getChildFile(name)", "f:6: getChildFile(\"Cache\" + name)",
                                                 "f:8: getChildFile(eco ? kEco : kNormal)",
                                                 "f:4: getSiblingFile(\n    f.getFileName())" }));
}
