// The standalone program driven from outside, as a user would: a right-click on the window opens
// the main menu, a scale item of "Appearance" resizes the window, and the scale is still chosen
// after a restart. The program runs on a virtual display of the test's own, so windows of tests
// running beside it cannot take the clicks; xdotool moves the pointer and presses the keys.

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
// Calls done every 50 ms until it answers true or timeoutMs have passed.
bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + juce::uint32(timeoutMs);
    for (;;)
    {
        if (done())
            return true;
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep(50);
    }
}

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
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            exited = true;
        return !exited;
    }

    // Interrupts the program as Ctrl+C would and waits for it to end.
    bool interruptAndWait(int timeoutMs)
    {
        if (!isRunning())
            return false;
        ::kill(pid, SIGINT);
        return waitUntil([this] { return !isRunning(); }, timeoutMs);
    }

private:
    pid_t pid = -1;
    bool exited = false;
};

// A virtual display that lives as long as the object; DISPLAY names it meanwhile.
class PrivateDisplay
{
public:
    PrivateDisplay()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        // The server writes its display number to the pipe once it accepts connections.
        server = std::make_unique<Spawned>(std::vector<std::string> { "Xvfb", "-displayfd", std::to_string(fds[1]),
                                                                      "-screen", "0", "1920x1080x24", "-nolisten",
                                                                      "tcp" });
        ::close(fds[1]);
        std::string number;
        pollfd readable { fds[0], POLLIN, 0 };
        while (::poll(&readable, 1, 20000) > 0)
        {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty() || !server->isRunning())
            return;
        const char* previous = ::getenv("DISPLAY");
        hadDisplay = previous != nullptr;
        oldDisplay = hadDisplay ? previous : "";
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        ready = true;
    }

    ~PrivateDisplay()
    {
        if (ready)
        {
            if (hadDisplay)
                ::setenv("DISPLAY", oldDisplay.c_str(), 1);
            else
                ::unsetenv("DISPLAY");
        }
        server.reset();
    }

    bool isReady() const { return ready; }

private:
    std::unique_ptr<Spawned> server;
    bool ready = false;
    bool hadDisplay = false;
    std::string oldDisplay;
};

// Runs xdotool with these arguments and returns what it printed.
juce::String xdotool(const juce::StringArray& arguments)
{
    juce::StringArray command { "xdotool" };
    command.addArray(arguments);
    juce::ChildProcess process;
    if (!process.start(command, juce::ChildProcess::wantStdOut))
        return {};
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish(10000);
    return output;
}

bool haveXdotool()
{
    juce::ChildProcess process;
    return process.start(juce::StringArray { "xdotool", "version" }, juce::ChildProcess::wantStdOut)
           && process.readAllProcessOutput().contains("xdotool");
}

juce::StringArray visibleWindowsOf(const Spawned& program)
{
    return juce::StringArray::fromLines(xdotool({ "search", "--onlyvisible", "--pid", program.id(), "" }).trim());
}

juce::String mainWindowOf(const Spawned& program)
{
    const auto found = juce::StringArray::fromLines(
        xdotool({ "search", "--onlyvisible", "--pid", program.id(), "--name", "^Halvexa Pro$" }).trim());
    return found.size() == 1 ? found[0] : juce::String();
}

struct Geometry
{
    int x = 0, y = 0, width = 0, height = 0;
};

Geometry geometryOf(const juce::String& window)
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

// The editor's size at each scale of the "Appearance" menu, and the presses that reach the scale's
// item from the menu's first item ("Default"), going up past the last.
struct Scale
{
    const char* name;
    int width, height;
    std::vector<const char*> keys;
};
const Scale kScales[] = { { "1.0x", 890, 400, { "Up", "Up", "Up" } },
                          { "1.5x", 1335, 600, { "Up", "Up" } },
                          { "2.0x", 1780, 800, { "Up" } } };

// The window's size beyond the editor's: a title bar above, an even frame around.
struct Frame
{
    int width = -1, height = -1;
};

