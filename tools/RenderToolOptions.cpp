/*
 * Reads the render tool's command line into RenderToolOptions and its RenderRequest, one flag or
 * option-and-value pair at a time, then checks the combinations. parseRenderToolOptions runs
 * first; outputSparesInputs, called after it, refuses an output that is one of the input files.
 * Numbers go through the strict readers of CommandLineNumbers and paths through commandLinePath.
 * renderToolUsage builds the help text, taking the block, length, rate and parameter limits from
 * the constants the parser checks against.
 */
#include "tools/RenderToolOptions.h"

#include "core/bank/ProgramBank.h"
#include "processor/HostParameterTable.h"
#include "processor/HostRate.h"
#include "core/util/Utf8Text.h"
#include "tools/CommandLineNumbers.h"

#include <string_view>
#include <utility>

#include <sys/stat.h>

namespace
{
constexpr int kMaxNote = 127;

juce::String shown(std::string_view text)
{
    return stringFromUntrustedUtf8(text.data(), text.size());
}

// INDEX=VALUE: a host parameter's index and its value 0..1.
bool takeParameter(std::string_view text, RenderRequest& request, juce::String& why)
{
    // Splits at the first "="; a second one stays in VALUE and makes it no number: "3=0.5=1" is
    // refused.
    const auto equals = text.find('=');
    if (equals == std::string_view::npos)
    {
        why = "--param takes INDEX=VALUE, not \"" + shown(text) + "\"";
        return false;
    }
    int index = 0;
    double value = 0.0;
    // Both parts are checked before anything is stored, so a refusal adds nothing; "0=0.75" adds
    // index 0 with 0.75.
    if (!takeWholeNumber("--param INDEX", text.substr(0, equals), 0, kNumHostParameters - 1, index, why)
        || !takeDecimalNumber("--param VALUE", text.substr(equals + 1), 0.0, 1.0, value, why))
        return false;
    // Every --param is kept in order, so a later one for the same index is applied after the
    // earlier.
    request.parameters.emplace_back(index, float(value));
    return true;
}

// Both name the same regular file, by whatever path.
bool sameRegularFile(const CommandLinePath& a, const CommandLinePath& b)
{
    struct stat first {}, second {};
    // stat follows links, and device and inode numbers are compared, so two spellings, a hard link
    // or a symbolic link to the file all match. Only a regular file counts: an output that does
    // not exist yet, or a device such as /dev/null, never matches.
    return a.given() && b.given() && ::stat(a.bytes.c_str(), &first) == 0 && ::stat(b.bytes.c_str(), &second) == 0
           && S_ISREG(first.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
} // namespace

juce::String renderToolUsage()
{
    // The closing line's 600 s and 28,800,000 frames are written out, not taken from
    // kMaxRenderSeconds and kMaxRenderFrames.
    return juce::String(
               "usage: halvexa_render_tool --out out.wav [--midi song.mid | --note 69 --velocity 100 --length 1]\n"
               "                           [--seconds 2] [--rate 44100] [--block 512] [--quality 0|1|2]\n"
               "                           [--bank bank.fxb | --sysex dump.syx] [--program-index N]\n"
               "                           [--program program.fxp] [--param INDEX=VALUE ...] [--all-outputs]\n"
               "                           [--allow-missing-waves]\n"
               "       halvexa_render_tool -h | --help | --version\n"
               "  --note 0..127, --velocity 1..127, --program-index 0..127, --quality 0, 1 or 2 and\n"
               "  --block 1..")
           + juce::String(kMaxRenderBlockSize) + " take whole numbers; --length and --seconds take 0.."
           + juce::String(int(kMaxRenderSeconds)) + " (seconds),\n  --rate "
           + juce::String(int(kMinHostRate)) + ".." + juce::String(int(kMaxHostRate))
           + " (Hz), --param INDEX 0.." + juce::String(kNumHostParameters - 1) + " and VALUE 0..1.\n"
           "  --sysex imports the Nord Lead 2 programs of a .syx, .ngf or .mid file into programs 0, 1, ...\n"
           "  --program-index plays that program of the --bank file, of the imported programs or, without\n"
           "  either, of the starter bank (program 0 when not given); --program plays the program file's\n"
           "  own program and takes no --program-index.\n"
           "  Without --seconds the render lasts as long as the note or the MIDI file and one second more,\n"
           "  or up to the longest render when that is less.\n"
           "  --out - writes the WAV file to standard output; --out may not name an input file.\n"
           "  --all-outputs writes ten channels: the master pair, then the pairs of layers A to D.\n"
           "  --allow-missing-waves: a layer whose wave cannot be loaded plays nothing; the WAV file is\n"
           "  written either way, and without this option the exit status then is 3.\n"
           "renders last at most 600 s (and 28,800,000 frames)\n"
           "exit status: 0 rendered, 1 failed, 2 unusable command line, 3 rendered with a layer's wave missing\n";
}

// Help or version stops the parse with true at once, leaving later arguments unread and --out
// unchecked. Otherwise a later option of the same name overwrites an earlier one, except --param,
// which adds. programIndexGiven and secondsGiven take the reader's result, so they say whether the
// option was given and read.
bool parseRenderToolOptions(int argc, const char* const* argv, RenderToolOptions& options, juce::String& why)
{
    auto& request = options.request;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg(argv[i]);
        if (arg == "-h" || arg == "--help")
        {
            options.action = RenderToolOptions::Action::help;
            return true;
        }
        if (arg == "--version")
        {
            options.action = RenderToolOptions::Action::version;
            return true;
        }
        if (arg == "--all-outputs")
        {
            request.allOutputs = true;
            continue;
        }
        if (arg == "--allow-missing-waves")
        {
            options.allowMissingWaves = true;
            continue;
        }

        // Every option not handled above takes exactly the next argument as its value, even one
        // that looks like an option: "--out --midi" names a file called "--midi".
        static constexpr std::string_view kTakingValues[] = {
            "--out", "--midi", "--bank", "--program", "--sysex", "--program-index", "--note", "--velocity",
            "--length", "--seconds", "--rate", "--block", "--quality", "--param",
        };
        bool known = false;
        for (const auto name : kTakingValues)
            known = known || arg == name;
        if (!known)
        {
            why = "unknown option \"" + shown(arg) + "\"";
            return false;
        }
        if (i + 1 >= argc)
        {
            why = shown(arg) + " needs a value";
            return false;
        }
        const std::string_view value(argv[++i]);
        bool ok = true;
        if (arg == "--out")
        {
            // A lone "-" means standard output; out then stays empty, so the later path checks
            // pass over it.
            options.toStandardOutput = value == "-";
            options.out = options.toStandardOutput ? CommandLinePath() : commandLinePath(value);
            ok = options.toStandardOutput || options.out.given();
        }
        else if (arg == "--midi")
            ok = (options.midi = commandLinePath(value)).given();
        else if (arg == "--bank")
            ok = (options.bank = commandLinePath(value)).given();
        else if (arg == "--program")
            ok = (options.program = commandLinePath(value)).given();
        else if (arg == "--sysex")
            ok = (options.sysex = commandLinePath(value)).given();
        else if (arg == "--program-index")
            ok = options.programIndexGiven
                = takeWholeNumber(arg, value, 0, kNumPrograms - 1, options.programIndex, why);
        else if (arg == "--note")
            ok = takeWholeNumber(arg, value, 0, kMaxNote, options.note, why);
        else if (arg == "--velocity")
            ok = takeWholeNumber(arg, value, 1, 127, options.velocity, why);
        else if (arg == "--length")
            ok = takeDecimalNumber(arg, value, 0.0, kMaxRenderSeconds, options.noteLength, why);
        else if (arg == "--seconds")
            ok = options.secondsGiven = takeDecimalNumber(arg, value, 0.0, kMaxRenderSeconds, request.seconds, why);
        else if (arg == "--rate")
            ok = takeDecimalNumber(arg, value, kMinHostRate, kMaxHostRate, request.sampleRate, why);
        else if (arg == "--block")
            ok = takeWholeNumber(arg, value, 1, kMaxRenderBlockSize, request.blockSize, why);
        else if (arg == "--quality")
            ok = takeWholeNumber(arg, value, 0, 2, request.renderQuality, why);
        else if (arg == "--param")
            ok = takeParameter(value, request, why);
        if (!ok)
        {
            // The path options leave why untouched, so an empty why here means an empty path; the
            // number readers fill it when they refuse.
            if (why.isEmpty())
                why = shown(arg) + " takes a path";
            return false;
        }
    }
    // Checked after the loop, so --out may come anywhere among the options.
    if (!options.out.given() && !options.toStandardOutput)
    {
        why = "--out is required";
        return false;
    }
    if (options.programIndexGiven && options.program.given())
    {
        why = "--program-index cannot go with --program: the program file's own program plays";
        return false;
    }
    return true;
}

// Only files that exist are compared, so a new output path passes; for standard output nothing is
// compared.
bool outputSparesInputs(const RenderToolOptions& options, juce::String& why)
{
    const std::pair<const char*, const CommandLinePath*> inputs[] = {
        { "--midi", &options.midi }, { "--bank", &options.bank }, { "--program", &options.program },
        { "--sysex", &options.sysex },
    };
    for (const auto& [name, path] : inputs)
        if (!options.toStandardOutput && sameRegularFile(options.out, *path))
        {
            // For example, --midi song.mid --out ./song.mid is refused here, since both name the
            // same file.
            why = "--out names the file given to " + juce::String(name) + " (" + path->shown()
                  + "): the WAV file would replace it";
            return false;
        }
    return true;
}
