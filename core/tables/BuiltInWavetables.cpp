#include "core/tables/BuiltInWavetables.h"

#include "core/engine/EngineData.h"
#include "core/util/StdFile.h"

#include <cmath>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Amplitude of sine harmonic h (1..1023) of each bank.
double harmonicAmplitude(int bank, int h)
{
    const bool odd = (h & 1) != 0;
    switch (bank)
    {
        case 0: // triangle
            return odd ? 8.0 / (kPi * kPi) * (((h - 1) / 2) % 2 == 0 ? 1.0 : -1.0) / (double(h) * h) : 0.0;
        case 1: // square
            return odd ? 4.0 / (kPi * h) : 0.0;
        case 2: // sawtooth rising through zero at phase 0
            return 2.0 / (kPi * h) * (odd ? 1.0 : -1.0);
        default: // sine
            return h == 1 ? 1.0 : 0.0;
    }
}
} // namespace

void generateBuiltInWavetables(float* image)
{
    std::vector<double> sine(kWaveCycle);
    for (int n = 0; n < kWaveCycle; ++n)
        sine[size_t(n)] = std::sin(2.0 * kPi * n / kWaveCycle);
    for (int n = 0; n < kWaveCycle; ++n)
        image[n] = float(sine[size_t(n)]);

    std::vector<double> sum(kWaveCycle);
    for (int bank = 0; bank < kWaveBanks; ++bank)
    {
        float* levels = image + kWaveCycle + size_t(bank) * kWaveBankFloats;
        std::fill(sum.begin(), sum.end(), 0.0);
        std::fill(levels, levels + kWaveCycle, 0.0f);
        // Each level is the one below it plus its own harmonic.
        for (int h = 1; h < kWaveLevels; ++h)
        {
            const double a = harmonicAmplitude(bank, h);
            if (a != 0.0)
                for (int n = 0; n < kWaveCycle; ++n)
                    sum[size_t(n)] += a * sine[size_t((h * n) & (kWaveCycle - 1))];
            float* level = levels + size_t(h) * kWaveCycle;
            for (int n = 0; n < kWaveCycle; ++n)
                level[n] = float(sum[size_t(n)]);
        }
    }
}

bool isPlausibleWavetableImage(const float* image)
{
    // The band-limited levels overshoot by the Gibbs ripple only (about 1.18 for the square).
    for (size_t i = 0; i < size_t(kWaveImageFloats); ++i)
        if (!(std::abs(image[i]) <= kMaxWavetableMagnitude))
            return false;
    return true;
}

bool loadBuiltInWavetables(const juce::File& waveDat)
{
    if (waveDat.getSize() != kWaveDatSize)
        return false;
    StdFilePtr file(openStdFile(waveDat.getFullPathName(), "rb"));
    if (!file)
        return false;
    static_assert(sizeof(float) == 4, "the image is read as raw little-endian floats");
    float* image = waveTableImage();
    if (std::fread(image, sizeof(float), kWaveImageFloats, file.get()) != size_t(kWaveImageFloats))
        return false;
    return isPlausibleWavetableImage(image);
}

bool loadOrCreateBuiltInWavetables(const juce::File& waveDat)
{
    if (loadBuiltInWavetables(waveDat))
        return true;
    float* image = waveTableImage();
    generateBuiltInWavetables(image);
    waveDat.getParentDirectory().createDirectory();
    return replaceFileAtomically(waveDat, image, size_t(kWaveDatSize));
}
