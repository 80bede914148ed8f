/*
 * Maps each byte offset of CLayer to the Aftertouch_Sense slot of the pair that starts there, or
 * -1, in a table built once.
 */
#include "core/voice/MorphPair.h"

#include "core/bank/LayerFields.h"

#include <array>

const std::array<int8_t, sizeof(CLayer)>& layerAftertouchSlots()
{
    static const auto slots = [] {
        std::array<int8_t, sizeof(CLayer)> s {};
        s.fill(-1);
        for (const auto& f : kLayerFields)
            if (f.kind == FieldKind::Pair)
                s[f.offset] = f.aftertouchIndex;
        return s;
    }();
    return slots;
}
