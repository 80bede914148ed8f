/*
 * Applies process-wide unison table record r to the current program; out-of-range r does nothing.
 */
#include "core/processor/CHalvexa.h"

#include "core/processor/ProcessWide.h"
#include "core/unison/UnisonApply.h"

void CHalvexa::applyUnisonConfig(int r)
{
    const auto& table = processWide().unisonTable;
    if (r < 0 || r >= table.count)
        return;
    applyUnisonPreset(getCurrentProgramRecord(), table.records[r]);
}
