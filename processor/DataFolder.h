#pragma once
// The user data folder Documents/Quorvane/Halvexa Pro, its sub-folders and the list of banks.

#include <juce_core/juce_core.h>

// Documents + "Quorvane" + "Halvexa Pro"; a symbolic link there is followed to its target.
juce::File getUserDataFolder();

// Creates the data folder and its sub-folders and lists the banks; once per process unless forced.
// The unforced scan of start-up also installs the starter bank and program, the generated wave
// bank and the user manual when missing.
void scanDataFolders(bool force = false);

// The ".fxb" files of folder (any case of the extension), sorted by full path (case-sensitive, by code point), at most limit.
juce::Array<juce::File> listBankFiles(const juce::File& folder, int limit);

// The index of a bank name among the listed banks; -1 for an empty or unlisted name. Safe on any
// thread: the table is read and replaced under a lock of its own.
int findListedBank(const juce::String& name);

// The name of listed bank index; empty when there is none.
juce::String listedBankName(int index);
// How many banks are listed; any thread (a rescan may be replacing the list).
int listedBankCount();
