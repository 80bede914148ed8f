// What a new instance's large blocks cost before it plays: the layers' delay lines (2 MiB), the
// voice pool and a program bank image, each taken fresh and freed again every iteration as a
// new instance would. Pages touched one at a time cost a fault per 4 KiB (the kernel returns the
// freed block, so every iteration pays them again); resident_kB is what each block holds.

#include "core/bank/ProgramBank.h"
#include "core/render/LayerEngine.h"
#include "core/util/PrefaultedPages.h"

#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <fstream>
#include <memory>
#include <string>

namespace
{
int64_t residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoll(line.substr(6));
    return 0;
}

template <typename Make>
void measureFreshBlocks(benchmark::State& state, Make make)
{
    int64_t resident = 0;
    for (auto _ : state)
    {
        const int64_t before = residentKilobytes();
        auto block = make();
        benchmark::DoNotOptimize(block.get());
        state.PauseTiming();
        resident = residentKilobytes() - before;
        block.reset();
        state.ResumeTiming();
    }
    state.counters["resident_kB"] = double(resident);
}

void BM_LayerEngineConstruction(benchmark::State& state)
{
    measureFreshBlocks(state, [] { return std::make_unique<LayerEngine>(); });
}
BENCHMARK(BM_LayerEngineConstruction)->Unit(benchmark::kMicrosecond);

void BM_VoicePoolConstruction(benchmark::State& state)
{
    measureFreshBlocks(state, [] { return makePrefaulted<VoicePool>(); });
}
BENCHMARK(BM_VoicePoolConstruction)->Unit(benchmark::kMicrosecond);

// The processor's bank images (its own, a loaded file's, a saved state's) against the same image
// touched page by page.
void BM_BankImagePrefaulted(benchmark::State& state)
{
    measureFreshBlocks(state, [] { return makePrefaulted<CProgramBank>(); });
}
BENCHMARK(BM_BankImagePrefaulted)->Unit(benchmark::kMicrosecond);

// Fresh pages from the kernel as a large allocation gets them, first touched by the zeroing.
struct UnmapBank
{
    void operator()(CProgramBank* bank) const { ::munmap(bank, sizeof(CProgramBank)); }
};

void BM_BankImageTouchedPageByPage(benchmark::State& state)
{
    measureFreshBlocks(state, [] {
        void* block = ::mmap(nullptr, sizeof(CProgramBank), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED)
            throw std::bad_alloc();
        return std::unique_ptr<CProgramBank, UnmapBank>(new (block) CProgramBank());
    });
}
BENCHMARK(BM_BankImageTouchedPageByPage)->Unit(benchmark::kMicrosecond);
} // namespace
