// Renders the synthesizer offline: a Standard MIDI File or a generated note in, a WAV file out.
//
//   halvexa_render_tool --out out.wav [--midi song.mid | --note 69 --velocity 100 --length 1]
//                       [--seconds 2] [--rate 44100] [--block 512] [--quality 0|1|2]
//                       [--bank bank.fxb [--program-index N] | --program program.fxp
//                        | --sysex dump.syx [--program-index N]]
//                       [--param INDEX=VALUE ...] [--all-outputs]
//
// Renders last at most ten minutes (kMaxRenderSeconds); a longer MIDI file or --seconds is refused.

#include "core/util/ChildFile.h"
#include "core/util/StdFile.h"
#include "patches/ProgramFiles.h"
#include "tools/MidiFileInput.h"
#include "tools/OfflineRender.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <cstring>
#include <iostream>
#include <memory>

namespace
{
constexpr const char* kUsage =
    "usage: halvexa_render_tool --out out.wav [--midi song.mid | --note 69 --velocity 100 --length 1]\n"
    "                           [--seconds 2] [--rate 44100] [--block 512] [--quality 0|1|2]\n"
    "                           [--bank bank.fxb [--program-index N] | --program program.fxp\n"
    "                            | --sysex dump.syx [--program-index N]]\n"
    "                           [--param INDEX=VALUE ...] [--all-outputs]\n"
    "  --sysex imports the Nord Lead 2 programs of a .syx, .ngf or .mid file into programs 0, 1, ...\n"
    "  and plays program --program-index (0 when not given).\n"
    "  --out - writes the WAV file to standard output.\n"
    "renders last at most 600 s (and 28,800,000 frames); the rate must lie in 1000..800000 Hz\n";

int fail(const juce::String& message)
{
    std::cerr << "halvexa_render_tool: " << message << "\n" << kUsage;
    return 1;
}

// A layer whose wave could not be loaded plays nothing; one line each says which file and why.
void reportWavesNotLoaded(CHalvexa& processor)
{
    processor.waitForWaveLoads();
    for (int layer = 0; layer < kNumLayers; ++layer)
    {
        const auto failure = processor.getWaveLoader(layer).describeLoadFailure();
        if (failure.isNotEmpty())
            std::cerr << "halvexa_render_tool: layer " << char('A' + layer) << " wave not loaded: " << failure << "\n";
    }
}

} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    RenderRequest request;
    juce::File outFile, midiFile, bankFile, programFile, sysexFile;
    juce::String outPath;
    int programIndex = 0;
    int note = 69, velocity = 100;
    double noteLength = 1.0;
    bool secondsGiven = false, allOutputs = false;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg(argv[i]);
        const bool hasValue = i + 1 < argc;
        const juce::String value = hasValue ? juce::String(argv[i + 1]) : juce::String();
        auto take = [&] { ++i; return value; };
        if (arg == "--help")
        {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--out" && hasValue) { outPath = take(); outFile = commandLineFile(outPath); }
        else if (arg == "--midi" && hasValue) midiFile = commandLineFile(take());
        else if (arg == "--bank" && hasValue) bankFile = commandLineFile(take());
        else if (arg == "--program" && hasValue) programFile = commandLineFile(take());
        else if (arg == "--sysex" && hasValue) sysexFile = commandLineFile(take());
        else if (arg == "--program-index" && hasValue) programIndex = take().getIntValue();
        else if (arg == "--note" && hasValue) note = take().getIntValue();
        else if (arg == "--velocity" && hasValue) velocity = take().getIntValue();
        else if (arg == "--length" && hasValue) noteLength = take().getDoubleValue();
        else if (arg == "--seconds" && hasValue) { request.seconds = take().getDoubleValue(); secondsGiven = true; }
        else if (arg == "--rate" && hasValue) request.sampleRate = take().getDoubleValue();
        else if (arg == "--block" && hasValue) request.blockSize = take().getIntValue();
        else if (arg == "--quality" && hasValue) request.renderQuality = take().getIntValue();
        else if (arg == "--param" && hasValue)
        {
            const auto text = take();
            if (!text.containsChar('='))
                return fail("--param takes INDEX=VALUE");
            request.parameters.emplace_back(text.upToFirstOccurrenceOf("=", false, false).getIntValue(),
                                            text.fromFirstOccurrenceOf("=", false, false).getFloatValue());
        }
        else if (arg == "--all-outputs") allOutputs = true;
        else return fail("unknown or incomplete option " + arg);
    }
    if (outPath.isEmpty())
        return fail("--out is required");
    if (note < 0 || note > 127 || velocity < 1 || velocity > 127)
        return fail("--note takes 0..127 and --velocity 1..127");

    double length = noteLength + 1.0;
    if (midiFile != juce::File())
    {
        const auto status = readMidiFileForRender(midiFile, request.midi, length);
        if (status == MidiFileStatus::tooLong)
            return fail("MIDI file " + midiFile.getFullPathName() + " plays longer than "
                        + juce::String(int(kMaxRenderSeconds)) + " s (the longest render)");
        if (status != MidiFileStatus::ok)
            return fail("cannot read MIDI file " + midiFile.getFullPathName());
        length += 1.0;
    }
    else
        addNote(request.midi, note, velocity, 0.0, noteLength);
    if (!secondsGiven)
        request.seconds = length;

    CHalvexa processor;
    if (bankFile != juce::File())
    {
        auto bank = std::make_unique<CProgramBank>();
        if (readBankFile(bankFile, *bank) != PatchFileResult::ok)
            return fail("cannot read bank file " + bankFile.getFullPathName());
        std::memcpy(&processor.getBank(), bank.get(), sizeof(CProgramBank));
        if (programIndex < 0 || programIndex >= kNumPrograms)
            return fail("--program-index takes 0..127");
        processor.setCurrentProgram(programIndex);
    }
    if (sysexFile != juce::File())
    {
        if (programIndex < 0 || programIndex >= kNumPrograms)
            return fail("--program-index takes 0..127");
        const int imported = processor.importNordLead2File(sysexFile, 0);
        if (imported == 0)
            return fail("no Nord Lead 2 program in " + sysexFile.getFullPathName());
        std::cerr << "halvexa_render_tool: imported " << imported << (imported == 1 ? " program" : " programs")
                  << " from " << sysexFile.getFullPathName() << "\n";
        processor.setCurrentProgram(programIndex);
    }
    if (programFile != juce::File())
    {
        if (processor.loadProgramFileIntoCurrent(programFile) != PatchFileResult::ok)
            return fail("cannot read program file " + programFile.getFullPathName());
        processor.loadProgramWaves();  // the program's own waves, not those of the one it replaced
    }

    // Offline: every wave, PAD sets included, is in before the first block.
    processor.waitForWaveLoads();
    auto result = renderOffline(processor, request);
    if (result.error.isNotEmpty())
        return fail(result.error);
    reportWavesNotLoaded(processor);

    const int channels = allOutputs ? result.audio.getNumChannels() : std::min(2, result.audio.getNumChannels());
    // The whole file is made in memory first: the WAV header is completed last, and the target is
    // then written as any file the user names is (see replaceFileAtomically), or to standard output.
    juce::MemoryBlock wavBytes;
    {
        auto stream = std::make_unique<juce::MemoryOutputStream>(wavBytes, false);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer(
            wav.createWriterFor(stream.get(), request.sampleRate, unsigned(channels), 32, {}, 0));
        if (writer == nullptr)
            return fail("cannot write a WAV file with these settings");
        stream.release();   // the writer owns it now
        if (!writer->writeFromAudioSampleBuffer(result.audio, 0, result.audio.getNumSamples()))
            return fail("write failed");
    }
    if (outPath == "-")
    {
        if (std::fwrite(wavBytes.getData(), 1, wavBytes.getSize(), stdout) != wavBytes.getSize()
            || std::fflush(stdout) != 0)
            return fail("cannot write to standard output");
        return 0;
    }
    juce::String whyNot;
    if (!replaceFileAtomically(outFile, wavBytes.getData(), wavBytes.getSize(), &whyNot))
        return fail("cannot write " + outFile.getFullPathName() + ": " + whyNot);
    return 0;
}
