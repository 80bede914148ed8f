// The WAV reader: sample widths, channel mixing, refusals, "smpl" loops and tuning, single-cycle
// detection, the loop fills and guard copy, and inputs whose sizes and loop points lie.
#include "RiffBuilder.h"
#include "support/EventWait.h"
#include "waves/CInputStream.h"
#include "waves/Wave.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <future>
#include <limits>

using namespace riff;

namespace
{
// Parses b as a WAV, with loopWhole set before loading, and gives nullptr on any failure. Every
// successful load in these tests must also leave rawSamples null.
std::unique_ptr<Wave> load(const Bytes& b, bool loopWhole = false)
{
    CMemoryInputStream s(b.data(), b.size());
    auto w = std::make_unique<Wave>();
    w->loopWhole = loopWhole;
    if (!w->loadWav(s))
        return nullptr;
    EXPECT_EQ(w->rawSamples, nullptr);
    return w;
}

// Climbs by step from -10000 and wraps at 20000. With step 50, i = 400 gives 20000 % 20000 -
// 10000, which is -10000 again, so each period is 400 samples.
std::vector<int16_t> ramp(int n, int step = 50)
{
    std::vector<int16_t> v(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = int16_t((i * step) % 20000 - 10000);
    return v;
}

// Places cycles whole periods across n samples, with each value rounded to the nearest integer.
std::vector<int16_t> sine(int n, double cycles, double amplitude = 20000.0)
{
    std::vector<int16_t> v(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = int16_t(std::lround(amplitude * std::sin(2.0 * M_PI * cycles * i / n)));
    return v;
}

// A WAV of the given width whose data bytes are given directly.
Bytes wavRaw(uint16_t channels, uint16_t bits, const Bytes& data, const Bytes& after = {}, uint32_t rate = 44100)
{
    Bytes chunks = fmt(channels, rate, bits);
    append(chunks, chunk("data", data));
    append(chunks, after);
    return file("WAVE", chunks);
}
} // namespace

TEST(ReadPcmSample, EveryWidthScalesToSixteenBits)
{
    // Each row holds one sample's little-endian bytes and the 16-bit value expected. 8-bit data is
    // unsigned around 0x80 and moves up by a byte: 0xFF gives 127 × 256 = 32512. The 24- and
    // 32-bit rows scale to ±32767 and truncate toward zero. So 0x800000 gives -32767, not -32768,
    // 0x400000 gives 16383, and 24-bit -1 gives 0. 16-bit -1 stays -1.
    struct Row { Bytes bytes; int expected; };
    const Row rows[] = {
        { { 0x80 }, 0 }, { { 0xFF }, 32512 }, { { 0x00 }, -32768 }, { { 0x81 }, 256 },       // 8-bit unsigned
        { { 0x34, 0x12 }, 0x1234 }, { { 0x00, 0x80 }, -32768 }, { { 0xFF, 0xFF }, -1 },     // 16 bits pass
        { { 0xFF, 0xFF, 0x7F }, 32767 }, { { 0x00, 0x00, 0x80 }, -32767 },                  // 24 bits
        { { 0x00, 0x00, 0x40 }, 16383 }, { { 0xFF, 0xFF, 0xFF }, 0 },
        { { 0xFF, 0xFF, 0xFF, 0x7F }, 32767 }, { { 0x00, 0x00, 0x00, 0x80 }, -32767 },      // 32 bits
        { { 0x00, 0x00, 0x00, 0x40 }, 16383 }, { { 0x00, 0x00, 0x00, 0xC0 }, -16383 },
    };
    for (const auto& row : rows)
    {
        CMemoryInputStream s(row.bytes.data(), row.bytes.size());
        EXPECT_EQ(readPcmSample(s, int(row.bytes.size())), row.expected) << row.bytes.size() << " bytes";
        // The first call consumed every byte. A second call therefore fails its read and must give
        // 0.
        EXPECT_EQ(readPcmSample(s, int(row.bytes.size())), 0) << "a failed read gives 0";
    }
}

TEST(WavReader, StereoIsTheMeanTruncatedTowardZero)
{
    // Five stereo frames give numFrames 10. A loaded wave holds twice the file's frames, as the
    // later tests confirm with 2 × frames. Each pair is averaged with truncation toward zero: (3 −
    // 2) / 2 is 0, (−3 + 0) / 2 is −1, and (−3 − 4) / 2 is −3.
    const auto w = load(wav16({ 3, -2, -3, 0, 32767, 32767, -3, -4, -32768, -32768 }, 2));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->numFrames, 10u);
    // Raw means 0, -1, 32767, -3, -32768: compare with a mono file of exactly those values.
    const auto mono = load(wav16({ 0, -1, 32767, -3, -32768 }));
    ASSERT_NE(mono, nullptr);
    // The comparison runs kSpareSamples past the end, so the tail beyond the frames must match
    // too.
    for (uint32_t i = 0; i < w->numFrames + Wave::kSpareSamples; ++i)
        EXPECT_EQ(w->samples[i], mono->samples[i]) << i;
}

TEST(WavReader, WiderAndNarrowerFilesOfOneSignalAgree)
{
    const auto values = sine(400, 3.0);
    Bytes d8, d24, d32;
    for (auto v : values)
    {
        // The 8-bit form keeps only the top byte, plus the 128 offset. Its steps of 256 explain
        // the wider tolerance of 300 below.
        d8.push_back(uint8_t((v >> 8) + 128));
        // v is scaled by the ratio of the full scales, so 32767 maps to 8388607 and the 16-bit
        // value comes back within rounding.
        const int32_t v24 = int32_t(std::lround(v / 32767.0 * 8388607.0));
        for (int k = 0; k < 3; ++k)
            d24.push_back(uint8_t(uint32_t(v24) >> (8 * k)));
        put32(d32, uint32_t(int32_t(std::lround(v / 32767.0 * 2147483647.0))));
    }
    const auto w16 = load(wav16(values));
    const auto w8 = load(wavRaw(1, 8, d8));
    const auto w24 = load(wavRaw(1, 24, d24));
    const auto w32 = load(wavRaw(1, 32, d32));
    ASSERT_TRUE(w16 && w8 && w24 && w32);
    for (uint32_t i = 0; i < w16->numFrames; ++i)
    {
        EXPECT_NEAR(w24->samples[i], w16->samples[i], 2) << i;
        EXPECT_NEAR(w32->samples[i], w16->samples[i], 2) << i;
        EXPECT_NEAR(w8->samples[i], w16->samples[i], 300) << i;
    }
    // 8-bit silence is silence, not a full-scale offset.
    const auto quiet = load(wavRaw(1, 8, Bytes(300, 0x80)));
    ASSERT_NE(quiet, nullptr);
    for (uint32_t i = 0; i < quiet->numFrames; ++i)
        ASSERT_EQ(quiet->samples[i], 0) << i;
}

TEST(WavReader, RefusesWhatItCannotPlayAndSaysWhy)
{
    const Bytes data = chunk("data", pcm16(ramp(64)));
    // Puts the given format chunk in front of one 64-sample 16-bit data chunk.
    auto withFmt = [&](const Bytes& format) {
        Bytes c = format;
        append(c, data);
        return file("WAVE", c);
    };
    using E = WaveLoadError;
    const struct { const char* what; Bytes bytes; E why; } rows[] = {
        { "form type", file("AVI ", [&] { Bytes c = fmt(1, 44100, 16); append(c, data); return c; }()), E::notWav },
        { "64-bit float", withFmt(fmt(1, 44100, 64, 3)), E::unsupportedEncoding },
        { "16-bit float", withFmt(fmt(1, 44100, 16, 3)), E::unsupportedEncoding },
        { "A-law", withFmt(fmt(1, 44100, 8, 6)), E::unsupportedEncoding },
        { "ADPCM", withFmt(fmt(1, 44100, 4, 2)), E::unsupportedEncoding },
        { "extensible without its extension", withFmt(fmt(1, 44100, 16, 0xFFFE)), E::damaged },
        { "extensible extension cut short", withFmt(fmtExtensible(1, 44100, 16, 1, true, 2)), E::damaged },
        { "extensible A-law", withFmt(fmtExtensible(1, 44100, 8, 6)), E::unsupportedEncoding },
        { "extensible 64-bit float", withFmt(fmtExtensible(1, 44100, 64, 3)), E::unsupportedEncoding },
        { "extensible foreign GUID", withFmt(fmtExtensible(1, 44100, 16, 1, false)), E::unsupportedEncoding },
        { "extensible sub-format 0", withFmt(fmtExtensible(1, 44100, 16, 0)), E::unsupportedEncoding },
        { "extensible 3 channels", withFmt(fmtExtensible(3, 44100, 16, 1)), E::unsupportedLayout },
        { "extensible 12 bits", withFmt(fmtExtensible(1, 44100, 12, 1)), E::unsupportedLayout },
        { "12 bits", withFmt(fmt(1, 44100, 12)), E::unsupportedLayout },
        { "0 bits", withFmt(fmt(1, 44100, 0)), E::unsupportedLayout },
        { "3 channels", withFmt(fmt(3, 44100, 16)), E::unsupportedLayout },
        { "0 channels", withFmt(fmt(0, 44100, 16)), E::unsupportedLayout },
        { "rate 0", withFmt(fmt(1, 0, 16)), E::unsupportedLayout },
        { "float rate 0", withFmt(fmt(1, 0, 32, 3)), E::unsupportedLayout },
        { "no data", file("WAVE", fmt(1, 44100, 16)), E::noData },
        // An empty data chunk holds no sample, whether or not another chunk follows it.
        { "empty data", file("WAVE", [&] { Bytes c = fmt(1, 44100, 16); append(c, chunk("data", {})); return c; }()), E::noData },
        { "empty data, then a chunk", file("WAVE", [&] { Bytes c = fmt(1, 44100, 16); append(c, chunk("data", {}));
              append(c, chunk("JUNK", Bytes(10, 0))); return c; }()), E::noData },
        { "empty data, then smpl", file("WAVE", [&] { Bytes c = fmt(1, 44100, 16); append(c, chunk("data", {}));
              append(c, smpl(60, 0, {})); return c; }()), E::noData },
        { "data of less than a frame, then a chunk", file("WAVE", [&] { Bytes c = fmt(2, 44100, 16); append(c, chunk("data", Bytes(3, 1)));
              append(c, chunk("JUNK", Bytes(10, 0))); return c; }()), E::noData },
        { "data before fmt", file("WAVE", [&] { Bytes c = data; append(c, fmt(1, 44100, 16)); return c; }()), E::damaged },
        // A format after the data that differs from the one it was read by leaves its meaning unknown.
        { "fmt after data at another rate", file("WAVE", [&] { Bytes c = fmt(1, 44100, 16); append(c, data); append(c, fmt(1, 22050, 16)); return c; }()), E::conflictingFormat },
        { "fmt after data in stereo", file("WAVE", [&] { Bytes c = fmt(1, 44100, 16); append(c, data); append(c, fmt(2, 44100, 16)); return c; }()), E::conflictingFormat },
        { "fmt after data in 24 bits", file("WAVE", [&] { Bytes c = fmt(1, 44100, 16); append(c, data); append(c, fmt(1, 44100, 24)); return c; }()), E::conflictingFormat },
        { "fmt after data as float", file("WAVE", [&] { Bytes c = fmt(1, 44100, 32); append(c, data); append(c, fmt(1, 44100, 32, 3)); return c; }()), E::conflictingFormat },
        { "fmt after data not readable", file("WAVE", [&] { Bytes c = fmt(1, 44100, 16); append(c, data); append(c, fmt(1, 44100, 16, 6)); return c; }()), E::unsupportedEncoding },
        { "fmt before data not readable", file("WAVE", [&] { Bytes c = fmt(1, 44100, 16, 6); append(c, fmt(1, 44100, 16)); append(c, data); return c; }()), E::unsupportedEncoding },
        { "short smpl", file("WAVE", [&] { Bytes c = fmt(1, 44100, 16); append(c, data); append(c, chunk("smpl", Bytes(20, 0))); return c; }()), E::damaged },
        { "smpl without its loop", file("WAVE", [&] { Bytes c = fmt(1, 44100, 16); append(c, data);
              // The full smpl chunk is cut to 36 body bytes, with its size field set to match. The
              // loop count at body offset 28 is set to 1. This leaves no room for the one loop
              // record it announces.
              append(c, chunk("smpl", [] { Bytes s = smpl(60, 0, {}); s.resize(8 + 36); s[4] = 36; s[36] = 1; return Bytes(s.begin() + 8, s.end()); }())); return c; }()), E::damaged },
        { "truncated fmt", [] { Bytes b = wav16(ramp(4)); b.resize(30); return b; }(), E::damaged },
        { "not riff", Bytes(64, 'x'), E::notWav },
        { "empty", Bytes {}, E::notWav },
    };
    for (const auto& row : rows)
    {
        // Each row is checked both ways. The helper must give nullptr, and the two-argument
        // loadWav must fail with that row's reason and a description that is not empty.
        EXPECT_EQ(load(row.bytes), nullptr) << row.what;
        CMemoryInputStream s(row.bytes.data(), row.bytes.size());
        Wave w;
        // why starts as none, so a refusal that set no reason would fail the comparison.
        WaveLoadError why = E::none;
        EXPECT_FALSE(w.loadWav(s, why)) << row.what;
        EXPECT_EQ(int(why), int(row.why)) << row.what << ": " << describeWaveLoadError(why);
        EXPECT_STRNE(describeWaveLoadError(why), "") << row.what;
    }
}

TEST(FloatSample, ScalesAsTheIntegerWidthsAndClips)
{
    // Float scales like the integer widths, with 1.0 at 32767 and -1.0 at -32767. Values beyond
    // range clip unevenly: 2.0 and +inf give 32767, while -2.0 and -inf give -32768. NaN and a
    // denormal give 0.
    const struct { float value; int expected; } rows[] = {
        { 0.0f, 0 }, { 1.0f, 32767 }, { -1.0f, -32767 }, { 0.5f, 16383 }, { -0.5f, -16383 },
        { 2.0f, 32767 }, { -2.0f, -32768 }, { 1e-40f, 0 },
        { std::numeric_limits<float>::infinity(), 32767 }, { -std::numeric_limits<float>::infinity(), -32768 },
        { std::numeric_limits<float>::quiet_NaN(), 0 },
    };
    for (const auto& row : rows)
    {
        Bytes b;
        uint32_t bits = 0;
        // The float's bit pattern is copied out and then written little-endian, as it would sit in
        // a file.
        std::memcpy(&bits, &row.value, 4);
        put32(b, bits);
        EXPECT_EQ(floatToSample16(b.data()), row.expected) << row.value;
    }
}

TEST(WavReader, ExtensibleAndFloatFilesGiveTheSamplesOfTheirPlainForms)
{
    const auto values = sine(400, 3.0);
    Bytes d24, d32, dFloat;
    for (auto v : values)
    {
        const int32_t v24 = int32_t(std::lround(v / 32767.0 * 8388607.0));
        for (int k = 0; k < 3; ++k)
            d24.push_back(uint8_t(uint32_t(v24) >> (8 * k)));
        put32(d32, uint32_t(int32_t(std::lround(v / 32767.0 * 2147483647.0))));
        // Dividing by 32767 puts 16-bit full scale at 1.0. This matches the scale floatToSample16
        // uses.
        const float f = float(v) / 32767.0f;
        uint32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        put32(dFloat, bits);
    }
    auto wavWith = [](const Bytes& format, const Bytes& samples) {
        Bytes c = format;
        append(c, chunk("data", samples));
        return file("WAVE", c);
    };
    const auto plain16 = load(wav16(values));
    ASSERT_NE(plain16, nullptr);
    const struct { const char* what; Bytes plain, extensible; int bits; } rows[] = {
        { "16-bit PCM", wav16(values), wavWith(fmtExtensible(1, 44100, 16, 1), pcm16(values)), 16 },
        { "24-bit PCM", wavRaw(1, 24, d24), wavWith(fmtExtensible(1, 44100, 24, 1), d24), 24 },
        { "32-bit PCM", wavRaw(1, 32, d32), wavWith(fmtExtensible(1, 44100, 32, 1), d32), 32 },
        { "32-bit float", wavWith(fmt(1, 44100, 32, 3), dFloat), wavWith(fmtExtensible(1, 44100, 32, 3), dFloat), 32 },
    };
    for (const auto& row : rows)
    {
        const auto plain = load(row.plain);
        const auto extensible = load(row.extensible);
        ASSERT_TRUE(plain && extensible) << row.what;
        EXPECT_EQ(extensible->bitsPerSample, row.bits) << row.what;
        EXPECT_EQ(extensible->numChannels, 1) << row.what;
        ASSERT_EQ(extensible->numFrames, plain16->numFrames) << row.what;
        ASSERT_EQ(plain->numFrames, plain16->numFrames) << row.what;
        // The extensible and plain forms must agree exactly, kSpareSamples included. Each must
        // stay within 2 of the 16-bit file.
        for (uint32_t i = 0; i < plain16->numFrames + Wave::kSpareSamples; ++i)
        {
            ASSERT_EQ(extensible->samples[i], plain->samples[i]) << row.what << " " << i;
            ASSERT_NEAR(plain->samples[i], plain16->samples[i], 2) << row.what << " " << i;
        }
    }
    // Stereo float: the truncated mean of both channels, as for the integer widths.
    Bytes stereo;
    // The frames are (0.5, -0.25), (1.0, 1.0) and (-1.0, 0.0). Each channel converts first, and
    // then the mean truncates. (16383 − 8191) / 2 = 4096, (32767 + 32767) / 2 = 32767, and (−32767
    // + 0) / 2 = −16383.5, which becomes −16383.
    for (float f : { 0.5f, -0.25f, 1.0f, 1.0f, -1.0f, 0.0f })
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        put32(stereo, bits);
    }
    const auto mixed = load(wavWith(fmtExtensible(2, 48000, 32, 3), stereo));
    const auto expected = load(wav16({ 4096, 32767, -16383 }));
    ASSERT_TRUE(mixed && expected);
    // The rate is read from the extensible header, not assumed.
    EXPECT_EQ(mixed->sampleRate, 48000u);
    for (uint32_t i = 0; i < expected->numFrames; ++i)
        EXPECT_EQ(mixed->samples[i], expected->samples[i]) << i;
}

