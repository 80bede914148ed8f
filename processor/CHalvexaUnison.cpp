#include "processor/CHalvexa.h"

#include "processor/ProcessWide.h"
#include "core/unison/UnisonApply.h"

void CHalvexa::applyUnisonConfig(int r)
{
    const auto& table = processWide().unisonTable;
    if (r < 0 || r >= table.count)
        return;
    // Many fields change together: a host's state capture must not see half of them. The renderer
    // reads each field whole, old or new, and may see some of the change a block early.
    const juce::ScopedLock lock(renderLock);
    applyUnisonPreset(getCurrentProgramRecord(), table.records[r]);
}
