/*
 * Grows the block work buffers for a host block size. Master and per-layer outputs are reserved
 * for one host block, while the scratch, spare and resampler inputs get twice that. The recorded
 * capacities only ever grow.
 */
#include "core/processor/BlockBuffers.h"

#include <algorithm>

void BlockBuffers::reserve(int maxHostBlock)
{
    const int host = std::max(maxHostBlock, 1);
    const int internal = 2 * host;
    masterL.reserve(host);
    masterR.reserve(host);
    for (auto& b : layers)
        b.reserve(host);
    spare.reserve(internal);
    for (auto& b : layerScratch)
        b.reserve(internal);
    for (auto& b : resamplerInputs)
        b.reserve(internal);
    hostCapacity = std::max(hostCapacity, host);
    internalCapacity = std::max(internalCapacity, internal);
}
