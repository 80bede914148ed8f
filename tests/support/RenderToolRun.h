#pragma once
// Runs the built render tool with the given options, writing into a WAV file, and reads what it
// wrote back for measuring.

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

struct RenderToolRun
{
    bool ok = false;
    juce::String error;  // the tool's output when it failed, or why the WAV could not be read
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
};

inline RenderToolRun runRenderTool(juce::StringArray options, const juce::File& wav)
{
    RenderToolRun run;
    options.insert(0, HALVEXA_RENDER_TOOL);
    options.insert(1, "--out");
    options.insert(2, wav.getFullPathName());
    juce::ChildProcess tool;
    if (!tool.start(options))
    {
        run.error = "the render tool did not start";
        return run;
    }
    const auto output = tool.readAllProcessOutput();
    // The streams may close before the exit status is in; until then it reads as 0.
    if (!tool.waitForProcessToFinish(60000) || tool.getExitCode() != 0)
    {
        run.error = output;
        return run;
    }
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader(format.createReaderFor(wav.createInputStream().release(), true));
    if (reader == nullptr)
    {
        run.error = "no WAV file written";
        return run;
    }
    run.audio.setSize(int(reader->numChannels), int(reader->lengthInSamples));
    run.sampleRate = reader->sampleRate;
    run.ok = reader->read(&run.audio, 0, run.audio.getNumSamples(), 0, true, true);
    if (!run.ok)
        run.error = "the WAV file could not be read";
    return run;
}
