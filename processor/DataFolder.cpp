/*
 * Locates the user data folder under Documents, creates its fixed sub-folders and keeps a table of
 * the bank files in "Banks" in the process-wide state. scanDataFolders fills the table and the
 * other functions read it. Every read and write of numBanks and bankNames happens under one
 * process-lived mutex, so lookups from host threads can run while the message thread rescans. The
 * unforced scan runs once and also installs the starter content; a forced scan only refreshes the
 * lists.
 */
#include "processor/DataFolder.h"
#include "waves/HalvexaWaveBank.h"

#include "processor/ProcessWide.h"
#include "processor/UserManual.h"
#include "core/util/ChildFile.h"
#include "core/util/FolderListing.h"
#include "patches/StarterContent.h"
#include "waves/WaveBankList.h"

#include <mutex>

namespace
{
// Hosts restore states on threads of their own while the message thread may rescan.
std::mutex& bankTableMutex()
{
    static auto& mutex = *new std::mutex;  // outlives threads still running at exit
    return mutex;
}
} // namespace

// Returns an empty File when there is no documents path; callers test the path for emptiness.
juce::File getUserDataFolder()
{
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    if (documents.getFullPathName().isEmpty())
        return {};
    auto folder = documents.getChildFile("Quorvane").getChildFile("Halvexa Pro");
    // The link is replaced only when its target exists; a dangling link is returned as it is.
    if (folder.isSymbolicLink() && folder.exists())
        folder = folder.getLinkedTarget();
    return folder;
}

juce::Array<juce::File> listBankFiles(const juce::File& folder, int limit)
{
    // Banks copied from systems that ignore case may end in ".FXB"; they are listed too.
    auto files = listFolder(folder, FolderEntries::files);
    files.removeIf([](const juce::File& f) { return !f.getFileName().endsWithIgnoreCase(".fxb"); });
    // The sort runs before the cut, so with limit 2 and "b.fxb", "a.FXB", "c.fxb" the result is
    // "a.FXB" and "b.fxb".
    std::sort(files.begin(), files.end(), [](const juce::File& a, const juce::File& b) {
        return a.getFullPathName().compare(b.getFullPathName()) < 0;
    });
    if (files.size() > limit)
        files.removeRange(limit, files.size() - limit);
    return files;
}

void scanDataFolders(bool force)
{
    auto& pw = processWide();
    if (pw.dataFoldersScanned && !force)
        return;

    {
        const std::lock_guard<std::mutex> guard(bankTableMutex());
        // With the count cleared first, lookups made during the rescan see no banks rather than a
        // half-replaced table.
        pw.numBanks = 0;
    }
    const auto data = getUserDataFolder();
    // With no data folder the scan ends with no banks and with dataFoldersScanned still false, so
    // the next unforced call tries again.
    if (data.getFullPathName().isEmpty())
        return;
    if (!data.isDirectory())
        data.createDirectory();
    for (const char* sub : { "Banks", "Cache", "Config", "Help", "MIDI", "Presets", "Waves" })
    {
        const auto child = plainChildFile(data, sub);
        if (!child.isDirectory())
            child.createDirectory();
    }

    // At start-up only: a rescan after the user emptied "Banks" keeps it empty.
    if (!force)
    {
        installStarterContent(data);
        installHalvexaWaveBank(data.getChildFile("Waves"));
        installUserManual(data);
    }
    rebuildWaveBankList(data.getChildFile("Waves"));

    const auto banks = listBankFiles(data.getChildFile("Banks"), kMaxBanks);
    const std::lock_guard<std::mutex> guard(bankTableMutex());
    // Every name is cleared, so no old name is left beyond the new count.
    for (auto& name : pw.bankNames)
        name.clear();
    for (int i = 0; i < banks.size(); ++i)
        pw.bankNames[size_t(i)] = banks[i].getFileName();
    // The count is set only after all the names are in place, still under the lock.
    pw.numBanks = banks.size();
    pw.dataFoldersScanned = true;
}

int findListedBank(const juce::String& name)
{
    const auto& pw = processWide();
    // An empty name returns -1 without taking the lock; other names must match exactly, case
    // included.
    if (name.isEmpty())
        return -1;
    const std::lock_guard<std::mutex> guard(bankTableMutex());
    for (int i = 0; i < pw.numBanks; ++i)
        if (pw.bankNames[size_t(i)] == name)
            return i;
    return -1;
}

int listedBankCount()
{
    const std::lock_guard<std::mutex> guard(bankTableMutex());
    return processWide().numBanks;
}

juce::String listedBankName(int index)
{
    const auto& pw = processWide();
    const std::lock_guard<std::mutex> guard(bankTableMutex());
    return index >= 0 && index < pw.numBanks ? pw.bankNames[size_t(index)] : juce::String();
}
