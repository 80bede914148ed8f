#pragma once
// Large zero-filled blocks taken straight from the kernel with all their pages present at once.
// Touching a fresh block page by page costs a fault per 4 KiB, which a virtual machine makes
// about ten times as dear as the zeroing itself (2 MiB: some 5 ms against 0.5 ms); and the block
// is resident before it is used, so the audio thread never takes a fault on it.

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

// bytes of zeros, resident; throws std::bad_alloc when there is no memory.
void* allocatePrefaultedPages(size_t bytes);
void freePrefaultedPages(void* block, size_t bytes);

template <typename T>
struct PrefaultedDelete
{
    void operator()(T* object) const
    {
        object->~T();
        freePrefaultedPages(object, sizeof(T));
    }
};

template <typename T>
using PrefaultedPtr = std::unique_ptr<T, PrefaultedDelete<T>>;

// A value-initialised T (zero first, then its constructor) in pages of its own.
template <typename T>
PrefaultedPtr<T> makePrefaulted()
{
    static_assert(alignof(T) <= 4096);
    void* block = allocatePrefaultedPages(sizeof(T));
    try
    {
        return PrefaultedPtr<T>(new (block) T());
    }
    catch (...)
    {
        freePrefaultedPages(block, sizeof(T));
        throw;
    }
}
