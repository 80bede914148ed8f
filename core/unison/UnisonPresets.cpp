#include "core/unison/UnisonPresets.h"

#include "core/engine/EngineData.h"
#include "core/unison/DefaultUnisonTable.h"
#include "core/unison/UnisonFileReader.h"
#include "core/util/StdFile.h"

#include <cstring>

void loadUnisonPresets(const juce::File& configFolder)
{
    auto& pw = engineData();
    if (pw.unisonTableLoaded)
        return;
    pw.unisonTableLoaded = true;
    pw.unisonTable.count = 0;
    if (configFolder.getFullPathName().isEmpty())
        return;

    const auto file = configFolder.getChildFile("Unison.txt");
    if (!file.exists())
    {
        const char* text = defaultUnisonTableText();
        replaceFileAtomically(file, text, std::strlen(text));
    }
    // A regular file of a sane size only: a FIFO or a link to a device would never end.
    if (file.getSize() > kMaxUnisonFileBytes)
        return;
    if (StdFilePtr in { openStdFile(file.getFullPathName(), "rb") })
        readUnisonTable(in.get(), pw.unisonTable);
}
