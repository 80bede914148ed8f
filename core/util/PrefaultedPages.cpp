/*
 * Maps private anonymous pages, populated up front where MAP_POPULATE exists, and unmaps them with
 * the size they were allocated with.
 */
#include "core/util/PrefaultedPages.h"

#include <sys/mman.h>

void* allocatePrefaultedPages(size_t bytes)
{
    int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#ifdef MAP_POPULATE
    flags |= MAP_POPULATE;
#endif
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, flags, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    return block;
}

void freePrefaultedPages(void* block, size_t bytes)
{
    if (block != nullptr)
        ::munmap(block, bytes);
}
