// A knob of the VST3 plug-in's editor dragged with the real pointer (the X server's test extension
// moves it and presses its buttons) in JUCE's VST3 host: the host sees begin, values and end on the
// knob's parameter, all four with Alt held, and the end of what began also when the edited layer
// changes during the drag. Each case needs a process of its own (as ctest runs them). The plug-in
// takes the pointer's events in the order they were made; after each the test waits until the host
// has heard what it does.

#include "core/bank/ProgramBank.h"
#include "processor/HostParameterTable.h"
#include "editor/EditorLayout.h"
#include "support/HostEventSpy.h"
#include "support/MessageLoopWait.h"
#include "support/PluginHost.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The few calls of libX11 and libXtst used here, loaded at run time so the tests need neither at
// build time.
class FakePointer
{
public:
    FakePointer()
    {
        x11 = dlopen("libX11.so.6", RTLD_NOW);
        xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (x11 == nullptr || xtst == nullptr)
            return;
        openDisplay = reinterpret_cast<decltype(openDisplay)>(dlsym(x11, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<decltype(closeDisplay)>(dlsym(x11, "XCloseDisplay"));
        flush = reinterpret_cast<decltype(flush)>(dlsym(x11, "XFlush"));
        keysymToKeycode = reinterpret_cast<decltype(keysymToKeycode)>(dlsym(x11, "XKeysymToKeycode"));
        motion = reinterpret_cast<decltype(motion)>(dlsym(xtst, "XTestFakeMotionEvent"));
        button = reinterpret_cast<decltype(button)>(dlsym(xtst, "XTestFakeButtonEvent"));
        key = reinterpret_cast<decltype(key)>(dlsym(xtst, "XTestFakeKeyEvent"));
        query = reinterpret_cast<decltype(query)>(dlsym(xtst, "XTestQueryExtension"));
        rootWindow = reinterpret_cast<decltype(rootWindow)>(dlsym(x11, "XDefaultRootWindow"));
        queryPointer = reinterpret_cast<decltype(queryPointer)>(dlsym(x11, "XQueryPointer"));
        internAtom = reinterpret_cast<decltype(internAtom)>(dlsym(x11, "XInternAtom"));
        sendEvent = reinterpret_cast<decltype(sendEvent)>(dlsym(x11, "XSendEvent"));
        if (openDisplay && closeDisplay && flush && keysymToKeycode && motion && button && key && query && rootWindow
            && queryPointer && internAtom && sendEvent)
            display = openDisplay(nullptr);
        int a = 0, b = 0, c = 0, d = 0;
        if (display != nullptr && query(display, &a, &b, &c, &d) == 0)
        {
            closeDisplay(display);
            display = nullptr;
        }
    }
    ~FakePointer()
    {
        if (display != nullptr)
            closeDisplay(display);
        if (xtst != nullptr)
            dlclose(xtst);
        if (x11 != nullptr)
            dlclose(x11);
    }

    bool usable() const { return display != nullptr; }
    void moveTo(juce::Point<int> p) { motion(display, -1, p.x, p.y, 0); flush(display); }
    void press(unsigned int b, bool down) { button(display, b, down ? 1 : 0, 0); flush(display); }
    void alt(bool down)
    {
        constexpr unsigned long altL = 0xffe9;
        key(display, keysymToKeycode(display, altL), down ? 1 : 0, 0);
        flush(display);
    }

    // Sends a client message that no toolkit acts on to a window's owner. JUCE 7.0.5's VST3 wrapper
    // serves the plug-in's X connection only when its descriptor turns readable; an event that
    // Xlib has already read into its queue during another call (a repaint's round trip, on a
    // loaded machine) waits there for the connection's next event. This is that event.
    void wake(unsigned long window)
    {
        struct ClientMessage
        {
            int type;
            unsigned long serial;
            int sendEvent;
            void* display;
            unsigned long window;
            unsigned long messageType;
            int format;
            long data[5];
        };
        union Event
        {
            ClientMessage message;
            long pad[24];  // Xlib's XEvent
        } event {};
        constexpr int clientMessage = 33;
        if (wakeAtom == 0)
            wakeAtom = internAtom(display, "HALVEXA_TEST_WAKE", 0);
        event.message.type = clientMessage;
        event.message.window = window;
        event.message.messageType = wakeAtom;
        event.message.format = 32;
        sendEvent(display, window, 0, 0, &event);
        flush(display);
    }

    // The windows under the pointer, from the screen's top-level one down to the innermost.
    std::vector<unsigned long> windowsUnderPointer()
    {
        std::vector<unsigned long> chain;
        unsigned long window = rootWindow(display), root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        while (queryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask) != 0 && child != 0)
            chain.push_back(window = child);
        return chain;
    }

private:
    void* x11 = nullptr;
    void* xtst = nullptr;
    void* display = nullptr;
    void* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(void*) = nullptr;
    int (*flush)(void*) = nullptr;
    unsigned char (*keysymToKeycode)(void*, unsigned long) = nullptr;
    int (*motion)(void*, int, int, int, unsigned long) = nullptr;
    int (*button)(void*, unsigned int, int, unsigned long) = nullptr;
    int (*key)(void*, unsigned int, int, unsigned long) = nullptr;
    int (*query)(void*, int*, int*, int*, int*) = nullptr;
    unsigned long (*rootWindow)(void*) = nullptr;
    int (*queryPointer)(void*, unsigned long, unsigned long*, unsigned long*, int*, int*, int*, int*, unsigned int*) = nullptr;
    unsigned long (*internAtom)(void*, const char*, int) = nullptr;
    int (*sendEvent)(void*, unsigned long, int, long, void*) = nullptr;
    unsigned long wakeAtom = 0;
};

// These tests move the one pointer of their X server, so other tests' windows and pointers must
// not share it: when they are to run, the process gets an X server of its own before any window
// exists. The server ends by itself once its last client (this process) is gone.
class PrivateDisplay final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!hostedEditorTestsWillRun() || std::getenv("DISPLAY") == nullptr)
            return;
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // Not the test's output: a server kept alive by another client would otherwise hold the
        // test runner's pipe open long after this process has ended.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = { "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24",
                               "-nolisten", "tcp", "-terminate", nullptr };
        pid_t pid = 0;
        const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        pollfd readable { fds[0], POLLIN, 0 };
        char c = 0;
        // The server writes its number once it listens; on a loaded machine that may take a while.
        while (spawned == 0 && poll(&readable, 1, kHangDeadlineMs) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            return;  // no server of its own: the shared one is used
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }

