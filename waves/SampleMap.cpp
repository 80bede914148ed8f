// The program's own sample maps: a first line "// quorpad", then one line per wave,
// "<region> sample=NAME pitch_keycenter=K lokey=L hikey=H". Sample names are plain file names in
// the map's folder, so a downloaded map reads nothing elsewhere on disk.
#include "core/util/Utf8Text.h"
#include "waves/CInputStream.h"
#include "waves/CWaveSet.h"
#include "waves/SampleMemory.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

namespace
{
constexpr const char* kMapHeader = "// quorpad";
constexpr size_t kMaxSampleName = 259;
constexpr size_t kMaxLineBytes = 1024;

// One line without its line feed. False when the line is longer than the bound.
bool readLine(CInputStream& s, std::string& line)
{
    line.clear();
    char c = 0;
    while (s.read(&c, 1) && c != '\n')
    {
        if (line.size() >= kMaxLineBytes)
            return false;
        line.push_back(c);
    }
    return true;
}

bool isBlank(const std::string& line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == '\r' || c == ' '; });
}

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Reads the line as the pattern "<region> sample=%259s pitch_keycenter=%d lokey=%d hikey=%d" is
// matched: white space in the pattern matches any run of it, a number stops the match where it
// fails, and what is not matched stays 0.
struct RegionLine
{
    std::string name;
    int keys[3] {};  // pitch_keycenter, lokey, hikey
};

class Matcher
{
public:
    explicit Matcher(const std::string& text) : s(text) {}

    bool literal(const char* text)
    {
        for (; *text != 0; ++text)
        {
            if (isSpace(*text))
            {
                while (pos < s.size() && isSpace(s[pos]))
                    ++pos;
                continue;
            }
            if (pos >= s.size() || s[pos] != *text)
                return false;
            ++pos;
        }
        return true;
    }

    bool word(std::string& out, size_t maxLength)
    {
        skipSpace();
        const size_t start = pos;
        while (pos < s.size() && !isSpace(s[pos]))
            ++pos;
        if (pos == start || pos - start > maxLength)
            return false;
        out = s.substr(start, pos - start);
        return true;
    }

    bool integer(int& out)
    {
        skipSpace();
        size_t p = pos;
        bool negative = false;
        if (p < s.size() && (s[p] == '+' || s[p] == '-'))
            negative = s[p++] == '-';
        if (p >= s.size() || !std::isdigit(static_cast<unsigned char>(s[p])))
            return false;
        long long v = 0;
        for (; p < s.size() && std::isdigit(static_cast<unsigned char>(s[p])); ++p)
            v = std::min<long long>(v * 10 + (s[p] - '0'), INT_MAX);
        out = int(negative ? -v : v);
        pos = p;
        return true;
    }

private:
    void skipSpace()
    {
        while (pos < s.size() && isSpace(s[pos]))
            ++pos;
    }
    const std::string& s;
    size_t pos = 0;
};

bool parseRegion(const std::string& line, RegionLine& region)
{
    Matcher m(line);
    if (!m.literal("<region> sample=") || !m.word(region.name, kMaxSampleName))
        return false;
    static const char* const keys[] = { " pitch_keycenter=", " lokey=", " hikey=" };
    for (int k = 0; k < 3; ++k)
        if (!m.literal(keys[k]) || !m.integer(region.keys[k]))
            break;
    return true;
}

int clampKey(int key) { return std::clamp(key, 0, 127); }

// Walks the map's region lines, opening each line's sample file: visit(region, file) for each
// until it gives a reason. The first reason, from the map or from visit; none when every line
// was taken.
template <typename Visit>
WaveLoadError walkMap(CInputStream& stream, const juce::String& folder, Visit visit)
{
    std::string line;
    if (!readLine(stream, line) || line.compare(0, std::strlen(kMapHeader), kMapHeader) != 0)
        return WaveLoadError::badSampleMap;
    while (!stream.isEOF())
    {
        if (!readLine(stream, line))
            return WaveLoadError::badSampleMap;
        if (isBlank(line))
            continue;
        RegionLine region;
        if (!parseRegion(line, region) || !isPlainSampleName(region.name))
            return WaveLoadError::badSampleMap;
        auto file = CStdFileInputStream::open(folder + juce::String::fromUTF8(region.name.data(), int(region.name.size())));
        if (file == nullptr)
            return WaveLoadError::sampleMissing;
        if (const auto why = visit(region, *file); why != WaveLoadError::none)
            return why;
    }
    return WaveLoadError::none;
}
} // namespace

bool isPlainSampleName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // Broken UTF-8 would not survive the conversion to a path. The framework's own check passes
    // overlong forms, which its strings then copy into too little room.
    if (!isValidUtf8(name.data(), name.size()))
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    });
}

bool CWaveSet::loadSfz(CInputStream& stream, const juce::String& folder, WaveLoadError* why)
{
    overSampleLimit = false;
    uint64_t held = setSampleBytes(*this);
    const auto reason = walkMap(stream, folder, [&](const RegionLine& region, CInputStream& file) {
        auto wave = std::make_unique<Wave>();
        wave->loopWhole = true;
        // Each line's data is refused before it is read when the map's waves so far and it would
        // pass what the set may hold (a short map may name one long file many times).
        wave->frameLimit = framesWithin(held < sampleByteLimit ? sampleByteLimit - held : 0);
        WaveLoadError waveError = WaveLoadError::none;
        if (!wave->loadWav(file, waveError))
        {
            overSampleLimit = waveError == WaveLoadError::overMemoryLimit;
            const bool tooLong = waveError == WaveLoadError::overMemoryLimit || waveError == WaveLoadError::tooLarge;
            return tooLong ? waveError : WaveLoadError::sampleUnreadable;
        }
        wave->setKeyRange(clampKey(region.keys[1]), clampKey(region.keys[2]));
        wave->smplHeader.rootKey = clampKey(region.keys[0]);
        held += countedWaveBytes(wave->numFrames / 2);
        add(std::move(wave));
        return WaveLoadError::none;
    });
    if (why != nullptr && reason != WaveLoadError::none)
        *why = reason;
    return reason == WaveLoadError::none;
}

LoadBytes sampleMapLoadBytes(CInputStream& stream, const juce::String& folder)
{
    // The waves are read one after another: each holds its file-rate copy only while it is read.
    LoadBytes bytes;
    walkMap(stream, folder, [&bytes](const RegionLine&, CInputStream& file) {
        WaveLoadError why = WaveLoadError::none;
        const uint64_t frames = wavDataFrames(file, why);
        if (why == WaveLoadError::none)
        {
            bytes.set += countedWaveBytes(frames);
            bytes.whileReading = std::max(bytes.whileReading, fileRateWaveBytes(frames));
        }
        return why;
    });
    return bytes;
}

bool writePadSfz(const std::vector<PadZone>& zones, const juce::File& folder)
{
    std::string text = std::string(kMapHeader) + "\r\n";
    for (const auto& zone : zones)
        text += "<region> sample=" + zone.fileName + " pitch_keycenter=" + std::to_string(zone.rootKey)
                + " lokey=" + std::to_string(zone.lowKey) + " hikey=" + std::to_string(zone.highKey) + "\r\n";
    return replaceCacheFile(folder.getChildFile("ps.sfz"), text.data(), text.size());
}
