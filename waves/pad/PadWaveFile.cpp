/*
 * Turns float waves into 16-bit samples and writes them as a mono 16-bit WAV at kOutputRate into
 * memory; the finished bytes then go to replaceCacheFile.
 */
#include "waves/pad/PadWaveFile.h"

#include "core/util/StdFile.h"
#include "waves/pad/PadParams.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>

std::vector<int16_t> quantisePadWave(const std::vector<float>& wave)
{
    std::vector<int16_t> out(wave.size());
    for (size_t i = 0; i < wave.size(); ++i)
        out[i] = int16_t(std::clamp(std::trunc(double(wave[i]) * 32768.0), -32768.0, 32767.0));
    return out;
}

bool writePadWav(const juce::File& file, const std::vector<int16_t>& samples)
{
    juce::MemoryBlock bytes;
    {
        // The writer is destroyed at the end of this block, so it is done with the bytes before
        // they are written to disk.
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer(format.createWriterFor(
            new juce::MemoryOutputStream(bytes, false), padwave::kOutputRate, 1, 16, {}, 0));
        if (writer == nullptr)
            return false;
        // The writer takes 32-bit full scale and keeps the top 16 bits: each value moved up by 16
        // bits (exact in 64 bits) comes back unchanged.
        std::vector<int> wide(samples.size());
        for (size_t i = 0; i < samples.size(); ++i)
            wide[i] = int(int64_t(samples[i]) * 65536);
        const int* channels[] = { wide.data(), nullptr };
        if (!writer->write(channels, int(wide.size())) || !writer->flush())
            return false;
    }
    // Nothing reaches the file unless the whole WAV was written to memory.
    return replaceCacheFile(file, bytes.getData(), bytes.getSize());
}