TEST(WavReader, JunkBeforeFmtAndOnlyTheFirstDataChunk)
{
    // 27 bytes is odd, so the reader must skip a pad byte before reaching "fmt ".
    Bytes chunks = chunk("JUNK", Bytes(27, 0));
    append(chunks, fmt(1, 22050, 16));
    append(chunks, chunk("data", pcm16(std::vector<int16_t>(100, 1000))));
    append(chunks, chunk("data", pcm16(std::vector<int16_t>(300, -1000))));
    const auto w = load(file("WAVE", chunks));
    ASSERT_NE(w, nullptr);
    // 100 frames doubled give 200. The second data chunk's 300 frames are not appended.
    EXPECT_EQ(w->numFrames, 200u);
    EXPECT_EQ(w->sampleRate, 22050u);
    // Output 100 comes from the first chunk's +1000 values, not from the later -1000 ones.
    EXPECT_GT(w->samples[100], 0);
}

TEST(WavReader, OfSeveralFormatChunksBeforeTheDataTheLastGoverns)
{
    const auto mono = ramp(300, 41);
    std::vector<int16_t> stereo;
    for (const auto v : mono)
        stereo.insert(stereo.end(), { v, int16_t(-v / 3) });
    Bytes wide;
    for (const auto v : mono)
    {
        const int32_t v24 = int32_t(std::lround(v / 32767.0 * 8388607.0));
        for (int k = 0; k < 3; ++k)
            wide.push_back(uint8_t(uint32_t(v24) >> (8 * k)));
    }
    // Each row gives the format chunks in front of the data and a reference file. The reference
    // carries the same data with only the last of those formats.
    const struct
    {
        const char* what;
        Bytes formats;  // the format chunks before the data
        Bytes data;
        Bytes alone;    // the same data with only the last format
    } rows[] = {
        { "another rate, then 48 kHz", [] { Bytes c = fmt(1, 22050, 16); append(c, fmt(1, 48000, 16)); return c; }(),
          pcm16(mono), wav16(mono, 1, 48000) },
        { "mono, then stereo", [] { Bytes c = fmt(1, 44100, 16); append(c, fmt(2, 44100, 16)); return c; }(),
          pcm16(stereo), wav16(stereo, 2) },
        { "stereo 24 bits, then mono", [] { Bytes c = fmt(2, 44100, 24); append(c, fmt(1, 44100, 16)); return c; }(),
          pcm16(mono), wav16(mono) },
        { "three, the last in 24 bits", [] { Bytes c = fmt(1, 8000, 8); append(c, fmt(2, 96000, 32, 3)); append(c, fmt(1, 44100, 24)); return c; }(),
          wide, wavRaw(1, 24, wide) },
    };
    for (const auto& row : rows)
    {
        Bytes c = row.formats;
        append(c, chunk("data", row.data));
        const auto w = load(file("WAVE", c));
        const auto alone = load(row.alone);
        ASSERT_NE(w, nullptr) << row.what;
        ASSERT_NE(alone, nullptr) << row.what;
        EXPECT_EQ(w->sampleRate, alone->sampleRate) << row.what;
        EXPECT_EQ(w->numChannels, alone->numChannels) << row.what;
        EXPECT_EQ(w->bitsPerSample, alone->bitsPerSample) << row.what;
        EXPECT_EQ(w->byteRate, alone->byteRate) << row.what;
        ASSERT_EQ(w->numFrames, alone->numFrames) << row.what;
        // Only the first numFrames samples are compared byte for byte; the sizes have already been
        // asserted equal.
        EXPECT_EQ(std::memcmp(w->samples.get(), alone->samples.get(), alone->numFrames * sizeof(int16_t)), 0) << row.what;
    }
}

