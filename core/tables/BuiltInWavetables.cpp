#include "core/tables/BuiltInWavetables.h"

#include "core/engine/EngineData.h"
#include "core/tables/WavetableCacheStamp.h"
#include "core/tables/WavetableCacheWriter.h"
#include "core/util/StdFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>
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

namespace
{
// One bank's levels from the shared sine table. Each level is the one below it plus its own
// harmonic; a level whose harmonic is absent is the one below it again, copied.
void generateBank(float* image, int bank, const std::vector<double>& sine)
{
    float* levels = image + kWaveCycle + size_t(bank) * kWaveBankFloats;
    std::vector<double> sum(kWaveCycle, 0.0);
    std::fill(levels, levels + kWaveCycle, 0.0f);
    for (int h = 1; h < kWaveLevels; ++h)
    {
        float* level = levels + size_t(h) * kWaveCycle;
        const double a = harmonicAmplitude(bank, h);
        if (a == 0.0)
        {
            std::memcpy(level, level - kWaveCycle, kWaveCycle * sizeof(float));
            continue;
        }
        for (int n = 0; n < kWaveCycle; ++n)
            sum[size_t(n)] += a * sine[size_t((h * n) & (kWaveCycle - 1))];
        for (int n = 0; n < kWaveCycle; ++n)
            level[n] = float(sum[size_t(n)]);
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

    // The banks are independent (the same arithmetic whichever thread runs it): the sawtooth, the
    // dearest, and the triangle and square each get a thread, the sine stays here. Where no thread
    // can be started, this thread fills the bank.
    std::vector<std::thread> helpers;
    for (int bank : { 2, 0, 1 })
    {
        try
        {
            helpers.emplace_back([image, bank, &sine] { generateBank(image, bank, sine); });
        }
        catch (const std::system_error&)
        {
            generateBank(image, bank, sine);
        }
    }
    generateBank(image, 3, sine);
    for (auto& helper : helpers)
        helper.join();
}

namespace
{
constexpr size_t kCheckBlock = 1024;

uint32_t magnitudeBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits & 0x7FFFFFFFu;
}

// The largest magnitude of a block as float bits (a NaN or infinity ranks above every number),
// and whether it holds a denormal.
struct BlockSummary
{
    uint32_t peakBits = 0;
    bool denormal = false;
};

BlockSummary summarise(const float* block)
{
    uint32_t peak = 0;
    uint32_t denormals = 0;
    for (size_t i = 0; i < kCheckBlock; ++i)
    {
        const uint32_t m = magnitudeBits(block[i]);
        peak = std::max(peak, m);
        denormals |= uint32_t(m - 1u < 0x007FFFFFu);
    }
    return { peak, denormals != 0 };
}

bool isReadRegion(size_t block)
{
    constexpr size_t blocksPerLevel = kWaveCycle / kCheckBlock;
    constexpr size_t singleCycleBlocks = kWaveCycle / kCheckBlock;
    if (block < singleCycleBlocks)
        return true;
    const size_t level = ((block - singleCycleBlocks) / blocksPerLevel) % kWaveLevels;
    return level != 0;
}
} // namespace

bool isPlausibleWavetableImage(const float* image)
{
    static_assert(kWaveImageFloats % kCheckBlock == 0 && kWaveCycle % kCheckBlock == 0);
    const uint32_t maxBits = magnitudeBits(kMaxWavetableMagnitude);
    const uint32_t minPeakBits = magnitudeBits(kMinWavetableBlockPeak);
    for (size_t block = 0; block < kWaveImageFloats / kCheckBlock; ++block)
    {
        const auto summary = summarise(image + block * kCheckBlock);
        // The band-limited levels overshoot by the Gibbs ripple only (about 1.18 for the square).
        if (summary.peakBits > maxBits)
            return false;
        // Level 0 is never read; what it holds does not matter as long as it is a number.
        if (isReadRegion(block) && (summary.denormal || summary.peakBits < minPeakBits))
            return false;
    }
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

namespace
{
WavetableSource fillImage(const juce::File& waveDat, bool writeInBackground, std::function<void()> onWriteFailure)
{
    // The image is about to be filled again: a write still reading it ends first.
    finishWavetableCacheWrite();
    float* image = waveTableImage();
    // A file found sound before and unchanged since holds known content. When that is the generated
    // tables, computing them costs a fraction of reading and checking 32 MiB.
    const auto stamp = readWavetableStamp(waveDat);
    const bool stamped = stamp && stampNamesFile(*stamp, waveDat);
    if (stamped)
    {
        generateBuiltInWavetables(image);
        if (wavetableImageHash(image) == stamp->contentHash)
            return WavetableSource::computedForStampedFile;
    }

    // Identity is taken before reading: a file replaced meanwhile no longer matches the stamp.
    const auto identity = stampOf(waveDat, 0);
    if (loadBuiltInWavetables(waveDat))
    {
        const uint64_t hash = wavetableImageHash(image);
        if (identity && !(stamped && stamp->contentHash == hash))
        {
            auto fresh = *identity;
            fresh.contentHash = hash;
            writeWavetableStamp(waveDat, fresh);
        }
        return WavetableSource::readFromFile;
    }

    // No stamp for a file just written: the next start reads what reached the disk and checks it.
    generateBuiltInWavetables(image);
    waveDat.getParentDirectory().createDirectory();
    if (writeInBackground)
    {
        startWavetableCacheWrite(waveDat, image, std::move(onWriteFailure));
        return WavetableSource::generatedWriting;
    }
    if (!replaceFileAtomically(waveDat, image, size_t(kWaveDatSize)))
        return WavetableSource::generatedNotWritten;
    return WavetableSource::generated;
}
} // namespace

WavetableSource fillBuiltInWavetables(const juce::File& waveDat)
{
    return fillImage(waveDat, false, {});
}

WavetableSource fillBuiltInWavetablesWritingInBackground(const juce::File& waveDat,
                                                         std::function<void()> onWriteFailure)
{
    return fillImage(waveDat, true, std::move(onWriteFailure));
}

bool loadOrCreateBuiltInWavetables(const juce::File& waveDat)
{
    return fillBuiltInWavetables(waveDat) != WavetableSource::generatedNotWritten;
}
