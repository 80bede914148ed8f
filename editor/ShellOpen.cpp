#include "editor/ShellOpen.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <vector>

extern char** environ;

namespace shell
{
juce::String opener()
{
    return "xdg-open";
}

bool startDetached(const juce::String& program, const juce::StringArray& arguments)
{
    std::vector<std::string> storage;
    storage.push_back(program.toStdString());
    for (const auto& argument : arguments)
        storage.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (auto& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // xdg-open hands the file to the desktop and ends; wait for it so no zombie stays behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
    }).detach();
    return true;
}

juce::StringArray allowedAddresses()
{
    juce::StringArray addresses;
    for (const char* address : { HALVEXA_DOWNLOAD_URL, HALVEXA_HELP_URL })
        if (juce::String(address).startsWith("https://"))
            addresses.add(address);
    return addresses;
}

bool isAllowedAddress(const juce::String& address)
{
    return address.startsWith("https://") && allowedAddresses().contains(address);
}
} // namespace shell

namespace
{
bool isExistingPath(const juce::String& path)
{
    return juce::File::isAbsolutePath(path) && juce::File(path).exists();
}
} // namespace

bool shellOpen(const juce::String& path)
{
    if (!isExistingPath(path) && !shell::isAllowedAddress(path))
        return false;
    // A leading "-" could read as an option of the opener; absolute paths and https addresses never
    // start with one.
    return shell::startDetached(shell::opener(), { path });
}

bool openInNotepad(const juce::String& path)
{
    if (!isExistingPath(path) || !juce::File(path).existsAsFile())
        return false;
    return shell::startDetached(shell::opener(), { path });
}