TEST(WavReader, ALaterFormatChunkThatSaysTheSameChangesNothing)
{
    const auto values = ramp(300, 41);
    const auto plain = load(wav16(values, 1, 22050));
    ASSERT_NE(plain, nullptr);
    const Bytes data = chunk("data", pcm16(values));
    // In a fmt chunk, offset 16 is the low byte of the byte rate: 8 header bytes, then tag,
    // channels and rate. The third row flips only that byte.
    const struct { const char* what; Bytes later; } rows[] = {
        { "the same chunk", fmt(1, 22050, 16) },
        { "the same format in the extensible form", fmtExtensible(1, 22050, 16, 1) },
        { "the same format with another byte rate", [] { Bytes f = fmt(1, 22050, 16); f[16] ^= 1; return f; }() },
    };
    for (const auto& row : rows)
        for (const bool afterData : { true, false })
        {
            // Both orders are built: the later chunk after the data, and the later chunk between
            // the first fmt and the data.
            Bytes c = fmt(1, 22050, 16);
            append(c, afterData ? data : row.later);
            append(c, afterData ? row.later : data);
            const auto w = load(file("WAVE", c));
            // The other byte rate loads in both orders. A difference in byte rate alone does not
            // count as a conflicting format.
            ASSERT_NE(w, nullptr) << row.what << (afterData ? " after data" : " before data");
            EXPECT_EQ(w->sampleRate, 22050u) << row.what;
            // After the data the first chunk's fields stay; before it the later chunk's are read.
            EXPECT_EQ(w->byteRate, afterData ? plain->byteRate : uint32_t(row.later[16] | row.later[17] << 8 | row.later[18] << 16 | row.later[19] << 24))
                << row.what;
            ASSERT_EQ(w->numFrames, plain->numFrames) << row.what;
            EXPECT_EQ(std::memcmp(w->samples.get(), plain->samples.get(), plain->numFrames * sizeof(int16_t)), 0) << row.what;
        }
}

