// The tools' command lines as a batch script meets them: every number whole and in range or refused
// with exit status 2 and a message naming the option and what it takes; the longest lengths the help
// states rendering; --program-index choosing from the starter bank; --all-outputs writing the layer
// pairs; -h and --version; a render with a layer's wave missing still written, but not reported as a
// good one; standard output closed; files named in bytes that are not UTF-8 opened by those bytes;
// and a missing file said to be one.

#include "processor/CHalvexa.h"
#include "core/util/FixedName.h"
#include "editor/Version.h"
#include "patches/ProgramFiles.h"
#include "patches/StarterContent.h"
#include "support/MidiFileBytes.h"
#include "support/NordLead2Files.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn, so the tool runs with the test's own environment.
extern char** environ;

namespace
{
// exitCode stays -1 when the pipes or the spawn fail, or when the tool does not exit normally, for
// example when a signal ends it.
struct Finished
{
    int exitCode = -1;
    std::string out, err;
};

// Runs a tool with arguments passed as they are, bytes that are not UTF-8 included (the framework's
// child process takes UTF-8 text only). With outputClosed the tool starts with descriptor 1 closed.
Finished run(const char* tool, const std::vector<std::string>& args, bool outputClosed = false)
{
    Finished f;
    // argv[0] is the tool path itself. posix_spawn takes char* const*, hence the casts; the
    // strings stay alive in args until the call returns.
    std::vector<char*> argv { const_cast<char*>(tool) };
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // posix_spawn needs a null-terminated argument list.
    argv.push_back(nullptr);
    int out[2], err[2];
    // With O_CLOEXEC the original pipe descriptors close at exec, so the tool keeps only the
    // copies made as descriptors 1 and 2. Reading therefore ends when the tool closes those
    // copies.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        return f;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With descriptor 1 closed and out[1] closed at exec, the tool has no standard output at all.
    // The parent's out[0] then reads end of file as soon as the parent closes out[1].
    if (outputClosed)
        posix_spawn_file_actions_addclose(&actions, 1);
    else
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // Standard error always goes to the err pipe, so refusal messages can be checked even when
    // standard output is closed.
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    pid_t pid = -1;
    const bool started = ::posix_spawn(&pid, tool, &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    // Both streams at once: a tool that fills one pipe while the other is read would wait forever.
    pollfd fds[2] = { { out[0], POLLIN, 0 }, { err[0], POLLIN, 0 } };
    std::string* texts[2] = { &f.out, &f.err };
    // The loop runs until both streams reach end of file. A poll error stops it early; the streams
    // are then closed below.
    for (int open = 2; started && open > 0;)
    {
        if (::poll(fds, 2, -1) < 0)
            break;
        for (int i = 0; i < 2; ++i)
        {
            // poll skips entries whose descriptor is negative, so a finished stream is marked by
            // setting fd to -1.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[65536];
            // A read of 0 (end of file) or a failure both close that stream and count it as
            // finished.
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0)
                texts[i]->append(buffer, size_t(n));
            else
            {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    // Only descriptors left open by an early break from the loop remain to close here.
    for (const auto& fd : fds)
        if (fd.fd >= 0)
            ::close(fd.fd);
    int status = 0;
    // The wait comes after both streams are drained, so the tool never blocks on a full pipe while
    // the test waits for it.
    if (started && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        f.exitCode = WEXITSTATUS(status);
    return f;
}

Finished render(const std::vector<std::string>& args, bool outputClosed = false)
{
    // The render tool is the program at the path the HALVEXA_RENDER_TOOL macro names.
    return run(HALVEXA_RENDER_TOOL, args, outputClosed);
}

// Returns true only if the file opened and every byte was written; a size of 0 leaves an empty
// file.
bool writeBytes(const std::string& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    return bool(out);
}

// Reads the whole file as raw bytes. A missing file gives an empty string.
std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

struct WavShape
{
    int channels = 0;
    juce::int64 frames = 0;
    float peak = 0.0f;
    juce::AudioBuffer<float> audio;
};

// The WAV file at path (by its bytes): its channel count, length, peak and samples; 0 channels when
// it is none.
WavShape wavAt(const std::string& path)
{
    // The file is opened through std::ifstream with the path's bytes as given, so paths that are
    // not UTF-8 still work.
    const auto bytes = readBytes(path);
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader(
        format.createReaderFor(new juce::MemoryInputStream(bytes.data(), bytes.size(), false), true));
    // A missing or unreadable file gives 0 channels and 0 frames, so expecting 0 frames also means
    // expecting that nothing was written.
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> audio(int(reader->numChannels), int(reader->lengthInSamples));
    reader->read(&audio, 0, audio.getNumSamples(), 0, true, true);
    // The peak is the largest absolute sample over all channels.
    const float peak = audio.getMagnitude(0, audio.getNumSamples());
    return { int(reader->numChannels), reader->lengthInSamples, peak, std::move(audio) };
}

bool exists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

// A Standard MIDI File of one note, 0.5 s long at 120 bpm (or as many quarter notes as asked).
std::string oneNoteMidiFile(int quarters = 1)
{
    juce::MidiMessageSequence track;
    track.addEvent(juce::MidiMessage::noteOn(1, 60, uint8_t(100)), 0.0);
    // The note-off is placed 960 × quarters after the note-on. For one quarter that is the 0.5 s
    // stated above; for 1199 quarters it is 599.5 s.
    track.addEvent(juce::MidiMessage::noteOff(1, 60), 960.0 * quarters);
    const auto bytes = midiFileOf(track);
    return { static_cast<const char*>(bytes.getData()), bytes.getSize() };
}

// One file of each kind the tool reads, and the length of a render of the note or the file.
struct InputFile
{
    const char* option;
    std::string bytes;
    const char* extension;
    // The expected length at the tool's default rate of 44100 Hz. For example, 88200 frames is 2
    // s, and 66150 frames is 1.5 s, the file's 0.5 s plus one second more.
    juce::int64 frames;
};

std::vector<InputFile> inputFiles()
{
    std::string bank, programFile;
    {
        // This processor lives only in this scope. It supplies its default bank and current
        // program, which are encoded as file images and copied into strings.
        CHalvexa processor;
        const auto bankImage = encodeBankFile(processor.getBank());
        bank.assign(static_cast<const char*>(bankImage.getData()), bankImage.getSize());
        const auto programImage = encodeProgramFile(processor.getCurrentProgramRecord());
        programFile.assign(static_cast<const char*>(programImage.getData()), programImage.getSize());
    }
    const auto dump = nl2_files::singleDump(nl2_files::hardwareValues(1));
    return {
        { "--bank", bank, ".fxb", 88200 },
        { "--program", programFile, ".fxp", 88200 },
        { "--sysex", std::string(dump.begin(), dump.end()), ".syx", 88200 },
        { "--midi", oneNoteMidiFile(), ".mid", 66150 },  // its 0.5 s and one more
    };
}

// Each test gets its own ScopedTestHome. folder is a std::string so that names which are not UTF-8
// can be appended byte by byte.
struct RenderToolCommandLine : ::testing::Test
{
    ScopedTestHome home;
    std::string folder = home.home().getFullPathName().toStdString();
    std::string at(const std::string& name) const { return folder + "/" + name; }
};
} // namespace

// Every case puts a valid --out before the option under test. The tool must exit with 2, print the
// named message and the usage line, and write no file.
TEST_F(RenderToolCommandLine, EveryNumberIsTakenWholeAndInRange)
{
    // said is matched as a substring, so the quoted value is checked only where a case lists it.
    struct Case { std::vector<std::string> option; const char* said; };
    const Case cases[] = {
        { { "--note", "abc" }, "--note takes a whole number from 0 to 127, not \"abc\"" },
        { { "--note", "6.9e1" }, "--note takes a whole number from 0 to 127, not \"6.9e1\"" },
        { { "--note", "128" }, "--note takes a whole number from 0 to 127" },
        { { "--note", "" }, "--note takes a whole number from 0 to 127" },
        { { "--velocity", "0" }, "--velocity takes a whole number from 1 to 127" },
        { { "--velocity", "100.5" }, "--velocity takes a whole number from 1 to 127" },
        { { "--quality", "x" }, "--quality takes 0, 1 or 2, not \"x\"" },
        { { "--quality", "7" }, "--quality takes 0, 1 or 2, not \"7\"" },
        { { "--seconds", "2abc" }, "--seconds takes a number from 0 to 600, not \"2abc\"" },
        { { "--seconds", "601" }, "--seconds takes a number from 0 to 600" },
        { { "--length", "-1" }, "--length takes a number from 0 to 600" },
        { { "--length", "1e3" }, "--length takes a number from 0 to 600" },
        { { "--program-index", "8x" }, "--program-index takes a whole number from 0 to 127, not \"8x\"" },
        { { "--program-index", "128" }, "--program-index takes a whole number from 0 to 127" },
        { { "--rate", "44100Hz" }, "--rate takes a number from 1000 to 800000" },
        { { "--rate", "999" }, "--rate takes a number from 1000 to 800000" },
        { { "--block", "0" }, "--block takes a whole number from 1 to 65536" },
        { { "--block", "0x10" }, "--block takes a whole number from 1 to 65536" },
        { { "--param", "0=5" }, "--param VALUE takes a number from 0 to 1, not \"5\"" },
        { { "--param", "456=0.5" }, "--param INDEX takes a whole number from 0 to 455, not \"456\"" },
        { { "--param", "x=0.5" }, "--param INDEX takes a whole number from 0 to 455" },
        { { "--param", "0.5" }, "--param takes INDEX=VALUE" },
        { { "--program", "p.fxp", "--program-index", "3" }, "--program-index cannot go with --program" },
        { { "--note" }, "--note needs a value" },
        { { "--notes", "60" }, "unknown option \"--notes\"" },
    };
    const auto out = at("out.wav");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.said);
        std::vector<std::string> args { "--out", out };
        args.insert(args.end(), c.option.begin(), c.option.end());
        const auto finished = render(args);
        EXPECT_EQ(finished.exitCode, 2) << finished.err;
        EXPECT_NE(finished.err.find(c.said), std::string::npos) << finished.err;
        EXPECT_NE(finished.err.find("usage: halvexa_render_tool"), std::string::npos);
        EXPECT_FALSE(exists(out)) << "nothing is rendered for a command line that cannot be used";
    }

    // The same options in their ranges render.
    const auto good = render({ "--out", out, "--note", "0", "--velocity", "127", "--length", ".25", "--seconds",
                               "0.5", "--rate", "48000", "--block", "100", "--quality", "2", "--param", "0=1" });
    EXPECT_EQ(good.exitCode, 0) << good.err;
    // 24000 frames is 0.5 s at 48000 Hz. --seconds therefore sets the length, overriding the 0.25
    // s --length plus its extra second (1.25 s).
    EXPECT_EQ(wavAt(out).frames, 24000);
}

TEST_F(RenderToolCommandLine, TheLongestLengthsTheHelpStatesRender)
{
    // Without --seconds the render lasts a second longer than what plays, up to the longest render.
    // At 1 kHz the ten minutes are small.
    ASSERT_TRUE(writeBytes(at("long.mid"), oneNoteMidiFile(1199).data(), oneNoteMidiFile(1199).size()));  // 599.5 s
    // Traced at 1000 Hz: 600 s plus a second is capped at 600000 frames, and so is 599.5 s. 2 s
    // becomes 3000 frames. --seconds 10 gives 10000 frames. At 96 kHz, 400 s exceeds the frame
    // bound, so the tool exits with 1 and writes no file (0 frames).
    struct Case { std::vector<std::string> options; int exitCode; juce::int64 frames; const char* said; };
    const Case cases[] = {
        { { "--length", "600" }, 0, 600000, "" },
        { { "--length", "599.5" }, 0, 600000, "" },
        { { "--length", "2" }, 0, 3000, "" },
        { { "--midi", at("long.mid") }, 0, 600000, "" },
        { { "--length", "600", "--seconds", "10" }, 0, 10000, "" },
        // The frames bound it at 96 kHz: five minutes.
        { { "--length", "400", "--rate", "96000" }, 1, 0, "the render would last 400.0 s" },
    };
    const auto out = at("out.wav");
    for (const auto& c : cases)
    {
        // The trace label uses the first two options; every case has at least two.
        SCOPED_TRACE(c.options.front() + " " + c.options[1]);
        std::vector<std::string> args { "--out", out, "--rate", "1000" };
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto finished = render(args);
        EXPECT_EQ(finished.exitCode, c.exitCode) << finished.err;
        EXPECT_NE(finished.err.find(c.said), std::string::npos) << finished.err;
        // wavAt reads the output before it is removed, so each case starts without an output file.
        EXPECT_EQ(wavAt(out).frames, c.frames);
        ::unlink(out.c_str());
    }
}

TEST_F(RenderToolCommandLine, ProgramIndexChoosesFromTheStarterBankWithoutABank)
{
    { CHalvexa first; }  // lays out the data folder with the starter bank
    const auto bank = home.dataFolder().getChildFile("Banks").getChildFile(kStarterBankFileName);
    ASSERT_TRUE(bank.existsAsFile());
    const std::vector<std::string> note { "--note", "60", "--length", "0.3", "--seconds", "0.4" };
    // Puts --out first and the note options last, then returns the written file's bytes.
    // Comparisons therefore cover the whole WAV file, header included.
    auto renderWith = [&](std::vector<std::string> options, const std::string& name) {
        options.insert(options.begin(), { "--out", at(name) });
        options.insert(options.end(), note.begin(), note.end());
        const auto finished = render(options);
        EXPECT_EQ(finished.exitCode, 0) << finished.err;
        return readBytes(at(name));
    };
    const auto fromStarter = renderWith({ "--program-index", "8" }, "starter.wav");
    const auto fromBankFile = renderWith({ "--bank", bank.getFullPathName().toStdString(), "--program-index", "8" },
                                         "bank.wav");
    const auto programZero = renderWith({}, "zero.wav");
    EXPECT_GT(wavAt(at("starter.wav")).peak, 0.05f);
    // Equal bytes mean that, without --bank, --program-index picks from the same starter bank file
    // the data folder holds.
    EXPECT_EQ(fromStarter, fromBankFile) << "program 8 of the starter bank";
    // A render without --program-index must differ from program 8, which shows the option changes
    // the result.
    EXPECT_NE(fromStarter, programZero);
}

TEST_F(RenderToolCommandLine, AllOutputsWritesTheLayerPairs)
{
    constexpr int kLayersAAndB = 7;  // a starter program that plays layers A and B
    const std::vector<std::string> common { "--program-index", std::to_string(kLayersAAndB), "--length", "0.3",
                                            "--seconds", "0.4" };
    std::vector<std::string> args { "--out", at("master.wav") };
    args.insert(args.end(), common.begin(), common.end());
    // The second render reuses the same arguments: args[1] is the --out path, and --all-outputs is
    // appended.
    ASSERT_EQ(render(args).exitCode, 0);
    args[1] = at("all.wav");
    args.push_back("--all-outputs");
    const auto finished = render(args);
    ASSERT_EQ(finished.exitCode, 0) << finished.err;

    const auto master = wavAt(at("master.wav"));
    const auto all = wavAt(at("all.wav"));
    ASSERT_EQ(master.channels, 2);
    // Ten channels: the master pair followed by one pair for each of the four layers.
    ASSERT_EQ(all.channels, 10);
    ASSERT_EQ(all.frames, master.frames);
    const int n = int(all.frames);
    // memcmp compares the raw floats, so the master pair must match bit for bit, not just within a
    // tolerance.
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ(std::memcmp(all.audio.getReadPointer(ch), master.audio.getReadPointer(ch), sizeof(float) * size_t(n)),
                  0)
            << "the master pair comes first and is the same, channel " << ch;
    // Layers A and B are on channels 2–3 and 4–5 and must exceed 0.05. Layers C and D are on
    // channels 6–9 and must be exactly silent.
    const float expected[] = { 0.05f, 0.05f, 0.0f, 0.0f };  // layers A and B sound, C and D are off
    for (int layer = 0; layer < 4; ++layer)
        for (int ch = 2 + 2 * layer; ch < 4 + 2 * layer; ++ch)
        {
            SCOPED_TRACE(ch);
            if (expected[layer] > 0.0f)
                EXPECT_GT(all.audio.getMagnitude(ch, 0, n), expected[layer]);
            else
                EXPECT_EQ(all.audio.getMagnitude(ch, 0, n), 0.0f);
        }
}

TEST_F(RenderToolCommandLine, ClosedStandardOutputIsAFailure)
{
    // "-" sends the WAV to standard output, which this run starts with closed, so the tool must
    // report it and exit with 1.
    const auto closed = render({ "--out", "-", "--seconds", "0.1" }, true);
    EXPECT_EQ(closed.exitCode, 1) << closed.err;
    EXPECT_NE(closed.err.find("cannot write to standard output: it is closed"), std::string::npos) << closed.err;

    // A file still renders with standard output closed.
    const auto file = render({ "--out", at("out.wav"), "--seconds", "0.1" }, true);
    EXPECT_EQ(file.exitCode, 0) << file.err;
    // 4410 frames is 0.1 s at 44100 Hz; a closed standard output does not affect writing to a
    // file.
    EXPECT_EQ(wavAt(at("out.wav")).frames, 4410);
}

TEST_F(RenderToolCommandLine, HelpAndVersion)
{
    for (const char* option : { "-h", "--help" })
    {
        const auto help = render({ option });
        EXPECT_EQ(help.exitCode, 0) << option;
        // rfind with position 0 can only match at the start, so this checks that the help text
        // begins with the usage line.
        EXPECT_EQ(help.out.rfind("usage: halvexa_render_tool", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("--allow-missing-waves"), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "");
    }
    const auto version = render({ "--version" });
    EXPECT_EQ(version.exitCode, 0);
    // The version text is the tool's name, a space, the same string getVersionText returns, and a
    // newline. The next check makes sure that string is not empty.
    EXPECT_EQ(version.out, "halvexa_render_tool " + getVersionText().toStdString() + "\n");
    EXPECT_NE(getVersionText(), "");
}

TEST_F(RenderToolCommandLine, AMissingWaveIsAFailureUnlessAllowed)
{
    // Copies the current program record from a short-lived processor, which is destroyed before
    // the tool runs.
    CProgram program;
    {
        CHalvexa processor;
        program = processor.getCurrentProgramRecord();
    }
    // Setting the first character of both names to 0 clears every layer's wave. Only index 1,
    // reported as layer B, then names a wave that cannot be found.
    for (auto& layer : program.layers)
        layer.wave_bank_name[0] = layer.wave_name[0] = 0;
    writeFixedName(program.layers[1].wave_bank_name, "No Such Bank");
    writeFixedName(program.layers[1].wave_name, "Gone");
    const auto file = at("missing wave.fxp");
    ASSERT_EQ(writeProgramFile(juce::File(juce::String(file)), program), PatchFileResult::ok);
    const auto out = at("out.wav");

    const auto failed = render({ "--out", out, "--program", file, "--seconds", "0.2" });
    // Exit status 3 sets this case apart from refusals (2) and failures (1): the file is written
    // but a layer played without its wave. 8820 frames is 0.2 s at 44100 Hz.
    EXPECT_EQ(failed.exitCode, 3) << failed.err;
    EXPECT_NE(failed.err.find("layer B wave not loaded"), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("No Such Bank"), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("the WAV file was written to " + out + ", but 1 layer played without its wave"),
              std::string::npos)
        << failed.err;
    EXPECT_EQ(wavAt(out).frames, 8820) << "the WAV file is still written";

    // Removing the file shows that the second run writes it anew.
    ASSERT_EQ(::unlink(out.c_str()), 0);
    const auto allowed = render({ "--out", out, "--program", file, "--seconds", "0.2", "--allow-missing-waves" });
    EXPECT_EQ(allowed.exitCode, 0) << allowed.err;
    // --allow-missing-waves changes only the exit status; the warning is still printed.
    EXPECT_NE(allowed.err.find("layer B wave not loaded"), std::string::npos) << "still said";
    EXPECT_EQ(wavAt(out).frames, 8820);
}

TEST_F(RenderToolCommandLine, AFileThatCannotBeOpenedIsSaidToBeOne)
{
    // A directory with a .syx name produces the "not a regular file" message rather than a
    // missing-file one.
    ASSERT_EQ(::mkdir(at("folder.syx").c_str(), 0700), 0);
    // An empty file opens but holds no program, which the tool reports differently.
    ASSERT_TRUE(writeBytes(at("empty.syx"), "", 0));
    struct Case { const char* option; std::string path; std::string said; };
    const Case cases[] = {
        { "--sysex", at("gone.syx"), "cannot open " + at("gone.syx") + ": No such file or directory" },
        { "--sysex", at("folder.syx"), "cannot open " + at("folder.syx") + ": it is not a regular file" },
        { "--sysex", at("empty.syx"), "no Nord Lead 2 program in " + at("empty.syx") },
        { "--bank", at("gone.fxb"), "cannot open bank file " + at("gone.fxb") + ": No such file or directory" },
        { "--program", at("gone.fxp"), "cannot open program file " + at("gone.fxp") + ": No such file" },
        { "--midi", at("gone.mid"), "cannot open MIDI file " + at("gone.mid") + ": No such file" },
    };
    const auto out = at("out.wav");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.said);
        const auto finished = render({ "--out", out, c.option, c.path });
        // Every case that cannot open its input exits with 1 and leaves no output file.
        EXPECT_EQ(finished.exitCode, 1) << finished.err;
        EXPECT_NE(finished.err.find(c.said), std::string::npos) << finished.err;
        EXPECT_FALSE(exists(out));
    }
}

TEST_F(RenderToolCommandLine, PathsThatAreNotUtf8AreOpenedByTheirBytes)
{
    const auto cases = inputFiles();
    // Latin-1 bytes, an overlong "/" and a lone continuation byte: none of them UTF-8.
    const std::string folderName = "Kl\xe4nge \xc0\xaf";
    ASSERT_EQ(::mkdir(at(folderName).c_str(), 0700), 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.option);
        // Both the input and the output names contain bytes that are not UTF-8, inside a folder
        // whose name is not UTF-8 either. Each case writes a different output file.
        const auto input = at(folderName + "/caf\xe9 \x80" + c.extension);
        const auto out = at(folderName + "/sortie \xe9" + c.extension + ".wav");
        ASSERT_TRUE(writeBytes(input, c.bytes.data(), c.bytes.size()));
        // --note 60 is given in every case; for --midi the file's note plays as well. Each
        // render's length must match that input's frames.
        const auto finished = render({ "--out", out, c.option, input, "--note", "60" });
        EXPECT_EQ(finished.exitCode, 0) << finished.err;
        const auto wav = wavAt(out);
        EXPECT_EQ(wav.channels, 2);
        EXPECT_EQ(wav.frames, c.frames);
        EXPECT_GT(wav.peak, 0.01f) << "the program sounds";
    }

