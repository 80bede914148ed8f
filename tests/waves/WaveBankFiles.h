#pragma once
// Wave banks built inside a test's data folder: WAV bytes, ZIP archives and SoundFont files.

#include "RiffBuilder.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <utility>
#include <vector>

namespace wavebank
{
// One sine cycle of frames samples at 44.1 kHz (a "smpl" chunk without loops marks it a cycle).
inline riff::Bytes sineCycle(int frames)
{
    std::vector<int16_t> cycle(static_cast<size_t>(frames));
    for (size_t i = 0; i < cycle.size(); ++i)
        cycle[i] = int16_t(std::lround(20000.0 * std::sin(2.0 * M_PI * double(i) / frames)));
    return riff::wav16(cycle, 1, 44100, riff::smpl(60, 0, {}));
}

// A SoundFont with instruments that each play one looped sine sample of root key 69 at 440 Hz
// (100 frames at 44 kHz: one cycle), looped whole.
inline riff::Bytes sineSoundFont(const std::vector<std::string>& instrumentNames)
{
    riff::SoundFont sf;
    const int frames = 100;
    for (int i = 0; i < frames + 46; ++i)
        sf.data.push_back(int16_t(std::lround(16000.0 * std::sin(2.0 * M_PI * i / frames))));
    for (size_t i = 0; i < instrumentNames.size(); ++i)
    {
        sf.instruments.push_back({ instrumentNames[i], uint16_t(i) });
        sf.bags.push_back({ uint16_t(sf.generators.size()) });
        sf.generators.push_back({ 54, 1 });  // loop continuously
        sf.generators.push_back({ 53, 0 });  // sample 0
    }
    sf.instruments.push_back({ "EOI", uint16_t(instrumentNames.size()) });
    sf.bags.push_back({ uint16_t(sf.generators.size()) });
    sf.samples = { { "Sine", 0, uint32_t(frames), 0, uint32_t(frames), 44000, 69 }, { "EOS", 0, 0, 0, 0, 0, 0 } };
    return sf.build();
}

inline void write(const juce::File& file, const riff::Bytes& bytes)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData(bytes.data(), bytes.size());
}

// A ZIP archive of (entry name, bytes), in this order.
inline void writeZip(const juce::File& file, const std::vector<std::pair<juce::String, riff::Bytes>>& entries)
{
    juce::ZipFile::Builder builder;
    // ZIP dates start in 1980: an earlier one (such as a default Time, 1970) shifts a negative year.
    const juce::Time date(2020, 0, 1, 0, 0);
    for (const auto& [name, bytes] : entries)
        builder.addEntry(new juce::MemoryInputStream(bytes.data(), bytes.size(), true), 6, name, date);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out(file);
    builder.writeToStream(out, nullptr);
}
// The bytes of an archive of one entry, stored at level 0 (else deflated), whose central directory
// then declares `declared` bytes for it, whatever it holds.
inline juce::MemoryBlock archiveDeclaring(const juce::String& name, const riff::Bytes& bytes, int level,
                                          uint32_t declared)
{
    juce::ZipFile::Builder builder;
    builder.addEntry(new juce::MemoryInputStream(bytes.data(), bytes.size(), true), level, name,
                     juce::Time(2020, 0, 1, 0, 0));
    juce::MemoryOutputStream out;
    builder.writeToStream(out, nullptr);
    auto block = out.getMemoryBlock();
    auto* b = static_cast<uint8_t*>(block.getData());
    for (size_t i = 0; i + 46 < block.getSize(); ++i)
        if (b[i] == 'P' && b[i + 1] == 'K' && b[i + 2] == 1 && b[i + 3] == 2)
            for (int k = 0; k < 4; ++k)
                b[i + 24 + size_t(k)] = uint8_t(declared >> (8 * k));
    return block;
}
} // namespace wavebank
