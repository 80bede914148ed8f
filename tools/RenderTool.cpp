// Renders the synthesizer offline: a Standard MIDI File or a generated note in, a WAV file out.
// The options, their ranges and the exit statuses are in renderToolUsage (RenderToolOptions.cpp).
//
// Renders last at most ten minutes (kMaxRenderSeconds); a longer MIDI file or --seconds is refused.
// Every file named on the command line is opened by its bytes, which need not be UTF-8.

#include "core/bank/SharedRecordCopy.h"
#include "core/util/RegularFile.h"
#include "core/util/StdFile.h"
#include "editor/Version.h"
#include "patches/NordLead2Sysex.h"
#include "patches/ProgramFiles.h"
#include "tools/MidiFileInput.h"
#include "tools/OfflineRender.h"
#include "tools/RenderToolOptions.h"
#include "tools/StandardStreams.h"
#include "waves/pad/PadGenerator.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace
{
// Program, bank and SysEx files larger than this are none of them (a bank file is 503 KB).
constexpr size_t kMaxPatchFileBytes = 64 * 1024 * 1024;

int fail(const juce::String& message, int status = kRenderFailed)
{
    std::cerr << "halvexa_render_tool: " << message << "\n";
    if (status == kBadCommandLine)
        std::cerr << renderToolUsage();
    return status;
}

// The whole file, opened by its bytes; on failure why says which file and why not.
std::optional<std::string> readInput(const char* kind, const CommandLinePath& path, size_t maxBytes, juce::String& why)
{
    std::string reason;
    auto bytes = readRegularFile(path.bytes, maxBytes, &reason);
    if (!bytes)
        why = juce::String("cannot open ") + kind + path.shown() + ": " + juce::String(reason);
    return bytes;
}

// A layer whose wave could not be loaded plays nothing; one line each says which file and why.
// Returns how many layers that were.
int reportWavesNotLoaded(CHalvexa& processor)
{
    processor.waitForWaveLoads();
    int missing = 0;
    for (int layer = 0; layer < kNumLayers; ++layer)
    {
        const auto& loader = processor.getWaveLoader(layer);
        // What a reader left out of a wave that still plays (a loop it could not play) is said too.
        if (loader.getLoadNote() != WaveLoadNote::none)
            std::cerr << "halvexa_render_tool: layer " << char('A' + layer) << ": " << loader.describeLoadNote() << "\n";
        if (loader.getLoadError() == WaveLoadError::none)
            continue;
        ++missing;
        std::cerr << "halvexa_render_tool: layer " << char('A' + layer)
                  << " wave not loaded: " << loader.describeLoadFailure() << "\n";
    }
    return missing;
}

// The program, bank or SysEx programs the options name, in the processor; empty, or what failed.
juce::String loadPrograms(const RenderToolOptions& options, CHalvexa& processor)
{
    juce::String why;
    if (options.bank.given())
    {
        const auto bytes = readInput("bank file ", options.bank, kMaxPatchFileBytes, why);
        if (!bytes)
            return why;
        auto bank = std::make_unique<CProgramBank>();
        if (decodeBankFile(bytes->data(), bytes->size(), *bank) != PatchFileResult::ok)
            return "cannot read bank file " + options.bank.shown();
        std::memcpy(&processor.getBank(), bank.get(), sizeof(CProgramBank));
        processor.setCurrentProgram(options.programIndex);
    }
    else if (!options.sysex.given() && options.programIndexGiven)
        processor.setCurrentProgram(options.programIndex);  // of the starter bank
    if (options.sysex.given())
    {
        const auto bytes = readInput("", options.sysex, kMaxPatchFileBytes, why);
        if (!bytes)
            return why;
        // Named as the processor names programs after a file (the shown name is valid UTF-8).
        const auto name = nord_lead2::programNameForFile(juce::File(options.sysex.shown()));
        const int imported = processor.importNordLead2Bytes(reinterpret_cast<const uint8_t*>(bytes->data()),
                                                            bytes->size(), name, 0);
        if (imported == 0)
            return "no Nord Lead 2 program in " + options.sysex.shown();
        std::cerr << "halvexa_render_tool: imported " << imported << (imported == 1 ? " program" : " programs")
                  << " from " << options.sysex.shown() << "\n";
        processor.setCurrentProgram(options.programIndex);
    }
    if (options.program.given())
    {
        const auto bytes = readInput("program file ", options.program, kMaxPatchFileBytes, why);
        if (!bytes)
            return why;
        CProgram program;
        if (decodeProgramFile(bytes->data(), bytes->size(), program) != PatchFileResult::ok)
            return "cannot read program file " + options.program.shown();
        {
            const juce::ScopedLock lock(processor.getRenderLock());
            copySharedProgram(processor.getCurrentProgramRecord(), program);
        }
        processor.loadProgramWaves();  // the program's own waves, not those of the one it replaced
    }
    return {};
}

// The render as a WAV file in memory: the header is completed last, and the target is then
// written as any file the user names is (see replacePathAtomically), or to standard output.
bool encodeWav(const juce::AudioBuffer<float>& audio, int channels, double sampleRate, juce::MemoryBlock& wavBytes)
{
    auto stream = std::make_unique<juce::MemoryOutputStream>(wavBytes, false);
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(stream.get(), sampleRate, unsigned(channels), 32, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();  // the writer owns it now
    return writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
}
} // namespace

int main(int argc, char** argv)
{
    // Before the framework opens anything that could take a closed descriptor.
    const auto streams = takeStandardStreams();
    juce::ScopedJuceInitialiser_GUI juce;
    RenderToolOptions options;
    juce::String why;
    if (!parseRenderToolOptions(argc, argv, options, why) || !outputSparesInputs(options, why))
        return fail(why, kBadCommandLine);
    if (options.action == RenderToolOptions::Action::help)
    {
        std::cout << renderToolUsage();
        return kRendered;
    }
    if (options.action == RenderToolOptions::Action::version)
    {
        std::cout << "halvexa_render_tool " << getVersionText() << "\n";
        return kRendered;
    }
    if (options.toStandardOutput && !streams.outputOpen)
        return fail("cannot write to standard output: it is closed");

    auto& request = options.request;
    double played = options.noteLength;
    if (options.midi.given())
    {
        const auto bytes = readInput("MIDI file ", options.midi, kMaxMidiFileBytes, why);
        if (!bytes)
            return fail(why);
        const auto status = readMidiFileBytes(bytes->data(), bytes->size(), request.midi, played);
        if (status == MidiFileStatus::tooLong)
            return fail("MIDI file " + options.midi.shown() + " plays longer than "
                        + juce::String(int(kMaxRenderSeconds)) + " s (the longest render)");
        if (status != MidiFileStatus::ok)
            return fail("cannot read MIDI file " + options.midi.shown());
    }
    else
        addNote(request.midi, options.note, options.velocity, 0.0, options.noteLength);
    // A second more for the release, but never past the longest render for what plays within it.
    if (!options.secondsGiven)
        request.seconds = std::min(played + 1.0, std::max(played, longestRenderSeconds(request.sampleRate)));

    request.randomSeed = kRenderToolRandomSeed;
    setPadPhaseSeed(kRenderToolRandomSeed);
    CHalvexa processor;
    why = loadPrograms(options, processor);
    if (why.isNotEmpty())
        return fail(why);

    // Offline: every wave, PAD sets included, is in before the first block.
    processor.waitForWaveLoads();
    auto result = renderOffline(processor, request);
    if (result.error.isNotEmpty())
        return fail(result.error);
    const int wavesMissing = reportWavesNotLoaded(processor);

    juce::MemoryBlock wavBytes;
    if (!encodeWav(result.audio, result.audio.getNumChannels(), request.sampleRate, wavBytes))
        return fail("cannot make a WAV file with these settings");
    const juce::String target = options.toStandardOutput ? juce::String("standard output") : options.out.shown();
    if (options.toStandardOutput)
    {
        if (std::fwrite(wavBytes.getData(), 1, wavBytes.getSize(), stdout) != wavBytes.getSize()
            || std::fflush(stdout) != 0)
            return fail("cannot write to standard output");
    }
    else if (!replacePathAtomically(options.out.bytes, wavBytes.getData(), wavBytes.getSize(), &why))
        return fail("cannot write " + target + ": " + why);

    // A batch must not take a render with a silent layer for a good one.
    if (wavesMissing > 0 && !options.allowMissingWaves)
        return fail("the WAV file was written to " + target + ", but " + juce::String(wavesMissing)
                        + (wavesMissing == 1 ? " layer" : " layers")
                        + " played without its wave (--allow-missing-waves accepts that)",
                    kRenderedWithoutWave);
    return kRendered;
}
