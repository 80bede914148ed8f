// The skin folders offered by the skin menu: the direct sub-folders of "Skins" in the user data
// folder, hidden ones included, symbolic links followed, in the framework's file order.

#include "core/processor/CHalvexa.h"
#include "core/processor/DataFolder.h"

void CHalvexa::scanSkinFolders()
{
    skinFolders.clear();
    const auto skins = getUserDataFolder().getChildFile("Skins");
    if (!skins.isDirectory())
        return;
    for (const auto& entry :
         juce::RangedDirectoryIterator(skins, false, "*", juce::File::findDirectories, juce::File::FollowSymlinks::yes))
        skinFolders.add(entry.getFile());
    skinFolders.sort();
}
