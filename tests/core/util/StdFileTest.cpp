// Writing a file the user named: a regular file is replaced whole, a link is followed and stays,
// a character device or FIFO is written in place, and nothing but a regular file is ever removed.
// A replaced file survives a power cut: its data is synced before the rename, its folder after.
// It keeps its mode and owner; a new file gets the umask's mode; any name the folder takes works.

#include "core/util/StdFile.h"

#include "support/FileSyncRecorder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace
{
// What is at path, without following a link: 'f' file, 'l' link, 'p' FIFO, 'c' character device,
// 'd' folder, '-' nothing.
char kindAt(const juce::File& path)
{
    struct stat info {};
    if (::lstat(path.getFullPathName().toRawUTF8(), &info) != 0)
        return '-';
    if (S_ISLNK(info.st_mode)) return 'l';
    if (S_ISREG(info.st_mode)) return 'f';
    if (S_ISFIFO(info.st_mode)) return 'p';
    if (S_ISCHR(info.st_mode)) return 'c';
    if (S_ISDIR(info.st_mode)) return 'd';
    return '?';
}

bool write(const juce::File& target, const std::string& text, juce::String* whyNot = nullptr)
{
    return replaceFileAtomically(target, text.data(), text.size(), whyNot);
}

bool makeLink(const juce::File& link, const juce::String& to)
{
    return ::symlink(to.toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0;
}

// Everything in a folder, links and FIFOs included, hidden names too.
int entriesIn(const juce::File& folder)
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.getFullPathName().toStdString()))
        ++n;
    return n;
}

struct StdFileWrite : ::testing::Test
{
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("halvexa-std-file", "", false);
    void SetUp() override { ASSERT_TRUE(folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }
    juce::File at(const char* name) const { return juce::File(folder.getFullPathName() + "/" + name); }
};
} // namespace

TEST_F(StdFileWrite, RegularFilesAndLinksToThem)
{
    ASSERT_TRUE(at("old.fxp").replaceWithText("old"));
    ASSERT_TRUE(at("real").createDirectory());
    ASSERT_TRUE(at("real/target.syx").replaceWithText("old"));
    ASSERT_TRUE(makeLink(at("link.syx"), "real/target.syx"));           // relative
    ASSERT_TRUE(makeLink(at("chain.syx"), at("link.syx").getFullPathName()));  // a link to a link
    ASSERT_TRUE(makeLink(at("dangling.syx"), "real/new.syx"));

    struct Case
    {
        const char* path;
        const char* lands;  // where the bytes are read back
        char kindAfter;
    };
    const Case cases[] = {
        { "new.fxp", "new.fxp", 'f' },
        { "old.fxp", "old.fxp", 'f' },
        { "link.syx", "real/target.syx", 'l' },
        { "chain.syx", "real/target.syx", 'l' },
        { "dangling.syx", "real/new.syx", 'l' },
    };
    for (const auto& c : cases)
    {
        const std::string text = std::string("written to ") + c.path;
        ASSERT_TRUE(write(at(c.path), text)) << c.path;
        EXPECT_EQ(kindAt(at(c.path)), c.kindAfter) << c.path;
        EXPECT_EQ(at(c.lands).loadFileAsString(), juce::String(text)) << c.path;
    }
    // No temporary file is left beside any of them.
    EXPECT_EQ(entriesIn(folder), 6);
    EXPECT_EQ(entriesIn(at("real")), 2);
}

TEST_F(StdFileWrite, WhatIsNoFileIsRefusedAndStays)
{
    ASSERT_TRUE(makeLink(at("loop-a"), "loop-b"));
    ASSERT_TRUE(makeLink(at("loop-b"), "loop-a"));
    ASSERT_TRUE(at("folder").createDirectory());
    ASSERT_TRUE(makeLink(at("to-folder"), "folder"));
    for (const char* name : { "loop-a", "folder", "to-folder", "missing/file.syx" })
    {
        juce::String whyNot;
        EXPECT_FALSE(write(at(name), "bytes", &whyNot)) << name;
        EXPECT_TRUE(whyNot.isNotEmpty()) << name;
    }
    EXPECT_EQ(kindAt(at("loop-a")), 'l');
    EXPECT_EQ(kindAt(at("folder")), 'd');
    EXPECT_EQ(kindAt(at("to-folder")), 'l');
    EXPECT_EQ(entriesIn(folder), 4);
}

TEST_F(StdFileWrite, AFifoIsWrittenInPlaceOrRefusedWithoutWaiting)
{
    const auto fifo = at("out.fifo");
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0) << std::strerror(errno);
    ASSERT_TRUE(makeLink(at("to-fifo"), "out.fifo"));

    // Nobody reads it: refused at once, and it stays a FIFO.
    juce::String whyNot;
    EXPECT_FALSE(write(fifo, "lost", &whyNot));
    EXPECT_EQ(whyNot, "no program reads the FIFO");
    EXPECT_EQ(kindAt(fifo), 'p');

    // A reader gets the bytes, through the FIFO itself and through a link to it.
    const int reader = ::open(fifo.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(write(fifo, "first "));
    EXPECT_TRUE(write(at("to-fifo"), "second"));
    char buffer[64] {};
    const auto got = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    EXPECT_EQ(std::string(buffer, got > 0 ? size_t(got) : 0), "first second");
    EXPECT_EQ(kindAt(fifo), 'p');
    EXPECT_EQ(kindAt(at("to-fifo")), 'l');
    EXPECT_EQ(entriesIn(folder), 2);
}

