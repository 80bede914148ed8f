// Loading and upsampling samples: file-rate frames per second for a long 16-bit stereo WAV read
// from memory, and for every instrument of a General MIDI SoundFont read from disk.

#include "waves/CInputStream.h"
#include "waves/CWaveSet.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
// One minute of 16-bit stereo at 44.1 kHz, written by the framework's WAV writer.
const juce::MemoryBlock& longStereoWav()
{
    // The static initialiser builds the file once per process, so file creation stays outside
    // every timed iteration. Sixty seconds of 44100 stereo 16-bit frames is 10,584,000 bytes of
    // sample data.
    static const juce::MemoryBlock block = [] {
        juce::MemoryBlock b;
        auto* out = new juce::MemoryOutputStream(b, false);
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer(format.createWriterFor(out, 44100.0, 2, 16, {}, 0));
        juce::AudioBuffer<float> buffer(2, 44100);
        // Each channel gets a 0.4-amplitude sine at a different step (0.05 and 0.031 rad per
        // sample), so the two channels differ.
        for (int i = 0; i < 44100; ++i)
        {
            buffer.setSample(0, i, 0.4f * float(std::sin(0.05 * i)));
            buffer.setSample(1, i, 0.4f * float(std::sin(0.031 * i)));
        }
        // The one-second buffer is written 60 times, giving 2,646,000 frames.
        for (int second = 0; second < 60; ++second)
            writer->writeFromAudioSampleBuffer(buffer, 0, 44100);
        // Destroying the writer before returning finishes the file, so b holds the complete WAV.
        writer.reset();
        return b;
    }();
    return block;
}

void BM_LoadLongStereoWav(benchmark::State& state)
{
    const auto& wav = longStereoWav();
    int64_t frames = 0;
    for (auto _ : state)
    {
        // Each iteration builds a fresh stream over the same bytes, so every load starts at the
        // file's beginning.
        CMemoryInputStream stream(wav.getData(), wav.getSize());
        Wave wave;
        if (!wave.loadWav(stream))
        {
            state.SkipWithError("the WAV did not load");
            return;
        }
        // Frames accumulate over all iterations as numFrames halved, and SetItemsProcessed reports
        // the total at the end.
        frames += wave.numFrames / 2;
        benchmark::DoNotOptimize(wave.samples.get());
    }
    state.SetItemsProcessed(frames);
}

void BM_LoadWholeSoundFont(benchmark::State& state)
{
    const juce::String path = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    // The file is opened once, and the same stream is reused for every instrument in every
    // iteration.
    auto stream = CStdFileInputStream::open(path);
    if (stream == nullptr)
    {
        state.SkipWithError("TimGM6mb.sf2 is not installed");
        return;
    }
    // Instruments are counted once, before timing starts.
    const int instruments = countSoundFontInstruments(*stream);
    int64_t frames = 0;
    // One iteration loads every instrument in turn; each load adds the halved frame count of all
    // its waves.
    for (auto _ : state)
        for (int i = 0; i < instruments; ++i)
        {
            CWaveSet set;
            set.loadSoundFont(*stream, i);
            for (const auto& w : set.waves)
                frames += w->numFrames / 2;
        }
    state.SetItemsProcessed(frames);
}
} // namespace

BENCHMARK(BM_LoadLongStereoWav)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWholeSoundFont)->Unit(benchmark::kMillisecond);
