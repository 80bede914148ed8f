#pragma once
// The table of the embedded image set. Its definition is generated at build time by the artwork
// generator (tools/artwork), which also draws the images.

#include <cstdint>

namespace halvexa::embedded
{
struct Entry
{
    const char* name;           // resource name, "knob_10x_png"
    const unsigned char* data;  // PNG bytes
    int size;
};

extern const Entry entries[];
extern const int entryCount;

// Index of the entry whose name has this hash (embeddedResourceHash), or −1.
int indexOfHash(std::int32_t hash);
} // namespace halvexa::embedded
