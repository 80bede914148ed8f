#pragma once
// Relaxed atomic loads and stores of plain fields that are shared between threads without a lock:
// the bank's parameter floats and bytes, which a host writes from any thread while the voices read
// them. The records stay plain, trivially copyable file images (no std::atomic members); only these
// accesses are atomic, the way C++20's std::atomic_ref would make them. Relaxed order is enough: each
// field is one independent value, and a reader only needs to see it whole, old or new. On x86 and
// ARM both are ordinary moves, so the renderer pays nothing for them.

#include <type_traits>

template <typename T>
constexpr bool kRelaxedAtomicField = std::is_trivially_copyable_v<T>
                                     && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);

template <typename T>
inline T loadRelaxed(const T& field) noexcept
{
    static_assert(kRelaxedAtomicField<T>, "only word-sized plain fields load atomically");
    T value;
    __atomic_load(&field, &value, __ATOMIC_RELAXED);
    return value;
}

template <typename T>
inline void storeRelaxed(T& field, T value) noexcept
{
    static_assert(kRelaxedAtomicField<T>, "only word-sized plain fields store atomically");
    __atomic_store(&field, &value, __ATOMIC_RELAXED);
}