TEST_F(StdFileWrite, ACharacterDeviceIsWrittenInPlaceAndSurvives)
{
    const juce::File devNull("/dev/null");
    ASSERT_EQ(kindAt(devNull), 'c');
    // Through a link first: a writer that replaces what it is given loses the link here and never
    // reaches the device itself.
    const auto link = at("to-null");
    ASSERT_TRUE(makeLink(link, "/dev/null"));
    EXPECT_TRUE(write(link, "into the void"));
    ASSERT_EQ(kindAt(link), 'l') << "the link was replaced: the device itself is not tried";
    EXPECT_EQ(entriesIn(folder), 1);

    EXPECT_TRUE(write(devNull, "into the void"));
    EXPECT_EQ(kindAt(devNull), 'c');
    struct stat info {};
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_EQ(info.st_rdev, makedev(1, 3));
}

TEST_F(StdFileWrite, AReplacedFileIsSyncedBeforeItsRenameAndItsFolderAfterButACacheIsNot)
{
    ASSERT_TRUE(at("old.fxp").replaceWithText("old"));
    ASSERT_TRUE(at("real").createDirectory());
    ASSERT_TRUE(makeLink(at("link.syx"), "real/target.syx"));
    const auto fifo = at("out.fifo");
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0) << std::strerror(errno);
    const int reader = ::open(fifo.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    using Write = bool (*)(const juce::File&, const std::string&);
    const Write user = [](const juce::File& f, const std::string& text) { return write(f, text); };
    const Write commandLine = [](const juce::File& f, const std::string& text) {
        return replacePathAtomically(f.getFullPathName().toStdString(), text.data(), text.size());
    };
    const Write cache = [](const juce::File& f, const std::string& text) {
        return replaceCacheFile(f, text.data(), text.size());
    };
    struct Case
    {
        const char* path;
        Write how;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        { "new.fxp", user, { "fsync ~new.fxp", "rename ~new.fxp -> new.fxp", "fsync ./" } },
        { "old.fxp", user, { "fsync ~old.fxp", "rename ~old.fxp -> old.fxp", "fsync ./" } },
        { "link.syx", user, { "fsync ~real/target.syx", "rename ~real/target.syx -> real/target.syx", "fsync real/" } },
        { "render.wav", commandLine, { "fsync ~render.wav", "rename ~render.wav -> render.wav", "fsync ./" } },
        { "wave.dat", cache, { "rename ~wave.dat -> wave.dat" } },
        { "out.fifo", user, {} },
    };
    for (const auto& c : cases)
    {
        FileSyncRecorder recorder(folder.getFullPathName().toStdString());
        ASSERT_TRUE(c.how(at(c.path), "bytes")) << c.path;
        EXPECT_EQ(recorder.steps(), c.steps) << c.path;
    }
    ::close(reader);
}

TEST_F(StdFileWrite, DataThatCannotBeSyncedIsNotRenamedIntoPlace)
{
    ASSERT_TRUE(at("bank.fxb").replaceWithText("old"));
    FileSyncRecorder recorder(folder.getFullPathName().toStdString());
    recorder.failFileSyncs(EIO);
    juce::String whyNot;
    EXPECT_FALSE(write(at("bank.fxb"), "new", &whyNot));
    EXPECT_EQ(whyNot, "the new file could not be synced: " + juce::String(std::strerror(EIO)));
    EXPECT_EQ(at("bank.fxb").loadFileAsString(), "old");
    EXPECT_EQ(entriesIn(folder), 1) << "the temporary is left";
    // The failed sync of the temporary, and nothing after it.
    const auto steps = recorder.steps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].rfind("fsync .bank.fxb", 0), 0u) << steps[0];
}

TEST_F(StdFileWrite, AFolderThatCannotBeSyncedLeavesTheNewFileInPlace)
{
    const struct
    {
        int error;
        const char* whyNot;  // before the error's text; null when the write succeeds
    } cases[] = {
        { 0, nullptr },
        { EINVAL, nullptr },  // a file system that cannot sync a folder
        { EIO, "the new file is in place but its folder could not be synced: " },
    };
    for (const auto& c : cases)
    {
        FileSyncRecorder recorder(folder.getFullPathName().toStdString());
        recorder.failFolderSyncs(c.error);
        const std::string text = "written with folder syncs failing with " + std::to_string(c.error);
        juce::String whyNot;
        EXPECT_EQ(write(at("bank.fxb"), text, &whyNot), c.whyNot == nullptr) << c.error;
        EXPECT_EQ(whyNot, c.whyNot == nullptr ? juce::String() : c.whyNot + juce::String(std::strerror(c.error)));
        EXPECT_EQ(at("bank.fxb").loadFileAsString(), juce::String(text)) << c.error;
        EXPECT_EQ(recorder.steps().back(), "fsync ./") << c.error;
    }
}

