// The skin folders offered by the skin menu: the direct sub-folders of "Skins" in the user data
// folder, hidden ones included, symbolic links followed, in the framework's file order.

#include "processor/CHalvexa.h"
#include "processor/DataFolder.h"
#include "core/util/FolderListing.h"

void CHalvexa::scanSkinFolders()
{
    skinFolders.clear();
    const auto skins = getUserDataFolder().getChildFile("Skins");
    if (!skins.isDirectory())
        return;
    skinFolders = listFolder(skins, FolderEntries::folders);
    skinFolders.sort();
}
