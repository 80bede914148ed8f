/*
 * Turns an argument into an absolute path by its bytes, putting the working folder before a
 * relative one, and shows those bytes as valid UTF-8 for messages.
 */
#include "tools/CommandLinePath.h"

#include "core/util/Utf8Text.h"

#include <filesystem>
#include <system_error>

juce::String CommandLinePath::shown() const
{
    return stringFromUntrustedUtf8(bytes.data(), bytes.size());
}

CommandLinePath commandLinePath(std::string_view argument)
{
    if (argument.empty())
        return {};
    if (argument.front() == '/')
        return { std::string(argument) };
    // The working folder's own bytes, whatever its name.
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).native();
    // Failing that, "." stands in: "a.wav" becomes "./a.wav".
    if (error || folder.empty())
        folder = ".";
    if (folder.back() != '/')
        folder += '/';
    return { folder + std::string(argument) };
}