    // Relative to the working folder as well: the tool's own folder is the test home here.
    const auto relative = run("/bin/sh", { "-c", "cd \"$1\" && \"$2\" --out \"$3\" --bank \"$4\" --seconds 0.1", "sh",
                                           at(folderName), HALVEXA_RENDER_TOOL, "\xff.wav",
                                           std::string("caf\xe9 \x80.fxb") });
    // The shell changes into the folder and receives the tool, the output name and the bank name
    // as $1 to $4, with "sh" as $0. Both names are relative, and the bank is the one the --bank
    // case wrote.
    EXPECT_EQ(relative.exitCode, 0) << relative.err;
    // The relative output name ends up inside the folder; 4410 frames is 0.1 s.
    EXPECT_EQ(wavAt(at(folderName + "/\xff.wav")).frames, 4410);
}

// Each input kind is tried three ways: --out given the input's own path, a symbolic link to it,
// and a hard link to it. Each must be refused with exit status 2 and leave the input's bytes
// untouched.
TEST_F(RenderToolCommandLine, OutNamingAnInputIsRefused)
{
    // By its own path, through a link and as a second name of the same file.
    enum class Way { samePath, link, hardLink };
    for (const auto& c : inputFiles())
        for (const auto way : { Way::samePath, Way::link, Way::hardLink })
        {
            SCOPED_TRACE(std::string(c.option) + " way " + std::to_string(int(way)));
            const auto input = at(std::string("input") + c.extension);
            // Only the same-path way uses the input's path as --out; the two link ways use
            // out.wav, which is created below.
            const auto out = way == Way::samePath ? input : at("out.wav");
            ASSERT_TRUE(writeBytes(input, c.bytes.data(), c.bytes.size()));
            if (way == Way::link)
            {
                // The symbolic link stores the absolute input path, so it resolves from any
                // working folder.
                ASSERT_EQ(::symlink(input.c_str(), out.c_str()), 0);
            }
            if (way == Way::hardLink)
            {
                // A hard link is a second name for the same file, so the two paths differ but name
                // one file.
                ASSERT_EQ(::link(input.c_str(), out.c_str()), 0);
            }
            const auto finished = render({ "--out", out, c.option, input });
            EXPECT_EQ(finished.exitCode, 2) << finished.err;
            EXPECT_NE(finished.err.find(std::string("--out names the file given to ") + c.option + " (" + input + ")"),
                      std::string::npos)
                << finished.err;
            // The input must still hold exactly the bytes written before the run.
            EXPECT_EQ(readBytes(input), c.bytes) << "the input is kept";
            ::unlink(out.c_str());
            ::unlink(input.c_str());
        }
}

