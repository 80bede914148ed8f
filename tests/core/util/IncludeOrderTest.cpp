// The source folders are floors: a file includes from its own folder or from one below it, never
// from one above, so that each folder can be read, built and tested with only what lies under it.

#include "support/SourceText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The floors, lowest first.
const std::vector<std::string> kFloors = {
    "core",          // the engine (tables, DSP, voices, renderer, effects, bank record): knows nothing above it
    "waves",         // wave files, wave sets and banks, PAD generation: on the engine's records and files
    "patches",       // program, bank, SysEx and section-preset files: on the bank record and the waves
    "processor",     // the plug-in's processor: owns the engine, the wave loaders and the files
    "controls",      // the widgets: know the processor's data folder and their owners' interfaces only
    "editor",        // the window, its layout, bindings, menus and commands
    "deliverables",  // the standalone program and the plug-in wrapped around the library
    "tools",         // the command-line and build-time programs
};

// The floor of a path relative to the repository ("waves/Wave.h"), -1 for none of them.
int floorOf(const std::string& path)
{
    const auto slash = path.find('/');
    if (slash == std::string::npos)
        return -1;
    const auto at = std::find(kFloors.begin(), kFloors.end(), path.substr(0, slash));
    return at == kFloors.end() ? -1 : int(at - kFloors.begin());
}

// The names of the quoted includes of a text whose comments are blanked, each with its line.
std::vector<std::pair<int, std::string>> quotedIncludes(const std::string& text)
{
    std::vector<std::pair<int, std::string>> found;
    int line = 1;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string row = text.substr(start, end - start);
        const size_t hash = row.find_first_not_of(" \t");
        if (hash != std::string::npos && row[hash] == '#')
        {
            const size_t word = row.find_first_not_of(" \t", hash + 1);
            if (word != std::string::npos && row.compare(word, 7, "include") == 0)
            {
                const size_t open = row.find('"', word + 7);
                const size_t close = open == std::string::npos ? open : row.find('"', open + 1);
                if (close != std::string::npos)
                    found.emplace_back(line, row.substr(open + 1, close - open - 1));
            }
        }
        start = end + 1;
        ++line;
    }
    return found;
}

// "file:line: name" for each include of file (repository-relative as display) that points from its
// floor to a higher one.
std::vector<std::string> upwardIncludes(const std::string& text, const std::string& display)
{
    std::vector<std::string> found;
    const int own = floorOf(display);
    for (const auto& [line, name] : quotedIncludes(text))
        if (floorOf(name) > own)
            found.push_back(display + ":" + std::to_string(line) + ": " + name);
    return found;
}
} // namespace

TEST(IncludeOrder, EveryIncludePointsToItsOwnFloorOrALowerOne)
{
    const auto root = source_text::sourceRoot();
    std::vector<std::string> found;
    size_t scanned = 0;
    for (const auto& floor : kFloors)
    {
        ASSERT_TRUE(fs::is_directory(root / floor)) << floor;
        for (const auto& entry : fs::recursive_directory_iterator(root / floor))
        {
            if (!entry.is_regular_file() || !source_text::isSourceFile(entry.path()))
                continue;
            ++scanned;
            const auto display = fs::relative(entry.path(), root).generic_string();
            for (auto& include : upwardIncludes(source_text::readWithoutComments(entry.path()), display))
                found.push_back(std::move(include));
        }
    }
    EXPECT_GT(scanned, 300u);
    EXPECT_EQ(found, std::vector<std::string>()) << "an include points up: move the file, or pass what it needs down";
}

TEST(IncludeOrder, TheScanReadsIncludesAndTheirFloors)
{
    const std::string text = "#include \"core/util/ChildFile.h\"\n"
                             "// #include \"editor/EditorLayout.h\" in a comment\n"
                             "  #  include \"processor/CHalvexa.h\"\n"
                             "#include <juce_core/juce_core.h>\n"
                             "#include \"PadZones.h\"\n"
                             "const char* s = \"#include \\\"editor/Version.h\\\"\";\n"
                             "#include \"controls/HalvexaImageKnob.h\"\n";
    EXPECT_EQ(upwardIncludes(source_text::withoutComments(text), "waves/pad/PadCache.cpp"),
              (std::vector<std::string> { "waves/pad/PadCache.cpp:3: processor/CHalvexa.h",
                                          "waves/pad/PadCache.cpp:7: controls/HalvexaImageKnob.h" }));
    EXPECT_EQ(upwardIncludes(source_text::withoutComments(text), "editor/EditorMenus.cpp"), std::vector<std::string>());
    EXPECT_EQ(floorOf("core/voice/CVoice.h"), 0);
    EXPECT_EQ(floorOf("tools/RenderTool.cpp"), int(kFloors.size()) - 1);
    EXPECT_EQ(floorOf("juce_core/juce_core.h"), -1);
}
