// The WAV reader: integer PCM in 8, 16, 24 or 32 bits and 32-bit float, mono or stereo, in the plain
// or the extensible format chunk, with the first loop of a "smpl" chunk. Every count and loop point
// from the file is checked against the bytes present.
#include "waves/CRIFFReader.h"
#include "waves/LittleEndian.h"
#include "waves/Wave.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using le::u16;
using le::u32;

constexpr uint32_t kMaxSingleCycleFrames = 2048;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The extensible chunk's extension: size, valid bits, channel mask, then a GUID whose first four
// bytes are the plain format tag and whose other twelve are these.
constexpr uint32_t kExtensionBytes = 24;
constexpr uint8_t kSubFormatGuidTail[12] = { 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 };
constexpr uint32_t kReadBlockBytes = 1u << 16;
// Loops this long (in file frames) get the guard copy of their first upsampled samples after
// their end.
constexpr int64_t kGuardedLoopFrames = 16;

struct WavReadState
{
    bool haveFormat = false;
    bool isFloat = false;
    WaveLoadError error = WaveLoadError::damaged;  // the reason when a step fails
    bool haveData = false;
    bool haveSampleChunk = false;
    uint32_t frames = 0;   // file-rate frames read into rawSamples
    int64_t loopStart = 0; // doubled-rate, as the "smpl" chunk gives them (64-bit: no wrap)
    int64_t loopEnd = 0;
};

// The format tag of an extensible chunk's sub-format, or 0 when its GUID is not one of the plain tags.
uint16_t readSubFormat(CInputStream& s, uint32_t chunkSize, WavReadState& state)
{
    uint8_t e[kExtensionBytes];
    if (chunkSize < 16 + kExtensionBytes || !s.read(e, kExtensionBytes) || u16(e) < kExtensionBytes - 2)
    {
        state.error = WaveLoadError::damaged;
        return 0;
    }
    const uint32_t tag = u32(e + 8);
    if (tag == 0 || tag > 0xFFFF || std::memcmp(e + 12, kSubFormatGuidTail, sizeof kSubFormatGuidTail) != 0)
    {
        state.error = WaveLoadError::unsupportedEncoding;
        return 0;
    }
    return uint16_t(tag);
}

// What a "fmt " chunk says about the samples: the fields the data is read by.
struct WavFormat
{
    bool isFloat = false;
    uint16_t numChannels = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;

    bool readsLike(const WavFormat& o) const
    {
        return isFloat == o.isFloat && numChannels == o.numChannels && sampleRate == o.sampleRate
               && bitsPerSample == o.bitsPerSample;
    }
};

bool parseFormat(CInputStream& s, uint32_t chunkSize, WavFormat& f, WavReadState& state)
{
    uint8_t b[16];
    if (!s.read(b, 16))
        return false;
    f.numChannels = u16(b + 2);
    f.sampleRate = u32(b + 4);
    f.byteRate = u32(b + 8);
    f.blockAlign = u16(b + 12);
    f.bitsPerSample = u16(b + 14);
    uint16_t tag = u16(b);
    if (tag == kFormatExtensible && (tag = readSubFormat(s, chunkSize, state)) == 0)
        return false;
    // Extensible files hold their samples in containers of bitsPerSample, as plain ones do; the
    // valid-bits field only says how many of them carry signal.
    f.isFloat = tag == kFormatFloat;
    const bool encodingOk = tag == kFormatPcm || (f.isFloat && f.bitsPerSample == 32);
    if (!encodingOk)
    {
        state.error = WaveLoadError::unsupportedEncoding;
        return false;
    }
    const bool widthOk = f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 24 || f.bitsPerSample == 32;
    // A rate of 0 would make every pitch computation divide by zero.
    if (!widthOk || (f.numChannels != 1 && f.numChannels != 2) || f.sampleRate == 0)
    {
        state.error = WaveLoadError::unsupportedLayout;
        return false;
    }
    return true;
}

// Every format chunk before the data is read into the fields, so the last of them governs. Once the
// data has been read by one, a later chunk that reads differently leaves no way to tell how the data
// was meant; one that says the same changes nothing.
bool readFormat(Wave& w, CInputStream& s, uint32_t chunkSize, WavReadState& state)
{
    WavFormat f;
    if (!parseFormat(s, chunkSize, f, state))
        return false;
    if (state.haveData)
    {
        const WavFormat used { state.isFloat, w.numChannels, w.sampleRate, w.byteRate, w.blockAlign, w.bitsPerSample };
        if (!f.readsLike(used))
        {
            state.error = WaveLoadError::conflictingFormat;
            return false;
        }
        return true;
    }
    state.isFloat = f.isFloat;
    w.numChannels = f.numChannels;
    w.sampleRate = f.sampleRate;
    w.byteRate = f.byteRate;
    w.blockAlign = f.blockAlign;
    w.bitsPerSample = f.bitsPerSample;
    state.haveFormat = true;
    return true;
}

