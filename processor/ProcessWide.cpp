#include "processor/ProcessWide.h"

#include "core/tables/WavetableCacheWriter.h"

ProcessWideData& processWide()
{
    // Never destroyed: hosts' and loader threads may still read it while the process exits.
    static auto& data = *new ProcessWideData;
    return data;
}

void resetProcessWideForTesting()
{
    finishWavetableCacheWrite();
    static_cast<ProcessorWideData&>(processWide()) = ProcessorWideData {};
    resetEngineDataForTesting();
}
