/*
 * Maps anonymous memory with 2 MiB of extra room, unmaps the ends so the block starts on a 2 MiB
 * boundary, and advises huge pages for its whole 2 MiB spans. freeHugePageBlock unmaps the same
 * rounded length.
 */
#include "core/util/HugePageBlock.h"

#include <sys/mman.h>

#include <cstdint>

namespace
{
constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kSmallPage = 4096;

size_t mappedLength(size_t bytes)
{
    // Rounds up to a whole 4 KiB page: 5000 bytes gives 8192. Allocation and freeing both use
    // this, so they map and unmap the same length.
    return (bytes + kSmallPage - 1) & ~(kSmallPage - 1);
}
} // namespace

void* allocateHugePageBlock(size_t bytes)
{
    // Mapped with room to align, then trimmed to the block itself.
    const size_t length = mappedLength(bytes);
    void* mapped = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const auto aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    const uintptr_t end = start + length + kHugePage;
    if (end > aligned + length)
        ::munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    auto* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    if (bytes >= kHugePage)
        ::madvise(block, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);  // a hint; small pages work too
#endif
    return block;
}

void freeHugePageBlock(void* block, size_t bytes)
{
    if (block != nullptr)
        ::munmap(block, mappedLength(bytes));
}
