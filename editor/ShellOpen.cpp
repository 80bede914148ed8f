#include "editor/ShellOpen.h"

#include <juce_events/juce_events.h>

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

bool startDetached(const juce::String& program, const juce::StringArray& arguments,
                   std::function<void(bool succeeded)> onExit)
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
    std::thread([pid, onExit = std::move(onExit)] {
        int status = 0;
        int waited = 0;
        while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR)
        {
        }
        if (onExit)
            onExit(waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0);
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

void reportLater(const OpenFailed& onFailure)
{
    if (onFailure)
        juce::MessageManager::callAsync(onFailure);
}

// Starts the opener on path; a refusal, a failed start and a failed end all reach onFailure.
bool startOpener(const juce::String& path, bool allowed, const OpenFailed& onFailure)
{
    if (!allowed)
    {
        reportLater(onFailure);
        return false;
    }
    // A leading "-" could read as an option of the opener; absolute paths and https addresses never
    // start with one.
    const bool started = shell::startDetached(shell::opener(), { path }, [onFailure](bool succeeded) {
        if (!succeeded)
            reportLater(onFailure);
    });
    if (!started)
        reportLater(onFailure);
    return started;
}
} // namespace

bool shellOpen(const juce::String& path, OpenFailed onFailure)
{
    return startOpener(path, isExistingPath(path) || shell::isAllowedAddress(path), onFailure);
}

bool openInNotepad(const juce::String& path, OpenFailed onFailure)
{
    return startOpener(path, isExistingPath(path) && juce::File(path).existsAsFile(), onFailure);
}
