/*
 * Records which cache file was last found sound and what its content hashed to, so an unchanged
 * file need not be read again to be recognised. stampOf builds a record from stat() of the file
 * plus a caller-supplied hash. writeWavetableStamp stores the 72 raw bytes beside the file, and
 * readWavetableStamp loads them back, refusing any other size or a wrong magic. stampNamesFile
 * rebuilds the record with the stored hash and compares every byte, so only the file's identity
 * and times decide. wavetableImageHash feeds the tables, in file order, through four lanes that
 * are then merged.
 */
#include "core/tables/WavetableCacheStamp.h"

#include "core/tables/BuiltInWavetables.h"
#include "core/util/RegularFile.h"
#include "core/util/StdFile.h"

#include <sys/stat.h>

#include <cstring>

namespace
{
constexpr char kStampMagic[8] = { 'H', 'X', 'W', 'A', 'V', 'E', 'S', '1' };

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

uint64_t rotateLeft(uint64_t x, int r)
{
    // r must lie in 1..63, since a shift by 64 is undefined; every call here passes 1, 7, 12, 18
    // or 31.
    return (x << r) | (x >> (64 - r));
}

uint64_t mixRound(uint64_t lane, uint64_t word)
{
    return rotateLeft(lane + word * kPrime2, 31) * kPrime1;
}
} // namespace

juce::File wavetableStampFile(const juce::File& waveDat)
{
    return waveDat.getSiblingFile("Wave.stamp");
}

std::optional<WavetableCacheStamp> stampOf(const juce::File& waveDat, uint64_t contentHash)
{
    struct stat info {};
    // stat follows links, so a link to a regular file counts; a missing path, a directory or a
    // FIFO gives nothing.
    if (::stat(waveDat.getFullPathName().toRawUTF8(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // Brace initialisation zeroes every byte, which the whole-record memcmp in stampNamesFile
    // relies on.
    WavetableCacheStamp stamp {};
    std::memcpy(stamp.magic, kStampMagic, sizeof(stamp.magic));
    stamp.device = uint64_t(info.st_dev);
    stamp.inode = uint64_t(info.st_ino);
    stamp.size = uint64_t(info.st_size);
    // The nanosecond parts let a rewrite within the same second still change the stamp.
    stamp.modifiedSeconds = int64_t(info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = int64_t(info.st_mtim.tv_nsec);
    // The change time cannot be set back through the file's time stamps, so a replaced file with
    // copied times still differs.
    stamp.changedSeconds = int64_t(info.st_ctim.tv_sec);
    stamp.changedNanoseconds = int64_t(info.st_ctim.tv_nsec);
    stamp.contentHash = contentHash;
    return stamp;
}

std::optional<WavetableCacheStamp> readWavetableStamp(const juce::File& waveDat)
{
    const auto bytes = readRegularFile(wavetableStampFile(waveDat), sizeof(WavetableCacheStamp));
    // A short read and a file of any other length are both refused here.
    if (!bytes || bytes->size() != sizeof(WavetableCacheStamp))
        return std::nullopt;
    WavetableCacheStamp stamp {};
    // Copying into a local record means the buffer's alignment does not matter.
    std::memcpy(&stamp, bytes->data(), sizeof(stamp));
    if (std::memcmp(stamp.magic, kStampMagic, sizeof(kStampMagic)) != 0)
        return std::nullopt;
    return stamp;
}

bool stampNamesFile(const WavetableCacheStamp& stamp, const juce::File& waveDat)
{
    const auto now = stampOf(waveDat, stamp.contentHash);
    // Both records come from stampOf with the same hash, and the record has no padding (72 = 8 + 8
    // × 8), so equal bytes mean equal fields.
    return now && std::memcmp(&*now, &stamp, sizeof(stamp)) == 0;
}

bool writeWavetableStamp(const juce::File& waveDat, const WavetableCacheStamp& stamp)
{
    return replaceCacheFile(wavetableStampFile(waveDat), &stamp, sizeof(stamp));
}

uint64_t wavetableImageHash(const WavetableImage& image)
{
    // Each table is 8,192 bytes, which is 256 strides of 32 bytes, one 8-byte word per lane.
    static_assert(kWaveTableBytes % 32 == 0, "each table hashes as whole groups of four 64-bit words");
    // Four independent lanes keep the multiplier busy; they run on from one table to the next, so
    // the hash is that of the file's bytes.
    uint64_t lanes[4] = { kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1 };
    // The lanes carry over from one table to the next, so the visiting order fixes the result, and
    // file order makes it the hash of the file's bytes.
    image.forEachTableInFileOrder([&lanes](const float* table) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(table);
        for (size_t i = 0; i < kWaveTableBytes; i += 32)
            for (int lane = 0; lane < 4; ++lane)
            {
                uint64_t word;
                // Lane k takes bytes 8k..8k+7 of each stride in native byte order, and memcpy
                // avoids reading the floats through an integer type.
                std::memcpy(&word, bytes + i + size_t(lane) * 8, 8);
                lanes[lane] = mixRound(lanes[lane], word);
            }
    });
    uint64_t hash = rotateLeft(lanes[0], 1) + rotateLeft(lanes[1], 7) + rotateLeft(lanes[2], 12)
                  + rotateLeft(lanes[3], 18);
    // The shift-multiply-shift steps spread every input bit across the whole 64-bit result.
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    return hash;
}

uint64_t wavetableImageHash(const float* flatImage)
{
    // flatImage must hold kWaveImageFloats floats in file order.
    return wavetableImageHash(WavetableImage::ofFlat(flatImage));
}