private:
    static bool hostedEditorTestsWillRun()
    {
        const auto& unit = *::testing::UnitTest::GetInstance();
        for (int i = 0; i < unit.total_test_suite_count(); ++i)
            if (std::string(unit.GetTestSuite(i)->name()) == "HostedEditor" && unit.GetTestSuite(i)->test_to_run_count() > 0)
                return true;
        return false;
    }
};
const auto* const privateDisplay = ::testing::AddGlobalTestEnvironment(new PrivateDisplay);

void pump(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

struct HostedEditor : ::testing::Test
{
    ScopedTestHome home;
    FakePointer pointer;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    hosttest::HostEventSpy host { isHostParameterIndex }; // the plug-in's own 456 parameters
    unsigned long pluginWindow = 0;  // the plug-in's own window, innermost under the pointer

    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "needs a display (the test command starts one)";
        if (!pointer.usable())
            GTEST_SKIP() << "the X server offers no test extension";
        juce::String error;
        plugin = loadHalvexaVst3(48000.0, 256, error);
        ASSERT_NE(plugin, nullptr) << error;
        plugin->prepareToPlay(48000.0, 256);
        editor.reset(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        editor->setTopLeftPosition(40, 40);
        editor->addToDesktop(0);
        editor->setVisible(true);
        editor->toFront(true);
        ASSERT_GT(editor->getWidth(), 0);
        // The plug-in's own window is up where the pointer will press: embedded in the window the
        // host made for it (XEmbed), inside the host's window.
        pointer.moveTo(editor->getScreenBounds().getCentre());
        const auto hostWindow = reinterpret_cast<unsigned long>(editor->getPeer()->getNativeHandle());
        ASSERT_TRUE(runMessagesUntil([&] {
            const auto chain = pointer.windowsUnderPointer();
            const auto top = std::find(chain.begin(), chain.end(), hostWindow);
            if (top == chain.end() || chain.end() - top < 3)
                return false;
            pluginWindow = chain.back();
            return true;
        })) << "the plug-in's view never showed";
        plugin->addListener(&host);
    }

    void TearDown() override
    {
        if (plugin != nullptr)
            plugin->removeListener(&host);
        editor.reset();
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    // The screen point of a control of the plug-in's editor, at the scale the editor opened with.
    juce::Point<int> centreOf(const char* name) const
    {
        const auto& row = halvexa::layout::controls[halvexa::layout::indexOf(name)];
        const double scale = editor->getWidth() / double(halvexa::layout::panelWidth);
        const juce::Point<double> centre(row.x + row.width / 2.0, row.y + row.height / 2.0);
        return editor->getScreenPosition() + (centre * scale).roundToInt();
    }

    // Sets the plug-in's edited layer through a state whose bank globals name it. The host wraps
    // the plug-in's own state bytes (base64) in its XML.
    void loadStateWithEditLayer(int layer)
    {
        juce::MemoryBlock state;
        plugin->getStateInformation(state);
        auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), int(state.getSize()));
        ASSERT_NE(xml, nullptr);
        auto* component = xml->getChildByName("IComponent");
        ASSERT_NE(component, nullptr);
        juce::MemoryBlock bytes;
        ASSERT_TRUE(bytes.fromBase64Encoding(component->getAllSubText()));
        ASSERT_GT(bytes.getSize(), sizeof(CProgramBank));
        static_cast<uint8_t*>(bytes.getData())[offsetof(CProgramBank, globals) + offsetof(CBankGlobals, editLayer)] = uint8_t(layer);
        component->deleteAllChildElements();
        component->addTextElement(bytes.toBase64Encoding());
        juce::MemoryBlock edited;
        juce::AudioProcessor::copyXmlToBinary(*xml, edited);
        plugin->setStateInformation(edited.getData(), int(edited.getSize()));
    }

    // Runs the host's message loop until done() answers true, waking the plug-in's connection
    // while it waits (see FakePointer::wake).
    bool runMessagesWakingThePlugin(const std::function<bool()>& done)
    {
        return runMessagesUntil([&] {
            if (done())
                return true;
            pointer.wake(pluginWindow);
            return false;
        });
    }

    // Runs the host's message loop until the host has heard more than it had (the plug-in has
    // taken the pointer's last event).
    void waitForMoreThan(size_t heard, const std::string& after)
    {
        EXPECT_TRUE(runMessagesWakingThePlugin([&] { return host.events.size() > heard; }))
            << "the host heard nothing new after " << after << "; it heard: " << host.trace();
    }

    // Runs the host's message loop until every gesture that began has ended.
    void waitForTheEnds()
    {
        EXPECT_TRUE(runMessagesWakingThePlugin([&] { return host.count('b') > 0 && host.count('e') >= host.count('b'); }))
            << "no end: " << host.trace();
    }

    // Presses a button (1 left, 3 right) on the knob, moves it by dy pixels four times and
    // releases it; between runs after the second move.
    void dragKnob(const char* name, std::function<void()> between = {}, unsigned int button = 1, int dy = -10)
    {
        const auto at = centreOf(name);
        pointer.moveTo(at);
        const size_t before = host.events.size();
        pointer.press(button, true);
        waitForMoreThan(before, "the press");
        for (int step = 1; step <= 4; ++step)
        {
            const size_t heard = host.events.size();
            pointer.moveTo(at + juce::Point<int>(0, dy * step));
            waitForMoreThan(heard, "move " + std::to_string(step));
            if (step == 2 && between)
                between();
        }
        pointer.press(button, false);
        waitForTheEnds();
    }

    // Every begin has one end, in order, per index.
    void expectPaired() const { EXPECT_EQ(host.pairingFaults(), std::vector<std::string>()); }
};
} // namespace

