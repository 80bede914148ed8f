// "Unison.txt": any text gives at most 64 records with valid names and clamped values.
#include "FuzzChecks.h"
#include "core/unison/UnisonFileReader.h"

#include <cstdio>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The const_cast only meets fmemopen's signature: with mode "rb" the stream reads the fuzzer's
    // bytes and does not write them.
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr)
        return 0;
    UnisonTable table {};
    readUnisonTable(file, table);
    std::fclose(file);
    fuzzCheck(table.count >= 0 && table.count <= kMaxUnisonPresets);
    for (int i = 0; i < table.count; ++i)
    {
        const auto& r = table.records[i];
        // strnlen stops at the array's end, so a name with no terminator gives n equal to its size
        // and fails the next check instead of being read past.
        const size_t n = strnlen(r.name, sizeof r.name);
        fuzzCheck(n < sizeof r.name && isValidUtf8(r.name, n));
        for (int k = 0; k < 4; ++k)
        {
            fuzzCheck(r.octave[k] >= -2 && r.octave[k] <= 2);
            for (float v : { r.gain[k], r.pan[k], r.fine[k] })
                fuzzCheck(v >= 0.0f && v <= 1.0f);
        }
    }
    return 0;
}
