#include "core/bank/SharedRecordCopy.h"

#include "core/bank/LayerFields.h"
#include "core/util/RelaxedAtomic.h"

#include <cstddef>
#include <cstring>

namespace
{
template <typename T>
void copyRelaxed(uint8_t* to, const uint8_t* from)
{
    // The fields sit at their natural alignment in the record (the layout's static_asserts).
    storeRelaxed(*reinterpret_cast<T*>(to), loadRelaxed(*reinterpret_cast<const T*>(from)));
}

template <typename T>
void copyRelaxedArray(uint8_t* to, const uint8_t* from, size_t bytes)
{
    for (size_t i = 0; i + sizeof(T) <= bytes; i += sizeof(T))
        copyRelaxed<T>(to + i, from + i);
}
} // namespace

void copySharedField(CLayer& to, const CLayer& from, const LayerField& f)
{
    uint8_t* t = fieldBytes(to, f);
    const uint8_t* s = fieldBytes(from, f);
    switch (f.kind)
    {
        case FieldKind::Pair:
            copyRelaxed<float>(t, s);
            copyRelaxed<float>(t + sizeof(float), s + sizeof(float));
            break;
        case FieldKind::Byte: copyRelaxed<uint8_t>(t, s); break;
        case FieldKind::Float: copyRelaxed<float>(t, s); break;
        case FieldKind::Int32: copyRelaxed<int32_t>(t, s); break;
        // The renderer reads the steps, the modulation values and the aftertouch amounts one by one.
        case FieldKind::ByteArray:
        case FieldKind::SignedArray: copyRelaxedArray<uint8_t>(t, s, f.size); break;
        case FieldKind::FloatArray: copyRelaxedArray<float>(t, s, f.size); break;
        case FieldKind::Text:
        case FieldKind::Reserved: std::memcpy(t, s, f.size); break;
    }
}

void copySharedLayer(CLayer& to, const CLayer& from)
{
    for (const auto& f : kLayerFields)
        copySharedField(to, from, f);
}

void copySharedProgram(CProgram& to, const CProgram& from)
{
    std::memcpy(to.name, from.name, sizeof(to.name));
    for (int layer = 0; layer < kNumLayers; ++layer)
        copySharedLayer(to.layers[layer], from.layers[layer]);
}

void copySharedBank(CProgramBank& to, const CProgramBank& from)
{
    for (int program = 0; program < kNumPrograms; ++program)
        copySharedProgram(to.programs[program], from.programs[program]);
    // The wheels are host parameters of layer A; the master volume and the edited layer are read by
    // the renderer; the rest of the globals only change under the lock.
    CBankGlobals& g = to.globals;
    const CBankGlobals& s = from.globals;
    static_assert(offsetof(CBankGlobals, pitchBend) == sizeof(float)
                  && offsetof(CBankGlobals, modWheel) == 2 * sizeof(float));
    storeRelaxed(g.masterVolume, loadRelaxed(s.masterVolume));
    storeRelaxed(g.pitchBend, loadRelaxed(s.pitchBend));
    storeRelaxed(g.modWheel, loadRelaxed(s.modWheel));
    std::memcpy(g.reserved0, s.reserved0, sizeof g.reserved0);
    storeRelaxed(g.editLayer, loadRelaxed(s.editLayer));
    storeRelaxed(g.classicChorus, loadRelaxed(s.classicChorus));
    constexpr size_t rest = offsetof(CBankGlobals, classicChorus) + 1;
    std::memcpy(reinterpret_cast<uint8_t*>(&g) + rest, reinterpret_cast<const uint8_t*>(&s) + rest,
                sizeof(CBankGlobals) - rest);
}
