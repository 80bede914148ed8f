/*
 * Finds an embedded image by resource name: the name's hash picks a table index, and the entry's
 * bytes and size are returned only when its stored name matches exactly.
 */
#include "controls/EmbeddedImageTable.h"
#include "controls/HalvexaScalableObject.h"
#include "controls/ResourceNameHash.h"

#include <cstring>

const void* getEmbeddedResource(const char* resourceName, int& size)
{
    // Cleared first so every null return leaves size at 0.
    size = 0;
    if (resourceName == nullptr || *resourceName == 0)
        return nullptr;
    const int index = halvexa::embedded::indexOfHash(embeddedResourceHash(resourceName));
    if (index < 0 || index >= halvexa::embedded::entryCount)
        return nullptr;
    // Another name can share the hash: only the exact name finds the resource.
    const auto& entry = halvexa::embedded::entries[index];
    if (std::strcmp(entry.name, resourceName) != 0)
        return nullptr;
    size = entry.size;
    return entry.data;
}
