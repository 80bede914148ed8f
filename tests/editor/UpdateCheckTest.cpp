#include "editor/UpdateCheck.h"
#include "editor/Version.h"
#include "support/MessageLoopWait.h"
#include "support/ScriptedDialogs.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <future>
#include <memory>

#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using update::Outcome;

TEST(UpdateCheck, VersionIsTheBuildsWithoutDots)
{
    EXPECT_EQ(getVersionText(), "7.9.0");
    EXPECT_EQ(getVersionString(), "790");
}

TEST(UpdateCheck, DocumentDecidesAgainstOurVersion)
{
    const struct
    {
        const char* document;
        Outcome expected;
    } cases[] = {
        { "791\n", Outcome::updateAvailable }, { "  800 ", Outcome::updateAvailable },
        { "790", Outcome::upToDate },          { "789", Outcome::upToDate },
        { "7.9.1", Outcome::serverError },     { "79", Outcome::serverError },
        { "1000", Outcome::serverError },      { "", Outcome::serverError },
        { "7 9", Outcome::serverError },       { "<html>", Outcome::serverError },
    };
    for (const auto& c : cases)
        EXPECT_EQ(update::decide(c.document, "790"), c.expected) << c.document;
    // A build whose compact version is 783 is offered 790.
    EXPECT_EQ(update::decide("790", "783"), Outcome::updateAvailable);
}

namespace
{
// A server on a port of its own that takes connections (the system completes them) and never
// says a word; the port is closed when the object goes.
class SilentServer
{
public:
    SilentServer()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(fd, 4) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
    }
    ~SilentServer() { close(); }
    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    int port = 0;

private:
    int fd = -1;
};
} // namespace

TEST(UpdateCheck, FetchRefusesPlainHttpAndGivesUpOnAnUnreachableServer)
{
    EXPECT_TRUE(update::fetchSmallDocument("http://127.0.0.1:9/halvexapro.xml").isEmpty());
    EXPECT_TRUE(update::fetchSmallDocument("https://127.0.0.1:9/halvexapro.xml", 3000).isEmpty());

    // A server that never answers: the fetch gives up at its own timeout. Should it wait on, the
    // server goes away once the test has waited long enough to call it a hang.
    SilentServer server;
    ASSERT_NE(server.port, 0);
    auto fetched = std::async(std::launch::async, [&server] {
        return update::fetchSmallDocument("https://127.0.0.1:" + juce::String(server.port) + "/halvexapro.xml", 500);
    });
    const bool gaveUp = fetched.wait_for(kHangDeadline) == std::future_status::ready;
    server.close();
    EXPECT_TRUE(gaveUp) << "the fetch waited on a server that never answers";
    EXPECT_TRUE(fetched.get().isEmpty());
}

// libcurl and the TLS libraries under it cost every start tens of milliseconds and megabytes; only
// a check opens them.
TEST(UpdateCheck, LibcurlIsOpenedByTheFirstHttpsFetchOnly)
{
    EXPECT_EQ(::dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD), nullptr);
    EXPECT_TRUE(update::fetchSmallDocument("http://127.0.0.1:9/halvexapro.xml").isEmpty());
    EXPECT_EQ(::dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD), nullptr);
    EXPECT_TRUE(update::fetchSmallDocument("https://127.0.0.1:9/halvexapro.xml", 3000).isEmpty());
    void* library = ::dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_NE(library, nullptr);
    if (library != nullptr)
        ::dlclose(library);
}

namespace
{
// Runs the message loop until the scripted runner has seen a message box.
bool waitForMessage(const ScriptedDialogs& dialogs)
{
    return runMessagesUntil([&dialogs] { return !dialogs.messages.empty(); });
}
} // namespace

TEST(UpdateCheck, OutcomesShowTheirMessages)
{
    const struct
    {
        const char* document;
        const char* title;
        int buttons;
    } cases[] = {
        { "791", "Update Available", 2 },
        { "790", "No Update Available", 0 },
        { "7.9.1", "Server Error", 0 },
    };
    for (const auto& c : cases)
    {
        ScriptedDialogs dialogs;
        dialogs.buttonAnswers.push_back(1);  // Cancel: nothing is opened
        juce::String asked;
        UpdateChecker checker(dialogs, [&](const juce::String& address) { asked = address; return juce::String(c.document); },
                              "https://updates.invalid/halvexapro.xml");
        checker.checkForUpdates();
        ASSERT_TRUE(waitForMessage(dialogs)) << c.document;
        EXPECT_EQ(asked, "https://updates.invalid/halvexapro.xml");
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].title, c.title);
        EXPECT_EQ(dialogs.messages[0].icon, halvexa::DialogIcon::question);
        EXPECT_EQ(dialogs.messages[0].buttons.size(), c.buttons);
    }
}

TEST(UpdateCheck, WithoutAnAddressItSaysTheBuildDoesNotCheck)
{
    ScriptedDialogs dialogs;
    bool fetched = false;
    UpdateChecker checker(dialogs, [&](const juce::String&) { fetched = true; return juce::String("999"); }, {});
    checker.checkForUpdates();
    ASSERT_TRUE(waitForMessage(dialogs));
    EXPECT_FALSE(fetched);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Check Updates");
    EXPECT_EQ(dialogs.messages[0].text, "This build does not check for updates.");
}

TEST(UpdateCheck, ACheckerDestroyedBeforeTheAnswerShowsNothing)
{
    ScriptedDialogs dialogs;
    // Held by the fetcher alone: the check's thread holds the last copy, so this goes when that
    // thread ends, after it has posted the answer.
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> checkRunning = token;
    {
        UpdateChecker checker(dialogs, [token = std::move(token)](const juce::String&) { return juce::String("791"); },
                              "https://updates.invalid/x");
        checker.checkForUpdates();
    }
    ASSERT_TRUE(waitUntil([&] { return checkRunning.expired(); })) << "the check never ended";
    ASSERT_TRUE(deliverPendingMessages());
    EXPECT_TRUE(dialogs.messages.empty());
}
