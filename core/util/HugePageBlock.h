#pragma once
// Blocks of a few MiB in transparent huge pages where the kernel offers them. A fresh block touched
// page by page costs a fault per 4 KiB, which a virtual machine makes dear (2 MiB: some 10 ms
// against well under 1 ms in one huge page). Only whole huge pages are advised, so the tail of a
// block past its last 2 MiB boundary stays in small pages and nothing more becomes resident.

#include <cstddef>
#include <memory>
#include <new>

// bytes of zeros, aligned to 2 MiB; throws std::bad_alloc when there is no memory.
void* allocateHugePageBlock(size_t bytes);
void freeHugePageBlock(void* block, size_t bytes);

template <typename T>
struct HugePageDelete
{
    void operator()(T* object) const
    {
        object->~T();
        freeHugePageBlock(object, sizeof(T));
    }
};

template <typename T>
using HugePagePtr = std::unique_ptr<T, HugePageDelete<T>>;

// A value-initialised T in a block of its own.
template <typename T>
HugePagePtr<T> makeInHugePages()
{
    static_assert(alignof(T) <= 4096);
    void* block = allocateHugePageBlock(sizeof(T));
    try
    {
        return HugePagePtr<T>(new (block) T());
    }
    catch (...)
    {
        freeHugePageBlock(block, sizeof(T));
        throw;
    }
}
