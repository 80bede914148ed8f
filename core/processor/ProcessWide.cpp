/*
 * Creates the process-wide data on first use and resets it between tests.
 */
#include "core/processor/ProcessWide.h"

ProcessWideData& processWide()
{
    static ProcessWideData data;
    return data;
}

void resetProcessWideForTesting()
{
    static_cast<ProcessorWideData&>(processWide()) = ProcessorWideData {};
    resetEngineDataForTesting();
}
