// What the user saves survives a power cut: its data is synced before the rename that puts it in
// place and its folder after. Caches, made again when missing, are renamed without a sync.

#include "core/midi/CMidiMap.h"
#include "core/tables/WavetableCacheStamp.h"
#include "patches/ProgramFiles.h"
#include "processor/UserManual.h"
#include "support/FileSyncRecorder.h"
#include "support/TestHome.h"
#include "waves/CWaveSet.h"
#include "waves/HalvexaWaveBank.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// These are the expected steps for a user file written to "~name" and then moved into place: sync
// the temporary file, rename it, then sync the folder ("./"). Syncing the data before the rename
// means the renamed file is complete, and syncing the folder after the rename makes the rename
// itself durable.
std::vector<std::string> syncedReplacement(const std::string& name)
{
    return { "fsync ~" + name, "rename ~" + name + " -> " + name, "fsync ./" };
}
} // namespace

TEST(SavedFileSync, UserDataIsSyncedAroundItsRenameAndCachesAreNot)
{
    ScopedTestHome home;
    const auto folder = home.home().getChildFile("saved");
    ASSERT_TRUE(folder.createDirectory());
    // The bank's contents do not matter here, because only the file-system steps are checked.
    auto bank = std::make_unique<CProgramBank>();

    struct Case
    {
        const char* writer;
        std::function<bool()> write;
        std::vector<std::string> steps;
    };
    // The user manual is written under Help, so its steps name Help/ and sync that folder rather
    // than "./". The two caches appear only as a rename.
    const Case cases[] = {
        { "bank", [&] { return writeBankFile(folder.getChildFile("Bank.fxb"), *bank) == PatchFileResult::ok; },
          syncedReplacement("Bank.fxb") },
        { "MIDI controller map", [&] { return CMidiMap::writeMapFile(folder.getChildFile("Custom.xml"), CMidiMap::Tables::identity()); },
          syncedReplacement("Custom.xml") },
        { "user manual", [&] { return folder.getChildFile("Help").createDirectory() && installUserManual(folder); },
          { std::string("fsync ~Help/") + kUserManualFileName,
            std::string("rename ~Help/") + kUserManualFileName + " -> Help/" + kUserManualFileName, "fsync Help/" } },
        { "built-in wave bank", [&] { return installHalvexaWaveBank(folder); },
          syncedReplacement(std::string(kHalvexaWaveBankName) + ".hwb") },
        { "PAD sample map (cache)", [&] { return writePadSfz({}, folder); }, { "rename ~ps.sfz -> ps.sfz" } },
        { "wavetable stamp (cache)", [&] { return writeWavetableStamp(folder.getChildFile("Wave.dat"), {}); },
          { "rename ~Wave.stamp -> Wave.stamp" } },
    };
    for (const auto& c : cases)
    {
        // A new recorder for each case, created before the write, holds only that writer's steps,
        // with paths relative to the folder.
        FileSyncRecorder recorder(folder.getFullPathName().toStdString());
        ASSERT_TRUE(c.write()) << c.writer;
        EXPECT_EQ(recorder.steps(), c.steps) << c.writer;
    }
}
