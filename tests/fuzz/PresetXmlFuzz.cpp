// Section preset files: any bytes either are refused or read into every kind; a paste then changes
// only the fields the kind covers, and what the kind writes reads back.
#include "patches/PresetFile.h"
#include "patches/SectionPresetKinds.h"

#include <array>
#include <cstring>

namespace
{
struct FuzzTarget : PresetTarget
{
    CProgram program {};
    CProgram& getCurrentProgramRecord() override { return program; }
    void loadProgramWaves() override {}
};

// Which bytes of a layer each kind's paste may change, worked out once.
const std::array<std::array<bool, sizeof(CLayer)>, kNumPresetKinds>& coveredBytes()
{
    static const auto masks = [] {
        std::array<std::array<bool, sizeof(CLayer)>, kNumPresetKinds> m {};
        for (int kind = 0; kind < kNumPresetKinds; ++kind)
            for (const auto& row : createSectionPreset(kind)->getKeys())
            {
                const LayerField* f = findLayerField(row.field);
                for (int i = 0; i < f->size; ++i)
                    m[size_t(kind)][size_t(f->offset + i)] = true;
            }
        return m;
    }();
    return masks;
}

// The kind's fields of layer written to file bytes, read back and pasted into a marked layer.
CLayer roundTrip(int kind, const CLayer& layer)
{
    const auto preset = createSectionPreset(kind);
    const auto bytes = presetFileBytes(*preset->createSettingsXml(layer));
    const auto element = parsePresetText(static_cast<const char*>(bytes.getData()), bytes.getSize());
    if (element == nullptr)
        __builtin_trap();  // a file the program writes must read back
    preset->loadFromXml(*element);
    CLayer result;
    std::memset(&result, 0x5a, sizeof result);
    preset->pasteInto(result);
    return result;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto element = parsePresetText(reinterpret_cast<const char*>(data), size);
    if (element == nullptr)
        return 0;
    for (int kind = 0; kind < kNumPresetKinds; ++kind)
    {
        auto preset = createSectionPreset(kind);
        preset->loadFromXml(*element);
        FuzzTarget target;
        std::memset(&target.program, 0x5a, sizeof target.program);
        preset->pasteToLayer(target, 1);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&target.program.layers[1]);
        for (size_t i = 0; i < sizeof(CLayer); ++i)
            if (!coveredBytes()[size_t(kind)][i] && bytes[i] != 0x5a)
                __builtin_trap();

        // What a paste leaves is written and read back: after the first trip through the text (floats
        // rounded to six digits) a second trip changes nothing.
        const auto once = roundTrip(kind, target.program.layers[1]);
        const auto twice = roundTrip(kind, once);
        if (std::memcmp(&once, &twice, sizeof(CLayer)) != 0)
            __builtin_trap();
    }
    return 0;
}