TEST(WavReader, FileFromTheFrameworkWriterLoads)
{
    juce::MemoryBlock block;
    {
        // The wave is stereo 24-bit at 48 kHz, 4800 frames long. Both channels carry one 480 Hz
        // sine at half scale, so their mean equals either channel.
        auto* out = new juce::MemoryOutputStream(block, false);
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer(format.createWriterFor(out, 48000.0, 2, 24, {}, 0));
        ASSERT_NE(writer, nullptr);
        juce::AudioBuffer<float> buffer(2, 4800);
        for (int i = 0; i < 4800; ++i)
        {
            buffer.setSample(0, i, 0.5f * float(std::sin(2.0 * M_PI * 480.0 * i / 48000.0)));
            buffer.setSample(1, i, buffer.getSample(0, i));
        }
        // The writer is destroyed at the end of this scope, before the block is copied. Whatever
        // it writes on destruction is therefore in the bytes.
        ASSERT_TRUE(writer->writeFromAudioSampleBuffer(buffer, 0, 4800));
    }
    const Bytes b(static_cast<const uint8_t*>(block.getData()), static_cast<const uint8_t*>(block.getData()) + block.getSize());
    // This writer's file has a JUNK chunk at offset 12, ahead of the format. The reader has to
    // walk past it.
    ASSERT_EQ(std::memcmp(b.data() + 12, "JUNK", 4), 0);
    const auto w = load(b);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->numChannels, 2);
    EXPECT_EQ(w->bitsPerSample, 24);
    // 4800 frames doubled give 9600.
    EXPECT_EQ(w->numFrames, 9600u);
    int peak = 0;
    // The first and last 200 samples are skipped, where the upsampler reads the zero-filled edges.
    // The expected peak is about 0.5 × 32767 × 0.897, roughly 14696.
    for (uint32_t i = 200; i < 9400; ++i)
        peak = std::max(peak, std::abs(int(w->samples[i])));
    EXPECT_NEAR(peak, 0.5 * 32767 * 0.897, 200);  // the upsampler's gain
}

