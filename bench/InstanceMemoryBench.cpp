// What a new instance's largest block costs before it plays: the layers' delay lines (2 MiB),
// taken fresh and freed again every iteration as a new instance would, and the same 2 MiB
// zeroed in small pages (a fault per 4 KiB) and in one huge page. resident_kB is what the block
// holds.

#include "core/render/LayerEngine.h"
#include "core/util/HugePageBlock.h"

#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <cstring>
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

constexpr size_t kBlock = size_t(2) << 20;

struct Unmap
{
    void operator()(char* block) const { ::munmap(block, kBlock); }
};

void BM_TwoMegabytesZeroedInSmallPages(benchmark::State& state)
{
    measureFreshBlocks(state, [] {
        void* block = ::mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED)
            throw std::bad_alloc();
        std::memset(block, 0, kBlock);
        return std::unique_ptr<char, Unmap>(static_cast<char*>(block));
    });
}
BENCHMARK(BM_TwoMegabytesZeroedInSmallPages)->Unit(benchmark::kMicrosecond);

struct FreeHugePageBlock
{
    void operator()(char* block) const { freeHugePageBlock(block, kBlock); }
};

void BM_TwoMegabytesZeroedInAHugePage(benchmark::State& state)
{
    measureFreshBlocks(state, [] {
        void* block = allocateHugePageBlock(kBlock);
        std::memset(block, 0, kBlock);
        return std::unique_ptr<char, FreeHugePageBlock>(static_cast<char*>(block));
    });
}
BENCHMARK(BM_TwoMegabytesZeroedInAHugePage)->Unit(benchmark::kMicrosecond);
} // namespace
