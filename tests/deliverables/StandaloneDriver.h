#pragma once
// The standalone program (or any other) started by a test, and its windows on the display that
// DISPLAY names, seen and driven through xdotool.

#include "support/EventWait.h"

#include <juce_core/juce_core.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

// A program started by this test, with the test's environment; ended (and reaped) at the latest
// when the object goes.
class Spawned
{
public:
    // outputFd: where the program's standard output goes (−1: /dev/null, as its errors do).
    explicit Spawned(const std::vector<std::string>& arguments, int outputFd = -1)
    {
        std::vector<char*> argv;
        for (const auto& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (outputFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
        else
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }

    Spawned(const Spawned&) = delete;
    Spawned& operator=(const Spawned&) = delete;

    ~Spawned()
    {
        if (isRunning())
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    bool started() const { return pid > 0; }
    juce::String id() const { return juce::String(pid); }

    bool isRunning()
    {
        if (pid <= 0 || exited)
            return false;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            exited = true;
        return !exited;
    }

    // Interrupts the program as Ctrl+C would and waits for it to end.
    bool interruptAndWait()
    {
        if (!isRunning())
            return false;
        ::kill(pid, SIGINT);
        return waitUntil([this] { return !isRunning(); });
    }

    // Once it has ended: whether it returned 0 from its main function (not a signal, not a failure).
    bool exitedCleanly() const { return exited && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

private:
    pid_t pid = -1;
    bool exited = false;
    int status = 0;
};

inline Spawned startStandalone()
{
    return Spawned({ HALVEXA_STANDALONE_EXE });
}

// Runs xdotool with these arguments and returns what it printed.
inline juce::String xdotool(const juce::StringArray& arguments)
{
    juce::StringArray command { "xdotool" };
    command.addArray(arguments);
    juce::ChildProcess process;
    if (!process.start(command, juce::ChildProcess::wantStdOut))
        return {};
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish(kHangDeadlineMs);
    return output;
}

inline bool haveXdotool()
{
    juce::ChildProcess process;
    return process.start(juce::StringArray { "xdotool", "version" }, juce::ChildProcess::wantStdOut)
           && process.readAllProcessOutput().contains("xdotool");
}

inline juce::StringArray visibleWindowsOf(const Spawned& program)
{
    return juce::StringArray::fromLines(xdotool({ "search", "--onlyvisible", "--pid", program.id(), "" }).trim());
}

inline juce::String mainWindowOf(const Spawned& program)
{
    const auto found = juce::StringArray::fromLines(
        xdotool({ "search", "--onlyvisible", "--pid", program.id(), "--name", "^Halvexa Pro$" }).trim());
    return found.size() == 1 ? found[0] : juce::String();
}

struct Geometry
{
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

inline Geometry geometryOf(const juce::String& window)
{
    Geometry g;
    for (const auto& line : juce::StringArray::fromLines(xdotool({ "getwindowgeometry", "--shell", window })))
    {
        const auto value = line.fromFirstOccurrenceOf("=", false, false).getIntValue();
        if (line.startsWith("X="))
            g.x = value;
        else if (line.startsWith("Y="))
            g.y = value;
        else if (line.startsWith("WIDTH="))
            g.width = value;
        else if (line.startsWith("HEIGHT="))
            g.height = value;
    }
    return g;
}