TEST(WavReader, SmplLoopIsRescaledWithFillsAndGuardCopy)
{
    const auto values = ramp(1000, 37);
    // The file loop is inclusive, 100..199. Doubling gives a start of 200 and an end of (199 + 1)
    // × 2 = 400.
    const auto w = load(wav16(values, 1, 44100, smpl(60, 0, { { 100, 199 } })));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->smplHeader.numLoops, 1);
    EXPECT_EQ(w->firstLoop.loopStart, 200);
    EXPECT_EQ(w->firstLoop.loopEnd, 400);
    EXPECT_TRUE(w->hasLoop());
    // The guard copy: the 16 samples from the loop end repeat those from the loop start, so
    // reading just past the end finds the start's values.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(w->samples[std::ptrdiff_t(400 + k)], w->samples[std::ptrdiff_t(200 + k)]) << k;
    // The file's samples after the loop end were replaced by the loop's beginning: past the guard
    // copies the wave goes on near the loop start's values (the file has -2600 there, not -5200).
    for (int k = 16; k < 40; ++k)
        EXPECT_NEAR(w->samples[std::ptrdiff_t(400 + k)], w->samples[std::ptrdiff_t(200 + k)], 40) << k;
}

TEST(WavReader, PitchFractionRule)
{
    // The pitch fraction is a semitone in units of 2^32. 1<<30 is 0.25, so it stays on key 64 with
    // +0.25. At a half or more, the key carries up and fine goes negative. 3<<30 (0.75) gives 65
    // and -0.25, and 1<<31 gives 65 and -0.5.
    const struct { uint32_t fraction; int root; float fine; } rows[] = {
        { 0u, 64, 0.0f }, { 3u << 30, 65, -0.25f }, { 1u << 30, 64, 0.25f }, { 1u << 31, 65, -0.5f },
    };
    for (const auto& row : rows)
    {
        const auto w = load(wav16(ramp(3000), 1, 44100, smpl(64, row.fraction, {})));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->smplHeader.rootKey, row.root) << row.fraction;
        EXPECT_FLOAT_EQ(w->fineTune, row.fine) << row.fraction;
        EXPECT_EQ(w->smplHeader.numLoops, 0);  // over 2048 frames and no loop: one-shot
    }
}

