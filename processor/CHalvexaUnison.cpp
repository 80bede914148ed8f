#include "processor/CHalvexa.h"

#include "processor/ProcessWide.h"
#include "core/unison/UnisonApply.h"

void CHalvexa::applyUnisonConfig(int r)
{
    const auto& table = processWide().unisonTable;
    if (r < 0 || r >= table.count)
        return;
    // Many fields change together; the renderer must not see half of them.
    const juce::ScopedLock lock(renderLock);
    applyUnisonPreset(getCurrentProgramRecord(), table.records[r]);
}
