#include "core/unison/UnisonFileReader.h"

#include "core/util/Utf8Text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>

namespace
{
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads fields the way a scanf format of %s, %d and %f conversions does: each skips white space
// and takes the longest prefix that forms its field; the first field that does not form stops the
// line. Independent of the C locale.
class FieldScanner
{
public:
    FieldScanner(const char* text, size_t length) : pos(text), end(text + length)
    {
        if (const void* nul = std::memchr(text, 0, length))
            end = static_cast<const char*>(nul);
    }

    bool word(char* out, size_t capacity)
    {
        skipSpace();
        const char* start = pos;
        while (pos < end && !isSpace(*pos))
            ++pos;
        if (pos == start)
            return false;
        size_t n = std::min(size_t(pos - start), capacity - 1);
        // A cut name must not end inside a UTF-8 sequence.
        if (n < size_t(pos - start))
            while (n > 0 && (static_cast<unsigned char>(start[n]) & 0xC0) == 0x80)
                --n;
        std::memcpy(out, start, n);
        out[n] = 0;
        return true;
    }

    bool integer(int32_t& out)
    {
        skipSpace();
        const char* p = pos;
        const bool negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        if (p == end || !isDigit(*p))
            return false;
        long long v = 0;
        for (; p < end && isDigit(*p); ++p)
            v = std::min(v * 10 + (*p - '0'), (long long) INT_MAX + 1);
        v = negative ? -v : std::min(v, (long long) INT_MAX);
        out = int32_t(v);
        pos = p;
        return true;
    }

    bool real(float& out)
    {
        skipSpace();
        const char* p = pos;
        if (p < end && *p == '+' && p + 1 < end && *(p + 1) != '-')
            ++p;
        float v = 0.0f;
        const auto [next, error] = std::from_chars(p, end, v, std::chars_format::general);
        if (error == std::errc::invalid_argument)
            return false;
        if (error == std::errc::result_out_of_range)
            v = outOfRangeValue(p, next);
        out = v;
        pos = next;
        return true;
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Too large a magnitude becomes a huge number of its sign, too small a one 0.
    static float outOfRangeValue(const char* begin, const char* finish)
    {
        const char* e = begin;
        while (e < finish && *e != 'e' && *e != 'E')
            ++e;
        if (e + 1 < finish && e[1] == '-')
            return 0.0f;
        return *begin == '-' ? -1e30f : 1e30f;
    }

    void skipSpace()
    {
        while (pos < end && isSpace(*pos))
            ++pos;
    }

    const char* pos;
    const char* end;
};

float clampUnit(float v) { return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f; }

// The menu shows the name: bytes that are not UTF-8 become U+FFFD, still within 31 bytes.
void repairName(char (&name)[kUnisonNameLength])
{
    const size_t length = std::strlen(name);
    if (isValidUtf8(name, length))
        return;
    const auto text = toValidUtf8Prefix(name, length, kUnisonNameLength - 1);
    std::memset(name, 0, kUnisonNameLength);
    std::memcpy(name, text.data(), text.size());
}

void clampRecord(CUnisonPreset& r)
{
    repairName(r.name);
    for (int k = 0; k < 4; ++k)
    {
        r.octave[k] = std::clamp(r.octave[k], int32_t(-2), int32_t(2));
        r.gain[k] = clampUnit(r.gain[k]);
        r.pan[k] = clampUnit(r.pan[k]);
        r.fine[k] = clampUnit(r.fine[k]);
    }
}

bool scanFields(FieldScanner& scan, CUnisonPreset& r)
{
    if (!scan.word(r.name, sizeof(r.name)))
        return false;
    for (auto& v : r.layerOn) if (!scan.integer(v)) return true;
    for (auto& v : r.gain) if (!scan.real(v)) return true;
    for (auto& v : r.pan) if (!scan.real(v)) return true;
    for (auto& v : r.octave) if (!scan.integer(v)) return true;
    for (auto& v : r.fine) if (!scan.real(v)) return true;
    return true;
}

// One line of the file into line; false at the end of the file with nothing read. A line longer
// than the buffer is cut after its last whole field.
bool readLine(FILE* file, char (&line)[kUnisonLineCapacity + 1], size_t& length)
{
    length = 0;
    bool cut = false;
    int c = std::fgetc(file);
    if (c == EOF)
        return false;
    for (; c != EOF && c != '\r'; c = std::fgetc(file))
    {
        if (cut)
            continue;
        if (length < kUnisonLineCapacity)
            line[length++] = char(c);
        else
        {
            cut = true;
            if (!isSpace(char(c)))
                while (length > 0 && !isSpace(line[length - 1]))
                    --length;
        }
    }
    if (c == '\r')
    {
        const int next = std::fgetc(file);
        if (next != '\n' && next != EOF)
            std::ungetc(next, file);
    }
    line[length] = 0;
    return true;
}
} // namespace

bool parseUnisonLine(const char* line, size_t length, CUnisonPreset& record)
{
    if (length == 0 || line[0] == '#')
        return false;
    CUnisonPreset parsed {};
    FieldScanner scan(line, length);
    if (!scanFields(scan, parsed))
        return false;
    clampRecord(parsed);
    record = parsed;
    return true;
}

void readUnisonTable(FILE* file, UnisonTable& table)
{
    table.count = 0;
    char line[kUnisonLineCapacity + 1];
    size_t length = 0;
    while (table.count < kMaxUnisonPresets && readLine(file, line, length))
        if (parseUnisonLine(line, length, table.records[table.count]))
            ++table.count;
}
