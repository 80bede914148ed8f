#include "processor/UserManual.h"

#include "core/util/StdFile.h"

#include <cstddef>

// Generated at build time from resources/manual (see cmake/HalvexaLibrary.cmake).
extern const unsigned char halvexaUserManualPdf[];
extern const std::size_t halvexaUserManualPdfSize;

juce::File userManualFile(const juce::File& dataFolder)
{
    return dataFolder.getChildFile("Help").getChildFile(kUserManualFileName);
}

juce::MemoryBlock userManualPdf()
{
    return { halvexaUserManualPdf, halvexaUserManualPdfSize };
}

bool installUserManual(const juce::File& dataFolder)
{
    const auto file = userManualFile(dataFolder);
    if (file.exists())
        return true;
    if (!file.getParentDirectory().isDirectory() && !file.getParentDirectory().createDirectory())
        return false;
    // Written as every user file is: an interrupted start-up or a power cut leaves no half manual
    // that a later start would keep.
    return replaceFileAtomically(file, halvexaUserManualPdf, halvexaUserManualPdfSize);
}
