// The menu commands that open files and folders in the desktop's applications: when xdg-open is
// missing or fails, a message says what could not be opened and where it is; "Basic Concepts"
// opens our own manual when the build has no help address.

#include "MainMenuTestKit.h"
#include "editor/ShellOpen.h"
#include "support/MessageLoopWait.h"
#include "support/ProcessThreads.h"

#include <cstdlib>

namespace
{
// PATH for the test's length: a folder that holds only the given xdg-open script (none when empty);
// "@DIR@" in the script stands for that folder.
class OpenerOnPath
{
public:
    explicit OpenerOnPath(const juce::String& script)
    {
        folder.createDirectory();
        if (script.isNotEmpty())
        {
            auto opener = folder.getChildFile("xdg-open");
            opener.replaceWithText(script.replace("@DIR@", folder.getFullPathName()), false, false, "\n");
            opener.setExecutePermission(true);
        }
        oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        setenv("PATH", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~OpenerOnPath()
    {
        setenv("PATH", oldPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getChildFile("menu-opener-" + juce::Uuid().toString());
    juce::String oldPath;
};

class MenuOpenCommands : public MainMenuFixture
{
protected:
    // Runs a command that may start xdg-open, waits until the opener has ended, and delivers what
    // its end brings: a failed open's message, posted by the thread that waits for the opener
    // before that thread ends.
    void runToTheOpenersEnd(const char* command)
    {
        const auto before = threadsOfThisProcess();
        run(command);
        ASSERT_TRUE(waitForThreadsToEnd(threadsStartedSince(before))) << command << ": the opener never ended";
        ASSERT_TRUE(deliverPendingMessages());
    }
};
} // namespace

TEST_F(MenuOpenCommands, AFailedOpenSaysWhatAndWhere)
{
    data().getChildFile("Config").getChildFile("Unison.txt").replaceWithText("x");
    data().getChildFile("Help").getChildFile("Halvexa Pro Users Manual.pdf").replaceWithText("%PDF");
    const struct
    {
        const char* command;
        const char* what;
        juce::File where;
    } cases[] = {
        { "dp", "Presets folder", data().getChildFile("Presets") },
        { "da", "data folder", data() },
        { "un", "unison configuration", data().getChildFile("Config").getChildFile("Unison.txt") },
        { "ma", "users manual", data().getChildFile("Help").getChildFile("Halvexa Pro Users Manual.pdf") },
    };
    // No xdg-open at all, and one that starts but fails.
    for (const char* script : { "", "#!/bin/sh\nexit 3\n" })
        for (const auto& c : cases)
        {
            OpenerOnPath path(script);
            dialogs.messages.clear();
            runToTheOpenersEnd(c.command);
            ASSERT_EQ(dialogs.messages.size(), 1u) << c.command << (juce::String(script).isEmpty() ? " without" : " with failing")
                                                   << " xdg-open";
            EXPECT_EQ(dialogs.messages[0].title, "Cannot Open");
            EXPECT_TRUE(dialogs.messages[0].text.contains(c.what)) << dialogs.messages[0].text;
            EXPECT_TRUE(dialogs.messages[0].text.contains(c.where.getFullPathName())) << dialogs.messages[0].text;
        }
}

TEST_F(MenuOpenCommands, ASuccessfulOpenSaysNothing)
{
    OpenerOnPath path("#!/bin/sh\nexit 0\n");
    runToTheOpenersEnd("da");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MenuOpenCommands, BasicConceptsOpensOurManualWithoutAHelpAddress)
{
    ASSERT_TRUE(shell::allowedAddresses().isEmpty());  // the test build has no addresses
    const auto manual = data().getChildFile("Help").getChildFile("Halvexa Pro Users Manual.pdf");
    manual.replaceWithText("%PDF");
    OpenerOnPath path("#!/bin/sh\nprintf '%s' \"$1\" > \"@DIR@/opened\"\n");
    runToTheOpenersEnd("tu");
    EXPECT_EQ(path.folder.getChildFile("opened").loadFileAsString(), manual.getFullPathName());
    EXPECT_TRUE(dialogs.messages.empty());
}
