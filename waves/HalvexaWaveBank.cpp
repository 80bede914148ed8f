/*
 * Computes the built-in wave bank: single-cycle waves from additive sine series and one-second
 * seamless loops from whole-hertz partials, each encoded by makeWav16 as a 16-bit mono WAV with a
 * smpl chunk, then zipped in table order. bankWaves pairs each name with a generator;
 * halvexaWaveNames reads only the names, while makeHalvexaWaveBank runs every generator on each
 * call.
 */
#include "waves/HalvexaWaveBank.h"

#include <cmath>
#include <functional>

namespace
{
constexpr int kRate = 44100;
constexpr int kCycleFrames = 1024;  // one cycle of about 43 Hz
constexpr int kHarmonics = 96;      // few enough that the cycle stays band-limited when played high
constexpr double kTwoPi = 6.283185307179586;

// writeInt stores its value little-endian, as RIFF wants; the cast only passes the bit pattern
// through.
void put32(juce::MemoryOutputStream& out, uint32_t v) { out.writeInt(int(v)); }

// One cycle as a sum of sine harmonics with amplitude amp(k) (k from 1), scaled to peak at 0.9.
std::vector<int16_t> additiveCycle(const std::function<double(int)>& amp, const std::function<double(int)>& phase)
{
    std::vector<double> x(kCycleFrames, 0.0);
    // Harmonic k runs exactly k periods over the 1024 frames, so the cycle joins end to start;
    // zero amplitudes are skipped, saving a pass of 1024 sines each.
    for (int k = 1; k <= kHarmonics; ++k)
    {
        const double a = amp(k);
        if (a == 0.0)
            continue;
        for (int i = 0; i < kCycleFrames; ++i)
            x[size_t(i)] += a * std::sin(kTwoPi * k * i / kCycleFrames + phase(k));
    }
    // Starting at 1e-9 keeps the division finite for an all-zero cycle, which then stays silent.
    double peak = 1e-9;
    for (double v : x)
        peak = std::max(peak, std::abs(v));
    std::vector<int16_t> out(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        out[i] = int16_t(std::lround(x[i] / peak * 0.9 * 32767.0));
    return out;
}

double zeroPhase(int) { return 0.0; }

// A loop of frames samples whose partials (Hz, amplitude) all complete whole cycles in it.
std::vector<int16_t> loopOf(int frames, const std::vector<std::pair<double, double>>& partials,
                            const std::function<double(double)>& envelope)
{
    // With frames = 44100 a partial of hz completes exactly hz cycles, e.g. 262 Hz gives 262, so
    // every whole-hertz partial ends in phase.
    std::vector<double> x(size_t(frames), 0.0);
    for (const auto& [hz, a] : partials)
        for (int i = 0; i < frames; ++i)
            x[size_t(i)] += a * std::sin(kTwoPi * hz * i / kRate);
    double peak = 1e-9;
    for (int i = 0; i < frames; ++i)
    {
        // The envelope takes the position 0..1 and is applied before the peak is found, so the 0.8
        // × 32767 scaling measures the shaped signal.
        x[size_t(i)] *= envelope(double(i) / frames);
        peak = std::max(peak, std::abs(x[size_t(i)]));
    }
    std::vector<int16_t> out(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        out[i] = int16_t(std::lround(x[i] / peak * 0.8 * 32767.0));
    return out;
}

struct BankWave
{
    const char* name;
    std::function<juce::MemoryBlock()> make;
};

// The default layout has loopEnd equal to loopStart (both 0), so makeWav16 writes no loop.
juce::MemoryBlock cycle(const std::function<double(int)>& amp, const std::function<double(int)>& phase = zeroPhase)
{
    WavLayout layout;
    layout.singleCycle = true;
    return makeWav16(additiveCycle(amp, phase), layout);
}

// One second at 44.1 kHz, looped whole; partials on whole hertz so the loop is seamless. Root key 60
// (262 Hz is within 3 cents of it).
juce::MemoryBlock secondLoop(const std::vector<std::pair<double, double>>& partials,
                             const std::function<double(double)>& envelope)
{
    WavLayout layout;
    layout.rootKey = 60;
    layout.loopStart = 0;
    // loopEnd is inclusive, so 44099 makes the loop all 44100 frames.
    layout.loopEnd = kRate - 1;
    return makeWav16(loopOf(kRate, partials, envelope), layout);
}

std::vector<std::pair<double, double>> choirPartials()
{
    std::vector<std::pair<double, double>> p;
    // Three slightly detuned voices with a vowel-like spectral hump around the 3rd to 5th harmonic.
    for (double base : { 261.0, 262.0, 263.0 })
        for (int k = 1; k <= 24; ++k)
        {
            // Humps centred on harmonic 4 (width 2.5) and, at 0.3 weight, harmonic 11 (width 3);
            // e.g. k = 4 gives 0.0375 + 1 + 0.0013 ≈ 1.039, divided by 3 for the three voices ≈
            // 0.346; 72 partials in all.
            const double formant = std::exp(-std::pow((k - 4.0) / 2.5, 2.0)) + 0.3 * std::exp(-std::pow((k - 11.0) / 3.0, 2.0));
            p.emplace_back(base * k, (0.15 / k + formant) / 3.0);
        }
    return p;
}

// 263 Hz beside 262 Hz beats once a second, which also completes exactly within the one-second
// loop.
std::vector<std::pair<double, double>> glassPartials()
{
    // Inharmonic, bell-like ratios rounded to whole hertz.
    return { { 262.0, 1.0 }, { 720.0, 0.5 }, { 1411.0, 0.3 }, { 2331.0, 0.2 }, { 3483.0, 0.12 }, { 263.0, 0.5 } };
}

// Built once on first use; this table's order is the archive order and the order of the names.
const std::vector<BankWave>& bankWaves()
{
    // Triangle shifts harmonics 3, 7, 11, … by half a cycle, giving the alternating odd series;
    // Pulse 25 uses sin(πk/4)/k, so every fourth harmonic is zero.
    static const std::vector<BankWave> waves = {
        { "Sine", [] { return cycle([](int k) { return k == 1 ? 1.0 : 0.0; }); } },
        { "Saw", [] { return cycle([](int k) { return 1.0 / k; }); } },
        { "Square", [] { return cycle([](int k) { return (k & 1) != 0 ? 1.0 / k : 0.0; }); } },
        { "Triangle", [] { return cycle([](int k) { return (k & 1) != 0 ? 1.0 / (double(k) * k) : 0.0; },
                                        [](int k) { return (k % 4 == 3) ? kTwoPi / 2 : 0.0; }); } },
        { "Pulse 25", [] { return cycle([](int k) { return std::sin(kTwoPi * 0.125 * k) / k; }); } },
        { "Organ", [] { return cycle([](int k) {
              // Only harmonics 1, 2, 3, 4, 6 and 8 sound; every other k returns 0 and is skipped
              // by additiveCycle.
              switch (k) { case 1: return 1.0; case 2: return 0.8; case 3: return 0.6; case 4: return 0.5;
                           case 6: return 0.3; case 8: return 0.25; default: return 0.0; } }); } },
        { "Hollow", [] { return cycle([](int k) { return (k & 1) != 0 ? 1.0 / std::sqrt(double(k)) / k : 0.0; }); } },
        { "Vowel Ah", [] { return cycle([](int k) {
              // A falling 0.3/k base plus humps around harmonics 17 and 28, both well below
              // kHarmonics = 96.
              return 0.3 / k + std::exp(-std::pow((k - 17.0) / 4.0, 2.0)) + 0.6 * std::exp(-std::pow((k - 28.0) / 5.0, 2.0)); }); } },
        { "Choir Loop", [] { return secondLoop(choirPartials(), [](double) { return 1.0; }); } },
        { "Glass Loop", [] { return secondLoop(glassPartials(), [](double t) { return 0.8 + 0.2 * std::cos(kTwoPi * 2.0 * t); }); } },
    };
    return waves;
}
} // namespace

juce::MemoryBlock makeWav16(const std::vector<int16_t>& samples, const WavLayout& layout)
{
    const bool loop = layout.loopEnd > layout.loopStart;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    // The smpl chunk is nine 32-bit fields (36 bytes), plus six (24 bytes) for the loop record.
    const uint32_t smplBytes = 36 + (loop ? 24 : 0);
    juce::MemoryOutputStream out;
    out.write("RIFF", 4);
    // The RIFF size counts all after itself: "WAVE" plus each chunk's 8-byte header and body; e.g.
    // a 1024-frame cycle gives 4 + 24 + 44 + 2056 = 2128.
    put32(out, 4 + (8 + 16) + (8 + smplBytes) + (8 + dataBytes));
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    put32(out, 16);
    // PCM format 1, one channel, byte rate rate × 2 and block align 2, as 16-bit mono needs.
    out.writeShort(1);
    out.writeShort(1);
    put32(out, uint32_t(layout.sampleRate));
    put32(out, uint32_t(layout.sampleRate * 2));
    out.writeShort(2);
    out.writeShort(16);
    // "smpl" after the data: a reader that meets it knows the data's length (a single cycle).
    out.write("data", 4);
    put32(out, dataBytes);
    for (int16_t s : samples)
        out.writeShort(s);
    out.write("smpl", 4);
    put32(out, smplBytes);
    // Sample period in nanoseconds (1e9 / 44100 truncates to 22675), MIDI unity note rootKey, then
    // the loop count in the eighth field.
    for (uint32_t v : { 0u, 0u, uint32_t(1000000000.0 / layout.sampleRate), uint32_t(layout.rootKey), 0u, 0u, 0u,
                        loop ? 1u : 0u, 0u })
        put32(out, v);
    if (loop)
        for (uint32_t v : { 0u, 0u, uint32_t(layout.loopStart), uint32_t(layout.loopEnd), 0u, 0u })
            put32(out, v);
    return out.getMemoryBlock();
}

juce::StringArray halvexaWaveNames()
{
    juce::StringArray names;
    // Only names are read; no wave is computed.
    for (const auto& w : bankWaves())
        names.add(w.name);
    return names;
}

juce::MemoryBlock makeHalvexaWaveBank()
{
    juce::ZipFile::Builder builder;
    // Every entry gets the same fixed timestamp, so the archive's bytes do not depend on when it
    // is made.
    const juce::Time fixed(2026, 0, 1, 0, 0);
    for (const auto& w : bankWaves())
        builder.addEntry(new juce::MemoryInputStream(w.make(), true), 9, juce::String(w.name) + ".wav", fixed);
    juce::MemoryOutputStream out;
    builder.writeToStream(out, nullptr);
    return out.getMemoryBlock();
}