// The snapshot tool must refuse each of these with exit status 2 and the named message, and must
// not create its --out-dir folder.
TEST_F(RenderToolCommandLine, TheSnapshotToolSaysWhichValuesItTakes)
{
    struct Case { std::vector<std::string> args; const char* said; };
    const Case cases[] = {
        { { "--program", "x" }, "--program takes a whole number from 0 to 127, not \"x\"" },
        { { "--program", "1e2" }, "--program takes a whole number from 0 to 127" },
        { { "--page", "4" }, "--page takes a whole number from 0 to 3, not \"4\"" },
        { { "--pixel-scale", "1.5" }, "--pixel-scale takes 1 or 2, not \"1.5\"" },
        { { "--scales", "0,3" }, "--scales takes GUI scale settings 0, 1 or 2 separated by commas, not \"0,3\"" },
        { { "--scales", "0,,1" }, "--scales takes GUI scale settings 0, 1 or 2" },
        { { "--program" }, "--program needs a value" },
        { { "--zoom", "2" }, "unknown option \"--zoom\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.said);
        std::vector<std::string> args { "--out-dir", at("pictures") };
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto finished = run(HALVEXA_SNAPSHOT_TOOL, args);
        EXPECT_EQ(finished.exitCode, 2) << finished.err;
        EXPECT_NE(finished.err.find(c.said), std::string::npos) << finished.err;
        EXPECT_FALSE(exists(at("pictures")));
    }
}
