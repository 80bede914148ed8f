#include "core/tables/BuiltInWavetables.h"

#include "core/tables/WavetableCacheStamp.h"
#include "core/tables/WavetableCacheWriter.h"
#include "core/tables/WavetableRoom.h"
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
// Where generateBank puts each level of a bank laid out as in the file: every level in its own
// place, a level whose harmonic is absent copied from the one below.
struct FlatBank
{
    float* levels;
    float* own(int h) { return levels + size_t(h) * kWaveCycle; }
    void sameAsBelow(int h) { std::memcpy(own(h), own(h - 1), kWaveTableBytes); }
    void silentLevelZero() { std::fill(levels, levels + kWaveCycle, 0.0f); }
};

// The same for the process-wide image: the levels that add a harmonic take the bank's next tables
// of the room, the others point at the level below.
struct SharedBank
{
    WavetableImage& image;
    int bank;
    float* next;
    float* own(int h)
    {
        float* table = next;
        next += kWaveCycle;
        image.level(bank, h) = table;
        return table;
    }
    void sameAsBelow(int h) { image.level(bank, h) = image.level(bank, h - 1); }
    void silentLevelZero() { image.level(bank, 0) = silentWaveTable(); }
};

// How many of a bank's levels add a harmonic (so take a table of their own in the room).
size_t ownLevels(int bank)
{
    size_t count = 0;
    for (int h = 1; h < kWaveLevels; ++h)
        count += harmonicAmplitude(bank, h) != 0.0 ? 1u : 0u;
    return count;
}

// One bank's levels from the shared sine table. Each level is the one below it plus its own
// harmonic; a level whose harmonic is absent is the one below it again.
template <typename Bank>
void generateBank(Bank out, int bank, const std::vector<double>& sine)
{
    std::vector<double> sum(kWaveCycle, 0.0);
    out.silentLevelZero();
    for (int h = 1; h < kWaveLevels; ++h)
    {
        const double a = harmonicAmplitude(bank, h);
        if (a == 0.0)
        {
            out.sameAsBelow(h);
            continue;
        }
        for (int n = 0; n < kWaveCycle; ++n)
            sum[size_t(n)] += a * sine[size_t((h * n) & (kWaveCycle - 1))];
        float* level = out.own(h);
        for (int n = 0; n < kWaveCycle; ++n)
            level[n] = float(sum[size_t(n)]);
    }
}

// The single cycle, then the banks, each bank's output from bankOut(bank); the sine bank only when
// asked for.
template <typename BankOut>
void generateAll(float* singleCycle, BankOut bankOut, bool sineBank)
{
    std::vector<double> sine(kWaveCycle);
    for (int n = 0; n < kWaveCycle; ++n)
        sine[size_t(n)] = std::sin(2.0 * kPi * n / kWaveCycle);
    for (int n = 0; n < kWaveCycle; ++n)
        singleCycle[n] = float(sine[size_t(n)]);

    // The banks are independent (the same arithmetic whichever thread runs it): the sawtooth, the
    // dearest, and the triangle and square each get a thread, the sine stays here. Where no thread
    // can be started, this thread fills the bank.
    std::vector<std::thread> helpers;
    for (int bank : { 2, 0, 1 })
    {
        try
        {
            helpers.emplace_back([&bankOut, bank, &sine] { generateBank(bankOut(bank), bank, sine); });
        }
        catch (const std::system_error&)
        {
            generateBank(bankOut(bank), bank, sine);
        }
    }
    if (sineBank)
        generateBank(bankOut(3), 3, sine);
    for (auto& helper : helpers)
        helper.join();
}

WavetableImage& processImage()
{
    static auto& image = *new WavetableImage;  // read by audio threads until the process ends
    return image;
}
} // namespace

const WavetableImage& builtInWavetables()
{
    return processImage();
}

void clearBuiltInWavetablesForTesting()
{
    processImage() = WavetableImage {};
}

void generateBuiltInWavetables(float* flatImage)
{
    generateAll(flatImage, [flatImage](int bank) {
        return FlatBank { flatImage + kWaveCycle + size_t(bank) * kWaveBankFloats };
    }, true);
}

