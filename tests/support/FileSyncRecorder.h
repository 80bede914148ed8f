#pragma once
// The fsync and rename calls a test program makes inside one folder, in order, while a recorder
// lives. The program's own fsync and rename (FileSyncRecorder.cpp) stand in front of the C
// library's and hand every call on to it; they record only what lies inside a live recorder's
// folder, so the program's other tests and other folders meet the C library alone. It takes the
// program no sanitizer that intercepts fsync or rename.

#include <memory>
#include <string>
#include <vector>

class FileSyncRecorder
{
public:
    // folder must exist. One recorder at a time.
    explicit FileSyncRecorder(const std::string& folder);
    ~FileSyncRecorder();
    FileSyncRecorder(const FileSyncRecorder&) = delete;
    FileSyncRecorder& operator=(const FileSyncRecorder&) = delete;

    // The calls so far, oldest first, with paths relative to the folder: "fsync <file>",
    // "fsync <folder>/" ("fsync ./" for the folder itself) and "rename <from> -> <to>". A file that
    // is renamed later is named "~<to>" in every step, so a temporary synced and then renamed into
    // place reads "fsync ~x", "rename ~x -> x", whatever its own name was.
    std::vector<std::string> steps() const;

    // From now on fsync fails with error (an errno value) instead of syncing, for the files or for
    // the folders inside the folder; 0 syncs again. A failed fsync is still a step.
    void failFileSyncs(int error);
    void failFolderSyncs(int error);

    struct Recording;

private:
    std::unique_ptr<Recording> recording;
};
