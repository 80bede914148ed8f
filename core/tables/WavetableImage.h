#pragma once
// Where the oscillators find the tables of the built-in wavetables: the single cycle, and for each
// of the four band-limited banks where each level's 2,048 floats lie. A level whose content equals
// the level below it (a harmonic its bank lacks: every even one of the triangle and the square,
// every one above the first of the sine) points at that level's floats, so the image is stored in
// about half the 32 MiB that "Cache/Wave.dat" lays out in full.

#include <array>
#include <cstddef>

constexpr int kWaveCycle = 2048;
constexpr int kWaveLevels = 1024;
constexpr int kWaveBanks = 4;
constexpr size_t kWaveBankFloats = size_t(kWaveLevels) * kWaveCycle;
constexpr size_t kWaveImageFloats = kWaveCycle + kWaveBanks * kWaveBankFloats;
constexpr size_t kWaveTableBytes = size_t(kWaveCycle) * sizeof(float);

// kWaveCycle zeros: what every table of an image not yet filled reads, and any level of zeros.
const float* silentWaveTable();

struct WavetableImage
{
    const float* singleCycle = silentWaveTable();
    std::array<const float*, size_t(kWaveBanks) * kWaveLevels> levels = allSilent();

    const float* level(int bank, int level) const { return levels[size_t(bank) * kWaveLevels + size_t(level)]; }
    const float*& level(int bank, int level) { return levels[size_t(bank) * kWaveLevels + size_t(level)]; }

    // The tables of an image laid out as the file lays them out (kWaveImageFloats floats: the
    // single cycle, then banks 0..3 of kWaveLevels levels each), which must outlive the result.
    static WavetableImage ofFlat(const float* flat);

    // Calls visit(table) for each of the 4,097 tables in the file's order.
    template <typename Visit>
    void forEachTableInFileOrder(Visit&& visit) const
    {
        visit(singleCycle);
        for (const float* table : levels)
            visit(table);
    }

private:
    static std::array<const float*, size_t(kWaveBanks) * kWaveLevels> allSilent()
    {
        std::array<const float*, size_t(kWaveBanks) * kWaveLevels> silent {};
        silent.fill(silentWaveTable());
        return silent;
    }
};

// Copies an image into the file's layout (kWaveImageFloats floats at flat).
void copyToFlat(const WavetableImage& image, float* flat);
