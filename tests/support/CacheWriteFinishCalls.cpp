#include "support/CacheWriteFinishCalls.h"

#include <atomic>

namespace
{
std::atomic<int> calls { 0 };
} // namespace

int cacheWriteFinishCalls()
{
    return calls.load();
}

// The linker sends every call of bool finishWavetableCacheWrite() (by its mangled name) from
// outside its own file here, and the __real_ name to the library's function.
extern "C" bool __real__Z25finishWavetableCacheWritev();
extern "C" bool __wrap__Z25finishWavetableCacheWritev();

bool __wrap__Z25finishWavetableCacheWritev()
{
    calls.fetch_add(1);
    return __real__Z25finishWavetableCacheWritev();
}
