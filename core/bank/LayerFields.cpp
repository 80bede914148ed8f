/*
 * Each lookup scans kLayerFields in table order and returns the first match, or nullptr when
 * nothing matches.
 */
#include "core/bank/LayerFields.h"

const LayerField* findLayerField(std::string_view name)
{
    for (const auto& f : kLayerFields)
        if (name == f.name)
            return &f;
    return nullptr;
}

const LayerField* fieldForContinuousItem(int j)
{
    for (const auto& f : kLayerFields)
        if (f.continuousItem >= 0 && f.continuousItem == j)
            return &f;
    return nullptr;
}

// The >= 0 test stops -1 from matching fields that have no item; 34 finds ModEnd_Amount, but 35,
// its depth half, finds nothing.
const LayerField* fieldForDiscreteItem(int k)
{
    for (const auto& f : kLayerFields)
        if (f.discreteItem >= 0 && f.discreteItem == k)
            return &f;
    return nullptr;
}

const LayerField* fieldForAftertouchIndex(int i)
{
    for (const auto& f : kLayerFields)
        if (f.aftertouchIndex >= 0 && f.aftertouchIndex == i)
            return &f;
    return nullptr;
}