TEST(WavReader, SingleCycleDetection)
{
    // One sine cycle of 1024 frames at 44100 Hz is about 43.07 Hz. As a note that is 69 +
    // 12·log2(43.07/440) ≈ 28.77, which gives key 28 and fine 0.77. The smpl chunk gave key 60 and
    // no loop.
    const auto w = load(wav16(sine(1024, 1.0), 1, 44100, smpl(60, 0, {})));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->smplHeader.rootKey, 28);
    EXPECT_NEAR(w->fineTune, 0.77, 0.01);
    EXPECT_EQ(w->smplHeader.numLoops, 1);
    EXPECT_EQ(w->firstLoop.loopStart, 0);
    // The loop spans the whole doubled wave, 0 to 2048.
    EXPECT_EQ(w->firstLoop.loopEnd, 2048);
    EXPECT_EQ(w->numFrames, 2048u);
    EXPECT_EQ(w->loadNote, WaveLoadNote::none);
    // The lead-in and tail make the cycle seamless: the end continues into the start.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(w->samples[std::ptrdiff_t(2048 + k)], w->samples[std::ptrdiff_t(k)]);
    // Sample 0 must follow sample 2047 by about one step of the local slope, with no jump at the
    // wrap.
    EXPECT_NEAR(w->samples[0], w->samples[2047] + (w->samples[1] - w->samples[0]), 200);
}

TEST(WavReader, SingleCycleDetectionWhateverTheChunkOrder)
{
    // Every order of the chunks gives the wave that "fmt ", "data", "smpl" gives; without "smpl"
    // a short wave stays a one-shot at key 60.
    enum Part { F, D, S, J };
    // The rows show the limit. A wave of 2048 frames with smpl becomes a cycle; 2049 does not.
    // Without smpl, no wave becomes a cycle.
    const struct { const char* what; std::vector<Part> order; int frames; bool cycle; } rows[] = {
        { "fmt data smpl", { F, D, S }, 1024, true },
        { "fmt smpl data", { F, S, D }, 1024, true },
        { "smpl fmt data", { S, F, D }, 1024, true },
        { "fmt smpl junk data", { F, S, J, D }, 1024, true },
        { "100 frames, smpl after data", { F, D, S }, 100, true },
        { "100 frames, smpl before data", { F, S, D }, 100, true },
        { "2048 frames, smpl before data", { F, S, D }, 2048, true },
        { "2049 frames, smpl before data", { F, S, D }, 2049, false },
        { "no smpl", { F, D }, 100, false },
        { "junk, no smpl", { F, J, D, J }, 1024, false },
    };
    for (const auto& row : rows)
    {
        const auto values = sine(row.frames, 1.0);
        // The reference always uses the order "fmt ", "data", "smpl" for the same values.
        const auto reference = load(wav16(values, 1, 44100, smpl(60, 0, {})));
        ASSERT_NE(reference, nullptr);
        Bytes chunks;
        for (const Part part : row.order)
            append(chunks, part == F   ? fmt(1, 44100, 16)
                           : part == D ? chunk("data", pcm16(values))
                           : part == S ? smpl(60, 0, {})
                                       : chunk("JUNK", Bytes(5, 1)));
        const auto w = load(file("WAVE", chunks));
        ASSERT_NE(w, nullptr) << row.what;
        // Doubling applies in every row, cycle or not.
        EXPECT_EQ(w->numFrames, uint32_t(2 * row.frames)) << row.what;
        if (!row.cycle)
        {
            EXPECT_EQ(w->smplHeader.numLoops, 0) << row.what;
            EXPECT_EQ(w->smplHeader.rootKey, 60) << row.what;
            EXPECT_EQ(w->fineTune, 0.0f) << row.what;
            continue;
        }
        EXPECT_EQ(w->smplHeader.numLoops, 1) << row.what;
        EXPECT_EQ(w->smplHeader.rootKey, reference->smplHeader.rootKey) << row.what;
        EXPECT_EQ(w->fineTune, reference->fineTune) << row.what;
        EXPECT_EQ(w->firstLoop.loopStart, 0) << row.what;
        EXPECT_EQ(w->firstLoop.loopEnd, 2 * row.frames) << row.what;
        EXPECT_EQ(std::memcmp(w->samples.get(), reference->samples.get(),
                              (reference->numFrames + Wave::kSpareSamples) * sizeof(int16_t)), 0)
            << row.what;
    }
}