void generateBuiltInWavetables()
{
    float* room = builtInWavetableRoom();
    auto& image = processImage();
    float* bankStart[kWaveBanks - 1];
    float* next = room + kWaveCycle;
    for (int bank = 0; bank < kWaveBanks - 1; ++bank)
    {
        bankStart[bank] = next;
        next += ownLevels(bank) * kWaveCycle;
    }
    image.singleCycle = room;
    generateAll(room, [&image, &bankStart](int bank) { return SharedBank { image, bank, bankStart[bank] }; }, false);
    // The sine bank's one harmonic, at amplitude 1, gives the single cycle's very values: its levels
    // share that table, and the room holds 2,048 tables, 16 MiB.
    image.level(3, 0) = silentWaveTable();
    for (int level = 1; level < kWaveLevels; ++level)
        image.level(3, level) = image.singleCycle;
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

// A table's values are numbers within the bound; a table the oscillators read also holds a
// signal of normal floats in each half.
bool isPlausibleTable(const float* table, bool read)
{
    static_assert(kWaveCycle % kCheckBlock == 0);
    const uint32_t maxBits = magnitudeBits(kMaxWavetableMagnitude);
    const uint32_t minPeakBits = magnitudeBits(kMinWavetableBlockPeak);
    for (size_t block = 0; block < kWaveCycle / kCheckBlock; ++block)
    {
        const auto summary = summarise(table + block * kCheckBlock);
        // The band-limited levels overshoot by the Gibbs ripple only (about 1.18 for the square).
        if (summary.peakBits > maxBits)
            return false;
        if (read && (summary.denormal || summary.peakBits < minPeakBits))
            return false;
    }
    return true;
}
} // namespace

bool isPlausibleWavetableImage(const WavetableImage& image)
{
    if (!isPlausibleTable(image.singleCycle, true))
        return false;
    for (int bank = 0; bank < kWaveBanks; ++bank)
        for (int level = 0; level < kWaveLevels; ++level)
        {
            const float* table = image.level(bank, level);
            // A level kept once with the one below it was checked as that one.
            if (level > 1 && table == image.level(bank, level - 1))
                continue;
            // Level 0 is never read; what it holds does not matter as long as it is a number.
            if (!isPlausibleTable(table, level != 0))
                return false;
        }
    return true;
}

bool isPlausibleWavetableImage(const float* flatImage)
{
    return isPlausibleWavetableImage(WavetableImage::ofFlat(flatImage));
}

bool loadBuiltInWavetables(const juce::File& waveDat)
{
    if (waveDat.getSize() != kWaveDatSize)
        return false;
    StdFilePtr file(openStdFile(waveDat.getFullPathName(), "rb"));
    if (!file)
        return false;
    static_assert(sizeof(float) == 4, "the image is read as raw little-endian floats");
    float* room = builtInWavetableRoom();
    auto& image = processImage();
    // Each table is read into the next free table of the room; one equal to the level below it,
    // or all zeros, is kept once.
    size_t used = 0;
    const auto readTable = [&](const float* below) -> const float* {
        float* slot = room + used * kWaveCycle;
        if (std::fread(slot, sizeof(float), kWaveCycle, file.get()) != size_t(kWaveCycle))
            return nullptr;
        if (below != nullptr && std::memcmp(slot, below, kWaveTableBytes) == 0)
            return below;
        if (std::memcmp(slot, silentWaveTable(), kWaveTableBytes) == 0)
            return silentWaveTable();
        if (used > 0 && std::memcmp(slot, room, kWaveTableBytes) == 0)
            return room;  // the single cycle, as the sine bank's levels are
        ++used;
        return slot;
    };
    const float* singleCycle = readTable(nullptr);
    if (singleCycle == nullptr)
        return false;
    image.singleCycle = singleCycle;
    for (int bank = 0; bank < kWaveBanks; ++bank)
    {
        const float* below = nullptr;
        for (int level = 0; level < kWaveLevels; ++level)
        {
            const float* table = readTable(below);
            if (table == nullptr)
                return false;
            image.level(bank, level) = below = table;
        }
    }
    return isPlausibleWavetableImage(image);
}

WavetableSource fillBuiltInWavetablesWritingInBackground(const juce::File& waveDat,
                                                         std::function<void()> onWriteFailure)
{
    // The image is about to be filled again: a write still reading it ends first.
    finishWavetableCacheWrite();
    const auto& image = builtInWavetables();
    // A file found sound before and unchanged since holds known content. When that is the generated
    // tables, computing them costs a fraction of reading and checking 32 MiB.
    const auto stamp = readWavetableStamp(waveDat);
    const bool stamped = stamp && stampNamesFile(*stamp, waveDat);
    if (stamped)
    {
        generateBuiltInWavetables();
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
    generateBuiltInWavetables();
    waveDat.getParentDirectory().createDirectory();
    startWavetableCacheWrite(waveDat, image, std::move(onWriteFailure));
    return WavetableSource::generatedWriting;
}