// The scale whose editor size this window fits with a plausible frame; null when none does.
const Scale* scaleOfWindow(const Geometry& window, Frame& frame)
{
    for (const auto& scale : kScales)
    {
        const Frame f { window.width - scale.width, window.height - scale.height };
        if (f.width >= 0 && f.width <= 20 && f.height >= f.width && f.height <= 80)
        {
            frame = f;
            return &scale;
        }
    }
    return nullptr;
}

// A point of the editor's bare background (no control covers it).
constexpr int kBackgroundX = 10, kBackgroundY = 10;

Spawned startProgram()
{
    return Spawned({ HALVEXA_STANDALONE_EXE });
}
} // namespace

TEST(StandaloneMenu, ScaleChosenFromTheMenuResizesAndSurvivesARestart)
{
    ScopedTestHome home;
    PrivateDisplay display;
    ASSERT_TRUE(display.isReady()) << "no virtual display (Xvfb)";
    ASSERT_TRUE(haveXdotool()) << "xdotool is missing (scripts/deps.sh installs it)";

    Frame frame;
    const Scale* chosen = nullptr;
    const auto showsChosenScale = [&](const juce::String& window) {
        const auto now = geometryOf(window);
        return now.width == chosen->width + frame.width && now.height == chosen->height + frame.height;
    };
    {
        auto program = startProgram();
        ASSERT_TRUE(program.started());
        juce::String window;
        ASSERT_TRUE(waitUntil([&] { return (window = mainWindowOf(program)).isNotEmpty(); }, 60000))
            << "the program showed no window";
        const Scale* first = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (first = scaleOfWindow(geometryOf(window), frame)) != nullptr; }, 20000))
            << "window " << geometryOf(window).width << " x " << geometryOf(window).height;
        chosen = first == &kScales[2] ? &kScales[0] : &kScales[2];
        const auto start = geometryOf(window);

        // Right-click the background and take the pointer away at once, before it can hover an
        // item long enough to open a sub-menu. The menu opens where the pointer is when the click
        // arrives: at the background point, or beside the far corner, never under the pointer.
        const int side = frame.width / 2;
        const int top = frame.height - side;
        const int windowsBefore = visibleWindowsOf(program).size();
        xdotool({ "mousemove", juce::String(start.x + side + kBackgroundX), juce::String(start.y + top + kBackgroundY),
                  "click", "3", "mousemove", "1919", "1079" });
        ASSERT_TRUE(waitUntil([&] { return visibleWindowsOf(program).size() > windowsBefore; }, 20000))
            << "no menu opened";

        // Up from no item (or from the first, which the pointer may have lit on its way) wraps to the
        // last, "Help"; on past "MIDI" and "Config" to "Appearance"; into it, where its first item
        // is lit; up to the scale.
        const auto press = [&window](const std::vector<const char*>& keys) {
            for (const char* key : keys)
            {
                xdotool({ "key", "--window", window, key });
                juce::Thread::sleep(100);
            }
        };
        press({ "Up", "Up", "Up", "Up", "Right" });
        // The scale keys go to the sub-menu, so they wait until it shows (a loaded machine may be slow).
        ASSERT_TRUE(waitUntil([&] { return visibleWindowsOf(program).size() > windowsBefore + 1; }, 20000))
            << "no sub-menu opened";
        auto scaleKeys = chosen->keys;
        scaleKeys.push_back("Return");
        press(scaleKeys);
        EXPECT_TRUE(waitUntil([&] { return showsChosenScale(window); }, 20000))
            << chosen->name << ": window " << geometryOf(window).width << " x " << geometryOf(window).height;
        EXPECT_TRUE(waitUntil([&] { return visibleWindowsOf(program).size() == windowsBefore; }, 20000))
            << "the menu stayed open";
        ASSERT_TRUE(program.interruptAndWait(30000)) << "the program did not quit";
    }

    // Started again, the window opens at the scale chosen before.
    auto program = startProgram();
    ASSERT_TRUE(program.started());
    juce::String window;
    ASSERT_TRUE(waitUntil([&] { return (window = mainWindowOf(program)).isNotEmpty(); }, 60000));
    EXPECT_TRUE(waitUntil([&] { return showsChosenScale(window); }, 20000))
        << chosen->name << ": window " << geometryOf(window).width << " x " << geometryOf(window).height;
    EXPECT_TRUE(program.interruptAndWait(30000)) << "the program did not quit";
}
