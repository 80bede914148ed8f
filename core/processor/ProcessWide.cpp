#include "core/processor/ProcessWide.h"

ProcessWideData& processWide()
{
    static ProcessWideData data;
    return data;
}

void resetProcessWideForTesting()
{
    processWide() = ProcessWideData {};
}
