// The menu commands that open files and folders in the desktop's applications: when xdg-open is
// missing or fails, a message says what could not be opened and where it is; "Basic Concepts"
// opens our own manual when the build has no help address.

#include "MainMenuTestKit.h"
#include "editor/ShellOpen.h"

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
    // Runs the message loop until a message box was asked for (or a while has passed).
    bool messageShown(int waitMs = 5000)
    {
        for (int waited = 0; waited < waitMs && dialogs.messages.empty(); waited += 10)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        return !dialogs.messages.empty();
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
            run(c.command);
            ASSERT_TRUE(messageShown()) << c.command << (juce::String(script).isEmpty() ? " without" : " with failing")
                                        << " xdg-open";
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].title, "Cannot Open");
            EXPECT_TRUE(dialogs.messages[0].text.contains(c.what)) << dialogs.messages[0].text;
            EXPECT_TRUE(dialogs.messages[0].text.contains(c.where.getFullPathName())) << dialogs.messages[0].text;
        }
}

TEST_F(MenuOpenCommands, ASuccessfulOpenSaysNothing)
{
    OpenerOnPath path("#!/bin/sh\nexit 0\n");
    run("da");
    EXPECT_FALSE(messageShown(300));
}

TEST_F(MenuOpenCommands, BasicConceptsOpensOurManualWithoutAHelpAddress)
{
    ASSERT_TRUE(shell::allowedAddresses().isEmpty());  // the test build has no addresses
    const auto manual = data().getChildFile("Help").getChildFile("Halvexa Pro Users Manual.pdf");
    manual.replaceWithText("%PDF");
    OpenerOnPath path("#!/bin/sh\nprintf '%s' \"$1\" > \"@DIR@/opened\"\n");
    run("tu");
    const auto log = path.folder.getChildFile("opened");
    // The shell creates the file before printf writes the path into it, in one write.
    for (int waited = 0; waited < 5000 && log.getSize() == 0; waited += 10)
        juce::Thread::sleep(10);
    EXPECT_EQ(log.loadFileAsString(), manual.getFullPathName());
    EXPECT_FALSE(messageShown(100));
}