bool readData(Wave& w, CInputStream& s, uint32_t chunkSize, WavReadState& state)
{
    const uint32_t bytesPerSample = w.bitsPerSample / 8u;
    const uint32_t frameBytes = bytesPerSample * w.numChannels;
    // The frames the chunk claims, but never more than the bytes present (a last partial frame
    // reads its missing bytes as zero) nor the cap.
    const uint64_t present = uint64_t(std::min<int64_t>(s.bytesRemaining(), chunkSize));
    const uint64_t claimed = chunkSize / frameBytes;
    const uint64_t frames = std::min<uint64_t>(claimed, (present + frameBytes - 1) / frameBytes);
    // A data chunk without a whole frame holds no sample, whatever follows it.
    if (frames == 0)
    {
        state.error = WaveLoadError::noData;
        return false;
    }
    w.dataFrames = frames;
    // Data longer than a wave may hold is refused whole, with the reason, rather than cut short.
    if (frames > std::min(w.frameLimit, wavelayout::kMaxFrames))
    {
        state.error = frames > wavelayout::kMaxFrames ? WaveLoadError::tooLarge : WaveLoadError::overMemoryLimit;
        return false;
    }
    if (!w.allocateRawSamples(uint32_t(frames)))
    {
        state.error = WaveLoadError::tooLarge;
        return false;
    }
    state.frames = uint32_t(frames);
    state.haveData = true;

    const uint64_t values = frames * w.numChannels;
    std::vector<uint8_t> block(size_t(std::min<uint64_t>(values * bytesPerSample, kReadBlockBytes)) + 4, 0);
    int16_t* out = w.rawData();
    uint64_t remainingBytes = std::min<uint64_t>(present, values * bytesPerSample);
    uint64_t value = 0;
    int32_t left = 0;
    while (remainingBytes > 0)
    {
        const uint32_t want = uint32_t(std::min<uint64_t>(remainingBytes, kReadBlockBytes - kReadBlockBytes % frameBytes));
        std::fill(block.begin(), block.end(), uint8_t(0));
        if (!s.read(block.data(), want))
            break;  // the rest reads as zero
        remainingBytes -= want;
        const uint32_t count = (want + bytesPerSample - 1) / bytesPerSample;
        for (uint32_t k = 0; k < count; ++k, ++value)
        {
            const uint8_t* bytes = block.data() + size_t(k) * bytesPerSample;
            const int v = state.isFloat ? floatToSample16(bytes) : pcmToSample16(bytes, int(bytesPerSample));
            if (w.numChannels == 1)
                out[value] = int16_t(v);
            else if ((value & 1) == 0)
                left = v;
            else
                out[value >> 1] = int16_t((left + v) / 2);
        }
    }
    // A lone left value of a cut-off last frame meets a right value of zero.
    if (w.numChannels == 2 && (value & 1) != 0)
        out[value >> 1] = int16_t(left / 2);
    return true;
}

bool readSampleChunk(Wave& w, CInputStream& s, WavReadState& state)
{
    uint8_t b[36];
    if (!s.read(b, 36))
        return false;
    auto& h = w.smplHeader;
    w.rootKeyFromFile = true;
    h.manufacturer = u32(b);
    h.product = u32(b + 4);
    h.samplePeriod = u32(b + 8);
    h.rootKey = int32_t(u32(b + 12));
    h.pitchFraction = u32(b + 16);
    h.smpteFormat = u32(b + 20);
    h.smpteOffset = u32(b + 24);
    h.numLoops = int32_t(u32(b + 28));
    h.samplerDataSize = u32(b + 32);

    w.fineTune = float(int32_t(h.pitchFraction)) * (4.656613e-10f * 0.5f);
    if (w.fineTune < 0.0f && h.rootKey < INT32_MAX)
        ++h.rootKey;

    state.haveSampleChunk = true;
    if (h.numLoops >= 1)
    {
        uint8_t l[24];
        if (!s.read(l, 24))
            return false;
        auto& loop = w.firstLoop;
        loop.cuePointId = u32(l);
        loop.type = u32(l + 4);
        loop.fraction = u32(l + 16);
        loop.playCount = u32(l + 20);
        state.loopStart = int64_t(int32_t(u32(l + 8))) * 2;
        state.loopEnd = int64_t(int32_t(u32(l + 12))) * 2 + 2;  // the file's end sample is inclusive
    }
    return true;
}

// A short wave whose "smpl" chunk gives no loop is one cycle of a waveform: it loops whole, at the
// pitch that cycle length makes. Decided once every chunk is read, so the order of "smpl" and
// "data" does not matter.
void detectSingleCycle(Wave& w, WavReadState& state)
{
    auto& h = w.smplHeader;
    if (!state.haveSampleChunk || h.numLoops != 0 || state.frames < 1 || state.frames > kMaxSingleCycleFrames)
        return;
    state.loopStart = 0;
    state.loopEnd = 2 * int64_t(state.frames);
    w.firstLoop.fraction = 0;
    h.numLoops = 1;
    const float v = 12.0f * std::log2(float(w.sampleRate) / float(state.frames) / 440.0f) + 69.0f;
    h.rootKey = int32_t(v);
    w.fineTune = v - float(h.rootKey);
}

