// Where the render tool's --out goes: standard output for "-", a file replaced whole, through a
// link to its target, and into a FIFO or a device in place; nothing at the path is ever deleted.

#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A short note: enough for a WAV file larger than a pipe holds at once.
juce::StringArray renderTo(const juce::String& out)
{
    return { HALVEXA_RENDER_TOOL, "--out", out, "--note", "69", "--length", "0.4", "--seconds", "0.5" };
}

struct Finished
{
    int exitCode = -1;
    juce::String output;  // what the tool wrote to the streams asked for
};

Finished run(const juce::StringArray& args, int streams)
{
    Finished f;
    juce::ChildProcess tool;
    if (!tool.start(args, streams))
        return f;
    f.output = tool.readAllProcessOutput();
    tool.waitForProcessToFinish(60000);
    f.exitCode = int(tool.getExitCode());
    return f;
}

// The WAV file in bytes: its channel count and length, or 0 channels when it is none.
struct WavShape
{
    int channels = 0;
    juce::int64 frames = 0;
};

WavShape shapeOf(const juce::MemoryBlock& bytes)
{
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader(
        format.createReaderFor(new juce::MemoryInputStream(bytes, false), true));
    if (reader == nullptr)
        return {};
    return { int(reader->numChannels), reader->lengthInSamples };
}

char kindAt(const juce::File& path)
{
    struct stat info {};
    if (::lstat(path.getFullPathName().toRawUTF8(), &info) != 0)
        return '-';
    if (S_ISLNK(info.st_mode)) return 'l';
    if (S_ISREG(info.st_mode)) return 'f';
    if (S_ISFIFO(info.st_mode)) return 'p';
    if (S_ISCHR(info.st_mode)) return 'c';
    return '?';
}

bool makeLink(const juce::File& link, const juce::String& to)
{
    return ::symlink(to.toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0;
}

struct RenderToolOut : ::testing::Test
{
    ScopedTestHome home;
    juce::File folder = home.home().getChildFile("out");
    void SetUp() override { ASSERT_TRUE(folder.createDirectory()); }
    juce::File at(const char* name) const { return juce::File(folder.getFullPathName() + "/" + name); }
};
} // namespace

TEST_F(RenderToolOut, DashWritesTheWavToStandardOutput)
{
    const juce::File cwd = juce::File::getCurrentWorkingDirectory();
    const bool dashBefore = juce::File(cwd.getFullPathName() + "/-").exists();
    juce::ChildProcess tool;
    ASSERT_TRUE(tool.start(renderTo("-"), juce::ChildProcess::wantStdOut));
    juce::MemoryBlock bytes;
    char buffer[65536];
    for (;;)
    {
        const int n = tool.readProcessOutput(buffer, int(sizeof buffer));
        if (n <= 0)
            break;
        bytes.append(buffer, size_t(n));
    }
    tool.waitForProcessToFinish(60000);
    EXPECT_EQ(tool.getExitCode(), 0u);
    const auto shape = shapeOf(bytes);
    EXPECT_EQ(shape.channels, 2);
    EXPECT_EQ(shape.frames, 22050);
    EXPECT_EQ(juce::File(cwd.getFullPathName() + "/-").exists(), dashBefore) << "no file named \"-\"";
}

TEST_F(RenderToolOut, ALinkIsFollowedAndStays)
{
    ASSERT_TRUE(at("old.wav").replaceWithText("old"));
    ASSERT_TRUE(makeLink(at("link.wav"), "old.wav"));
    const auto finished = run(renderTo(at("link.wav").getFullPathName()), juce::ChildProcess::wantStdErr);
    ASSERT_EQ(finished.exitCode, 0) << finished.output;
    EXPECT_EQ(kindAt(at("link.wav")), 'l');
    juce::MemoryBlock written;
    ASSERT_TRUE(at("old.wav").loadFileAsData(written));
    EXPECT_EQ(shapeOf(written).frames, 22050);
}

TEST_F(RenderToolOut, AFifoIsWrittenInPlaceOrRefused)
{
    const auto fifo = at("out.fifo");
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // Nobody reads it: a clear refusal, no waiting, and the FIFO stays.
    const auto refused = run(renderTo(fifo.getFullPathName()), juce::ChildProcess::wantStdErr);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.output.contains("no program reads the FIFO")) << refused.output;
    EXPECT_EQ(kindAt(fifo), 'p');

    // A reader gets the whole file, larger than the pipe holds at once.
    const int reader = ::open(fifo.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    juce::ChildProcess tool;
    ASSERT_TRUE(tool.start(renderTo(fifo.getFullPathName()), 0));
    juce::MemoryBlock bytes;
    char buffer[65536];
    for (bool done = false; !done;)
    {
        done = !tool.isRunning();  // read once more after the tool has finished
        for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, size_t(n));
        if (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(reader);
    EXPECT_EQ(tool.getExitCode(), 0u);
    EXPECT_EQ(shapeOf(bytes).frames, 22050);
    EXPECT_EQ(kindAt(fifo), 'p');
}

TEST_F(RenderToolOut, ADeviceIsWrittenInPlaceAndSurvives)
{
    // Through a link first: a tool that deletes what is at the path loses the link here and never
    // reaches the device itself.
    ASSERT_EQ(kindAt(juce::File("/dev/null")), 'c');
    ASSERT_TRUE(makeLink(at("null.wav"), "/dev/null"));
    const auto viaLink = run(renderTo(at("null.wav").getFullPathName()), juce::ChildProcess::wantStdErr);
    EXPECT_EQ(viaLink.exitCode, 0) << viaLink.output;
    ASSERT_EQ(kindAt(at("null.wav")), 'l') << "the link was replaced: /dev/null itself is not tried";

    const auto direct = run(renderTo("/dev/null"), juce::ChildProcess::wantStdErr);
    EXPECT_EQ(direct.exitCode, 0) << direct.output;
    EXPECT_EQ(kindAt(juce::File("/dev/null")), 'c');
}
