/*
 * Reserves the host-rate and internal-rate buffers and records the capacity every buffer actually
 * reached.
 */
#include "core/render/BlockBuffers.h"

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
    // What every buffer really holds, should an allocation have failed.
    hostCapacity = std::min(masterL.size(), masterR.size());
    for (const auto& b : layers)
        hostCapacity = std::min(hostCapacity, b.size());
    internalCapacity = spare.size();
    for (const auto& b : layerScratch)
        internalCapacity = std::min(internalCapacity, b.size());
    // Internal-rate buffers need twice the host block. A request of 512 gives 1024 internal and
    // hostCapacity 512; if only 800 internal were reached, the host capacity drops to 400.
    hostCapacity = std::min(hostCapacity, internalCapacity / 2);
}
