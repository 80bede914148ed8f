#pragma once
// Reading the project's own sources as text, for the tests that check rules across all of them.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace source_text
{
// The repository's root: the fixtures folder lies in tests/.
inline std::filesystem::path sourceRoot()
{
    return std::filesystem::path(HALVEXA_FIXTURES_DIR).parent_path().parent_path();
}

// The text with comments blanked out (line breaks kept), string and character literals left as
// they are.
inline std::string withoutComments(const std::string& text)
{
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const char c = out[i];
        if (c == '"' || c == '\'')
        {
            for (++i; i < out.size() && out[i] != c; ++i)
                if (out[i] == '\\')
                    ++i;
            continue;
        }
        if (c == '/' && i + 1 < out.size() && out[i + 1] == '/')
        {
            for (; i < out.size() && out[i] != '\n'; ++i)
                out[i] = ' ';
            continue;
        }
        if (c == '/' && i + 1 < out.size() && out[i + 1] == '*')
        {
            const size_t end = out.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? out.size() : end + 2;
            for (; i < stop; ++i)
                if (out[i] != '\n')
                    out[i] = ' ';
            --i;
        }
    }
    return out;
}

// A file's text with its comments blanked out.
inline std::string readWithoutComments(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return withoutComments(buffer.str());
}

// True for the extensions of C++ sources and headers.
inline bool isSourceFile(const std::filesystem::path& file)
{
    const auto extension = file.extension().string();
    return extension == ".cpp" || extension == ".h" || extension == ".mm";
}
} // namespace source_text