TEST_F(HostedEditor, DragIsOneGestureOnTheKnobsParameter)
{
    dragKnob("filterResonanceKnob");  // starts at 0
    EXPECT_EQ(host.indicesOf('b'), std::vector<int>({ 42 }));
    EXPECT_EQ(host.indicesOf('e'), std::vector<int>({ 42 }));
    ASSERT_FALSE(host.events.empty());
    EXPECT_EQ(host.events.front().kind, 'b');
    EXPECT_EQ(host.events.back().kind, 'e');
    const auto values = host.valuesAt(42);
    ASSERT_GE(values.size(), 3u);
    EXPECT_FLOAT_EQ(values.front(), 0.0f);
    EXPECT_NEAR(values.back(), 0.16f, 1e-4f) << "four moves of 10 pixels";
    EXPECT_NEAR(plugin->getParameters()[42]->getValue(), 0.16f, 1e-4f);
    expectPaired();
}

TEST_F(HostedEditor, AltDragBracketsAllFourLayers)
{
    const auto at = centreOf("filterResonanceKnob");
    pointer.moveTo(at);
    pointer.alt(true);
    pointer.press(1, true);
    waitForMoreThan(0, "the press");
    pointer.alt(false);
    for (int step = 1; step <= 3; ++step)
    {
        const size_t heard = host.events.size();
        pointer.moveTo(at - juce::Point<int>(0, 10 * step));
        waitForMoreThan(heard, "move " + std::to_string(step));
    }
    pointer.press(1, false);
    waitForTheEnds();
    EXPECT_EQ(host.indicesOf('b'), std::vector<int>({ 42, 116, 190, 264 }));
    EXPECT_EQ(host.indicesOf('e'), std::vector<int>({ 42, 116, 190, 264 }));
    for (int index : { 42, 116, 190, 264 })
        EXPECT_NEAR(plugin->getParameters()[index]->getValue(), 0.12f, 1e-4f) << index;
    expectPaired();
}

