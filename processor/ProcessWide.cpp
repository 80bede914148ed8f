#include "processor/ProcessWide.h"

#include "core/tables/WavetableCacheWriter.h"

#include <atomic>

ProcessWideData& processWide()
{
    // Never destroyed: hosts' and loader threads may still read it while the process exits.
    static auto& data = *new ProcessWideData;
    return data;
}

std::mutex& processWideSetUpMutex()
{
    static auto& mutex = *new std::mutex;  // outlives threads still running at exit
    return mutex;
}

void resetProcessWideForTesting()
{
    finishWavetableCacheWrite();
    static_cast<ProcessorWideData&>(processWide()) = ProcessorWideData {};
    resetEngineDataForTesting();
}

namespace
{
std::atomic<int> liveProcessors { 0 };
} // namespace

void processorCreated()
{
    liveProcessors.fetch_add(1);
}

bool processorDestroyedWasLast()
{
    return liveProcessors.fetch_sub(1) == 1;
}