TEST_F(StdFileWrite, ANewFileGetsTheUmaskAndAReplacedOneKeepsItsModeAndOwner)
{
    ASSERT_TRUE(at("real").createDirectory());
    const auto modeOf = [](const juce::File& f) {
        struct stat info {};
        return ::stat(f.getFullPathName().toRawUTF8(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    };
    struct Case
    {
        const char* path;
        const char* lands;  // the file that exists before (with mode `before`) and is read back
        mode_t umask;
        int before;         // -1: nothing there
        int after;
    };
    const Case cases[] = {
        { "private.fxp", "private.fxp", 077, -1, 0600 },
        { "shared.fxp", "shared.fxp", 022, -1, 0644 },
        { "group.fxp", "group.fxp", 002, -1, 0664 },
        { "open.fxp", "open.fxp", 0, -1, 0666 },
        { "kept-private.fxb", "kept-private.fxb", 022, 0600, 0600 },
        { "kept-group.fxb", "kept-group.fxb", 077, 0640, 0640 },
        { "kept-wide.fxb", "kept-wide.fxb", 077, 0666, 0666 },
        { "kept-executable.sh", "kept-executable.sh", 022, 0755, 0755 },
        { "link.syx", "real/target.syx", 022, 0600, 0600 },
    };
    ASSERT_TRUE(makeLink(at("link.syx"), "real/target.syx"));
    for (const auto& c : cases)
    {
        if (c.before >= 0)
        {
            ASSERT_TRUE(at(c.lands).replaceWithText("old")) << c.path;
            ASSERT_EQ(::chmod(at(c.lands).getFullPathName().toRawUTF8(), mode_t(c.before)), 0) << c.path;
        }
        const mode_t previous = ::umask(c.umask);
        const bool written = write(at(c.path), "new");
        ::umask(previous);
        ASSERT_TRUE(written) << c.path;
        EXPECT_EQ(at(c.lands).loadFileAsString(), "new") << c.path;
        EXPECT_EQ(modeOf(at(c.lands)), c.after) << c.path << std::oct << " got " << modeOf(at(c.lands));
    }

    // Another user's file stays theirs where this process may give the file away (only a
    // privileged one may).
    if (::geteuid() == 0)
    {
        const auto theirs = at("theirs.fxp");
        ASSERT_TRUE(theirs.replaceWithText("old"));
        ASSERT_EQ(::chown(theirs.getFullPathName().toRawUTF8(), 4242, 4343), 0) << std::strerror(errno);
        ASSERT_EQ(::chmod(theirs.getFullPathName().toRawUTF8(), 0640), 0);
        ASSERT_TRUE(write(theirs, "new"));
        struct stat info {};
        ASSERT_EQ(::stat(theirs.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ(info.st_uid, uid_t(4242));
        EXPECT_EQ(info.st_gid, gid_t(4343));
        EXPECT_EQ(info.st_mode & 07777, mode_t(0640));
    }
}

TEST_F(StdFileWrite, AnyNameTheFolderTakesCanBeWritten)
{
    const long nameMax = ::pathconf(folder.getFullPathName().toRawUTF8(), _PC_NAME_MAX);
    ASSERT_GE(nameMax, 255);
    std::string twoByteName;  // é is two bytes: the temporary's name must not be cut inside one
    while (twoByteName.size() + 2 <= size_t(nameMax))
        twoByteName += "\xC3\xA9";
    const std::string names[] = {
        std::string(size_t(nameMax) - 12, 'a'),  // the longest name whose temporary always fitted
        std::string(size_t(nameMax) - 11, 'b'),
        std::string(size_t(nameMax) - 5, 'c'),
        std::string(size_t(nameMax), 'd'),
        twoByteName,
    };
    for (const auto& name : names)
    {
        const juce::File target(folder.getFullPathName() + "/" + juce::String::fromUTF8(name.data(), int(name.size())));
        juce::String whyNot;
        ASSERT_TRUE(write(target, "bytes " + name, &whyNot)) << name.size() << " bytes: " << whyNot;
        EXPECT_EQ(target.loadFileAsString(), juce::String::fromUTF8(("bytes " + name).c_str())) << name.size();
        ASSERT_TRUE(write(target, "again")) << name.size() << " bytes, replaced";
        EXPECT_EQ(target.loadFileAsString(), "again") << name.size();
        EXPECT_EQ(entriesIn(folder), 1) << name.size() << ": no temporary is left";
        ASSERT_TRUE(target.deleteFile());
    }

    // A name the folder does not take fails, and leaves nothing behind.
    const juce::File tooLong(folder.getFullPathName() + "/" + juce::String::repeatedString("e", int(nameMax) + 1));
    juce::String whyNot;
    EXPECT_FALSE(write(tooLong, "bytes", &whyNot));
    EXPECT_TRUE(whyNot.contains(std::strerror(ENAMETOOLONG))) << whyNot;
    EXPECT_EQ(entriesIn(folder), 0);
}