TEST(WavReader, LoopsOutsideTheDataPlayOnce)
{
    // Each row but the last lies outside the 1000 frames or runs backwards. The rows are a
    // negative start, an end past the data, a start after the end, INT32_MAX and both negative.
    // The last, 999..999, is a one-frame loop on the final frame and is kept.
    const struct { int32_t start, end; } rows[] = {
        { -100, 199 }, { 100, 5000 }, { 300, 100 }, { 0, 0x7FFFFFFF }, { INT32_MIN, -1 }, { 999, 999 },
    };
    for (const auto& row : rows)
    {
        const auto w = load(wav16(ramp(1000), 1, 44100, smpl(60, 0, { { row.start, row.end } })));
        ASSERT_NE(w, nullptr) << row.start;
        EXPECT_EQ(w->smplHeader.numLoops, row.start == 999 ? 1 : 0) << row.start << ".." << row.end;
        // A dropped loop is said; the wave plays once.
        EXPECT_EQ(w->loadNote, row.start == 999 ? WaveLoadNote::none : WaveLoadNote::loopDropped) << row.start;
        EXPECT_EQ(std::strlen(describeWaveLoadNote(w->loadNote)) > 0, row.start != 999) << row.start;
        if (w->hasLoop())
        {
            // 999..999 rescales to 1998 and (999 + 1) × 2 = 2000.
            EXPECT_EQ(w->firstLoop.loopStart, 1998);
            EXPECT_EQ(w->firstLoop.loopEnd, 2000);
        }
    }
    // A lying loop count reads only the first record.
    const auto many = load(wav16(ramp(1000), 1, 44100, smpl(60, 0, { { 10, 19 } }, 0x7FFFFFFF)));
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->firstLoop.loopEnd, 40);
}

TEST(WavReader, WholeWaveLoop)
{
    const auto values = sine(3000, 7.0);
    // With loopWhole, the file's loop 10..19 gives way to 0..6000, the whole 3000 frames doubled.
    const auto w = load(wav16(values, 1, 44100, smpl(60, 0, { { 10, 19 } })), true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->smplHeader.numLoops, 1);
    EXPECT_EQ(w->firstLoop.loopStart, 0);
    EXPECT_EQ(w->firstLoop.loopEnd, 6000);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(w->samples[std::ptrdiff_t(6000 + k)], w->samples[std::ptrdiff_t(k)]);
    // The file's loop gives way to the whole wave's: nothing was dropped that would have played.
    EXPECT_EQ(w->loadNote, WaveLoadNote::none);
    const auto outside = load(wav16(values, 1, 44100, smpl(60, 0, { { 10, 5000 } })), true);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->loadNote, WaveLoadNote::none);
}

TEST(WavReader, SizesThatLieEndQuicklyWithinTheBytesPresent)
{
    // Reading to the sizes claimed would not end before the machine ran out of memory or time.
    auto read = std::async(std::launch::async, [&] {
        // A data chunk claiming 4 GB in a file of a few hundred bytes: the frames present load.
        {
            Bytes chunks = fmt(1, 44100, 16);
            // The size claims 0xFFFFFFF0, but 50 samples are present. They load as 50 frames,
            // doubled to 100.
            append(chunks, chunk("data", pcm16(std::vector<int16_t>(50, 1234)), 0xFFFFFFF0));
            Bytes b = file("WAVE", chunks);
            const auto w = load(b);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->numFrames, 100u);
        }
        // The same in 8 bits stereo, and with a RIFF size that wraps.
        {
            Bytes chunks = fmt(2, 44100, 8);
            // The data is 101 bytes of 8-bit stereo. The 102 bytes present, pad included, make 51
            // frames, doubled to 102.
            append(chunks, chunk("data", Bytes(101, 0x90), 0xFFFFFFFF));
            const auto w = load(file("WAVE", chunks, 0xFFFFFFFF));
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->numFrames, 102u);  // the 102 bytes present, pad byte included
        }
        // A short last data chunk still loads, its missing frames gone.
        {
            Bytes b = wav16(ramp(1000));
            // Cutting 1001 bytes from the end leaves the data chunk short of its declared 2000
            // bytes.
            b.resize(b.size() - 1001);
            const auto w = load(b);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->numFrames, 2u * 500u);
        }
        // A wrapping chunk before the data ends the walk without data.
        {
            Bytes chunks = fmt(1, 44100, 16);
            // 0xFFFFFFF8 wraps this chunk's step back onto its own header, so the walk stops
            // before it reaches "data".
            append(chunks, chunk("JUNK", Bytes(4, 0), 0xFFFFFFF8));
            append(chunks, chunk("data", pcm16(ramp(10))));
            EXPECT_EQ(load(file("WAVE", chunks)), nullptr);
        }
    });
    // The wait is bounded by kHangDeadline. get then rethrows anything the thread threw.
    ASSERT_EQ(read.wait_for(kHangDeadline), std::future_status::ready) << "the reads never ended";
    read.get();
}