// Fills the lead-in and tail from the loop so that the interpolator sees the loop continue, and
// decides whether the loop may be played at all.
struct LoopFill
{
    bool guard = false;
    int64_t start = 0;
    int64_t end = 0;
};

LoopFill prepareLoop(Wave& w, const WavReadState& state)
{
    const int64_t F = state.frames;
    int16_t* data = w.rawData();
    constexpr int64_t reach = wavelayout::kLeadIn;
    if (w.loopWhole)
    {
        if (F == 0)
        {
            w.smplHeader.numLoops = 0;
            return {};
        }
        w.smplHeader.numLoops = 1;
        for (int64_t i = 0; i < reach; ++i)
        {
            data[F + i] = data[i % F];
            data[-1 - i] = data[F - 1 - (i % F)];
        }
        return { true, 0, 2 * F };
    }
    if (w.smplHeader.numLoops < 1)
        return {};
    const int64_t s = state.loopStart / 2;
    const int64_t e = state.loopEnd / 2;
    if (!wavelayout::isPlayableLoop(s, e, F))
    {
        w.smplHeader.numLoops = 0;  // a loop outside the data plays the wave once, and says so
        w.loadNote = WaveLoadNote::loopDropped;
        return {};
    }
    const int64_t L = e - s;
    if (s == 0)
        for (int64_t i = 0; i < reach; ++i)
            data[-1 - i] = data[e - 1 - (i % L)];
    for (int64_t i = 0; i < reach; ++i)
        data[e + i] = data[s + (i % L)];
    return { L >= kGuardedLoopFrames, state.loopStart, state.loopEnd };
}
} // namespace

int pcmToSample16(const uint8_t* b, int bytesPerSample)
{
    switch (bytesPerSample)
    {
        case 1:
            return (int(b[0]) - 128) * 256;
        case 2:
            return int(int16_t(u16(b)));
        case 3:
        {
            int32_t v = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16);
            if ((v & 0x800000) != 0)
                v -= 0x1000000;
            return int(double(v) / 8388607.0 * 32767.0);
        }
        case 4:
            return int(double(int32_t(u32(b))) / 2147483647.0 * 32767.0);
        default:
            return 0;
    }
}

int floatToSample16(const uint8_t* b)
{
    const uint32_t bits = u32(b);
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isnan(f))
        return 0;
    // Full scale maps to 32767 as for the integer widths; louder values are clipped.
    return int(std::clamp(double(f) * 32767.0, -32768.0, 32767.0));
}

int readPcmSample(CInputStream& stream, int bytesPerSample)
{
    uint8_t b[4] {};
    if (bytesPerSample < 1 || bytesPerSample > 4 || !stream.read(b, uint32_t(bytesPerSample)))
        return 0;
    return pcmToSample16(b, bytesPerSample);
}

bool Wave::loadWav(CInputStream& stream)
{
    WaveLoadError ignored = WaveLoadError::none;
    return loadWav(stream, ignored);
}

bool Wave::loadWav(CInputStream& stream, WaveLoadError& why)
{
    why = WaveLoadError::none;
    loadNote = WaveLoadNote::none;
    dataFrames = 0;
    CRIFFReader riff;
    if (!riff.open(stream) || !riff.listIs("WAVE"))
    {
        why = WaveLoadError::notWav;
        return false;
    }
    WavReadState state;
    while (riff.hasMoreChunks())
    {
        bool ok = true;
        state.error = WaveLoadError::damaged;
        if (!riff.isList && riff.chunkIs("fmt "))
            ok = readFormat(*this, stream, riff.chunkSize, state) && riff.leaveChunk();
        else if (!riff.isList && riff.chunkIs("data") && !state.haveData)
            ok = state.haveFormat && readData(*this, stream, riff.chunkSize, state) && riff.leaveChunk();
        else if (!riff.isList && riff.chunkIs("smpl"))
            ok = readSampleChunk(*this, stream, state) && riff.leaveChunk();
        else
            ok = riff.skipChunk();
        if (!ok)
        {
            rawSamples.reset();
            why = state.error;
            return false;
        }
    }
    if (!state.haveData)
    {
        why = WaveLoadError::noData;
        return false;
    }

    detectSingleCycle(*this, state);
    const LoopFill loop = prepareLoop(*this, state);
    firstLoop.loopStart = int32_t(loop.start);
    firstLoop.loopEnd = int32_t(loop.end);
    if (!upsample2x(state.frames))
    {
        why = WaveLoadError::tooLarge;
        return false;
    }
    if (loop.guard)
        std::memmove(samples.get() + loop.end, samples.get() + loop.start, wavelayout::kSpareSamples * sizeof(int16_t));
    return true;
}
