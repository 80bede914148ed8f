// The standalone program driven from outside, as a user would: a right-click on the window opens
// the main menu, a scale item of "Appearance" resizes the window, and the scale is still chosen
// after a restart. The program runs on a virtual display of the test's own, so windows of tests
// running beside it cannot take the clicks; xdotool moves the pointer and presses the keys. Each
// step waits for the windows the last one opens or closes.

#include "StandaloneDriver.h"
#include "support/EventWait.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <vector>

namespace
{
constexpr const char* kScreenSize = "1920x1080x24";
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

// A virtual display that lives as long as the object; DISPLAY names it meanwhile.
class PrivateDisplay
{
public:
    PrivateDisplay()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        // The server writes its display number to the pipe once it accepts connections. It repeats
        // no key: a key that xdotool presses and a loaded machine keeps it from releasing for a
        // moment would otherwise arrive twice.
        server = std::make_unique<Spawned>(std::vector<std::string> { "Xvfb", "-displayfd", std::to_string(fds[1]),
                                                                      "-screen", "0", kScreenSize, "-nolisten",
                                                                      "tcp", "-r" });
        ::close(fds[1]);
        std::string number;
        pollfd readable { fds[0], POLLIN, 0 };
        while (::poll(&readable, 1, kHangDeadlineMs) > 0)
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

// Where the background point is put for the right-click: by the screen's far corner. A menu opens
// towards the screen's middle from the pointer, so the main menu and its sub-menus all lie beside
// it and none ever lies under it: the pointer lights no item and opens no sub-menu, and only the
// keys move through the menus.
constexpr int kClickX = kScreenWidth - 3, kClickY = kScreenHeight - 3;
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
        auto program = startStandalone();
        ASSERT_TRUE(program.started());
        juce::String window;
        ASSERT_TRUE(waitUntil([&] { return (window = mainWindowOf(program)).isNotEmpty(); }))
            << "the program showed no window";
        const Scale* first = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (first = scaleOfWindow(geometryOf(window), frame)) != nullptr; }))
            << "window " << geometryOf(window).width << " x " << geometryOf(window).height;
        chosen = first == &kScales[2] ? &kScales[0] : &kScales[2];

        // The window moved so that its background point lies at the click point, and clicked there.
        const int side = frame.width / 2;
        const int top = frame.height - side;
        const int left = kClickX - side - kBackgroundX, upper = kClickY - top - kBackgroundY;
        xdotool({ "windowmove", window, juce::String(left), juce::String(upper) });
        ASSERT_TRUE(waitUntil([&] {
            const auto now = geometryOf(window);
            return now.x == left && now.y == upper;
        })) << "the window did not move";
        const auto windowsBefore = visibleWindowsOf(program);
        xdotool({ "mousemove", juce::String(kClickX), juce::String(kClickY), "click", "3" });
        ASSERT_TRUE(waitUntil([&] { return visibleWindowsOf(program).size() == windowsBefore.size() + 1; }))
            << "no menu opened";
        for (const auto& shown : visibleWindowsOf(program))
            EXPECT_TRUE(windowsBefore.contains(shown) || !geometryOf(shown).contains(kClickX, kClickY))
                << "the menu opened under the pointer";

        // The menu and its sub-menus take the keys in the order they come, each sub-menu once it has
        // opened. Up from no item wraps to the last, "Help"; on past "MIDI" and "Config" to
        // "Appearance"; into it, where its first item is lit; up to the scale.
        const auto press = [&window](const std::vector<const char*>& keys) {
            for (const char* key : keys)
                xdotool({ "key", "--window", window, key });
        };
        press({ "Up", "Up", "Up", "Up", "Right" });
        ASSERT_TRUE(waitUntil([&] { return visibleWindowsOf(program).size() == windowsBefore.size() + 2; }))
            << "no sub-menu opened";
        auto scaleKeys = chosen->keys;
        scaleKeys.push_back("Return");
        press(scaleKeys);
        EXPECT_TRUE(waitUntil([&] { return showsChosenScale(window); }))
            << chosen->name << ": window " << geometryOf(window).width << " x " << geometryOf(window).height;
        EXPECT_TRUE(waitUntil([&] { return visibleWindowsOf(program).size() == windowsBefore.size(); }))
            << "the menu stayed open";
        ASSERT_TRUE(program.interruptAndWait()) << "the program did not quit";
    }

    // Started again, the window opens at the scale chosen before.
    auto program = startStandalone();
    ASSERT_TRUE(program.started());
    juce::String window;
    ASSERT_TRUE(waitUntil([&] { return (window = mainWindowOf(program)).isNotEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return showsChosenScale(window); }))
        << chosen->name << ": window " << geometryOf(window).width << " x " << geometryOf(window).height;
    EXPECT_TRUE(program.interruptAndWait()) << "the program did not quit";
}
