#include "core/util/StdFile.h"

#include "core/util/RegularFile.h"

#include <cstring>

FILE* openStdFile(const juce::String& path, const char* mode)
{
    if (path.isEmpty() || mode == nullptr)
        return nullptr;
    // Reading takes regular files only: a FIFO would block the caller and a device never ends.
    if (std::strcmp(mode, "rb") == 0 || std::strcmp(mode, "r") == 0)
        return openRegularFileForReading(path);
    // Paths are UTF-8 here; the wide-character open of the Windows build has no counterpart.
    return std::fopen(path.toRawUTF8(), mode);
}

bool replaceFileAtomically(const juce::File& target, const void* data, size_t size)
{
    if (!target.getParentDirectory().isDirectory())
        return false;
    juce::TemporaryFile temp(target, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out(temp.getFile());
        if (!out.openedOk() || !out.write(data, size))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}