TEST_F(HostedEditor, LayerChangeDuringTheDragStillEndsWhatBegan)
{
    loadStateWithEditLayer(2);
    pump(600);  // past the processor's guard against a program change right after a state load
    host.events.clear();
    dragKnob("filterResonanceKnob", [this] {
        // A program change selects layer A again.
        plugin->setCurrentProgram(3);
        pump(100);
    });
    EXPECT_EQ(plugin->getCurrentProgram(), 3);
    EXPECT_EQ(host.indicesOf('b'), std::vector<int>({ 190 }));
    EXPECT_EQ(host.indicesOf('e'), std::vector<int>({ 190 }));
    EXPECT_FALSE(host.valuesAt(42).empty()) << "the moves after the change edit layer A";
    expectPaired();
}

TEST_F(HostedEditor, NegativeDepthReachesTheHostOnItsOwnScale)
{
    dragKnob("filterResonanceKnob", {}, 3, 10);  // right button, downwards: depth -0.16
    EXPECT_EQ(host.indicesOf('b'), std::vector<int>({ 42 })) << "the value half is bracketed";
    const auto depths = host.valuesAt(43);
    ASSERT_FALSE(depths.empty());
    EXPECT_NEAR(depths.back(), 0.42f, 1e-4f) << "(depth + 1) / 2";
    EXPECT_NEAR(plugin->getParameters()[43]->getValue(), 0.42f, 1e-4f);
    EXPECT_EQ(plugin->getParameters()[43]->getCurrentValueAsText().getFloatValue(), -0.16f);
    expectPaired();
}