TEST(Upsampler, DcGainAndImageRejection)
{
    // DC: each phase's taps sum to about 0.4985, times 1.8.
    std::vector<int16_t> in(400 + 42 + 42, 10000);
    std::vector<int16_t> out(800);
    upsample2xFir(out.data(), in.data() + 42, 400);
    // The first and last 100 outputs are left out.
    for (size_t i = 100; i < 700; ++i)
        EXPECT_NEAR(out[i], 10000 * 0.897, 15) << i;

    // A tone at a quarter of the input rate's Nyquist band edge: its image at fs - f lies in the
    // stop band of the doubled-rate output.
    const int n = 4096;
    std::vector<int16_t> tone(size_t(n + 84), 0);
    // At 0.2 cycles per input sample, the tone at the doubled rate sits at 0.1 cycles per output
    // sample. Its image sits at 0.5 - 0.1 = 0.4.
    const double f = 0.2;  // cycles per input sample
    for (int i = 0; i < n + 84; ++i)
        tone[size_t(i)] = int16_t(std::lround(16000.0 * std::sin(2.0 * M_PI * f * (i - 42))));
    std::vector<int16_t> up(size_t(2 * n));
    upsample2xFir(up.data(), tone.data() + 42, uint32_t(n));
    // Correlates the output with a sine and a cosine at one frequency. Twice the magnitude over
    // the 2n outputs gives that component's peak amplitude.
    auto amplitude = [&](double cyclesPerOutputSample) {
        double s = 0.0, c = 0.0;
        for (int i = 0; i < 2 * n; ++i)
        {
            s += up[size_t(i)] * std::sin(2.0 * M_PI * cyclesPerOutputSample * i);
            c += up[size_t(i)] * std::cos(2.0 * M_PI * cyclesPerOutputSample * i);
        }
        return 2.0 * std::hypot(s, c) / (2 * n);
    };
    const double signal = amplitude(f / 2.0);
    const double image = amplitude(0.5 - f / 2.0);
    EXPECT_NEAR(signal, 16000.0 * 0.897, 300.0);
    // The image must be at least 70 dB below the signal.
    EXPECT_LT(20.0 * std::log10(image / signal), -70.0);  // about -78 dB
}

TEST(Wave, UpdateIncrement)
{
    // Every row fits increment = 2 × pitchFactor × rate / out × 2^((60 − root − fine) / 12). The 2
    // matches the doubled samples. For example, root 72 at equal rates gives 2 × 2^(−1) = 1.
    const struct { int root; float fine, pitch; uint32_t rate; float out, expected; } rows[] = {
        { 60, 0.0f, 1.0f, 44100, 44100.0f, 2.0f },
        { 72, 0.0f, 1.0f, 44100, 44100.0f, 1.0f },
        { 48, 0.0f, 1.0f, 22050, 44100.0f, 2.0f },
        { 60, 0.0f, 2.0f, 48000, 96000.0f, 2.0f },
        { 59, 1.0f, 1.0f, 44100, 88200.0f, 1.0f },
        { 69, 0.0393f, 1.0f, 44100, 44100.0f, 2.0f * std::pow(2.0f, (60.0f - 69.0393f) / 12.0f) },
    };
    for (const auto& row : rows)
    {
        Wave w;
        w.smplHeader.rootKey = row.root;
        w.fineTune = row.fine;
        w.pitchFactor = row.pitch;
        w.sampleRate = row.rate;
        w.updateIncrement(row.out);
        EXPECT_NEAR(w.increment, row.expected, 1e-5f) << row.root << " " << row.rate;
    }
}

TEST(Upsampler, BlocksOfOutputsEqualOutputsOneByOne)
{
    // 1037 is odd, and 84 extra samples give 42 of margin on each side.
    std::vector<int16_t> in(1037 + 84);
    uint32_t seed = 12345;
    for (auto& v : in)
    {
        // A linear congruential step. Its upper 16 bits become each sample.
        seed = seed * 1664525u + 1013904223u;
        v = int16_t(seed >> 16);
    }
    std::vector<int16_t> blocks(2 * 1037), single(2 * 1037);
    upsample2xFir(blocks.data(), in.data() + 42, 1037);
    for (uint32_t i = 0; i < 1037; ++i)
        upsample2xFir(single.data() + 2 * i, in.data() + 42 + i, 1);
    EXPECT_EQ(blocks, single);
}
