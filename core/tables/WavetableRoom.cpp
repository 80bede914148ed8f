#include "core/tables/WavetableRoom.h"

#include <sys/mman.h>

#include <cstdint>

namespace
{
// Reserved, not committed: pages become resident as tables are written. In 2 MiB pages a start
// that fills 16 MiB costs a handful of page faults instead of four thousand, and the oscillators'
// reads across levels miss the TLB less.
float* allocateRoom()
{
    constexpr size_t hugePage = size_t(2) << 20;
    constexpr size_t bytes = kWaveImageFloats * sizeof(float);
    void* mapped = ::mmap(nullptr, bytes + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return new float[kWaveImageFloats]();
    const auto aligned = (reinterpret_cast<uintptr_t>(mapped) + hugePage - 1) & ~uintptr_t(hugePage - 1);
    auto* room = reinterpret_cast<float*>(aligned);
#ifdef MADV_HUGEPAGE
    // Whole huge pages only: the 8 KiB past 32 MiB stay small.
    ::madvise(room, bytes / hugePage * hugePage, MADV_HUGEPAGE);  // a hint; small pages work too
#endif
    return room;
}
} // namespace

float* builtInWavetableRoom()
{
    static float* const room = allocateRoom();
    return room;
}
