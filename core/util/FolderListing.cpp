/*
 * Lists a folder with opendir and readdir, keeping only names that are valid UTF-8, plain file
 * names, of the wanted kind and matching the wildcard with case folded. listFolder sets up one
 * Listing, and the recursive listInto fills it. The Listing's visited set of device and inode
 * pairs stops a folder that is reached twice through links from being read twice.
 */
#include "core/util/FolderListing.h"

#include "core/util/ChildFile.h"
#include "core/util/Utf8Text.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Folders deeper than this are not entered, which bounds the recursion even along a long chain of
// distinct folders.
constexpr int kMaxDepth = 64;

struct Listing
{
    FolderEntries kind;
    const char* wildcard;
    bool recursive;
    std::set<std::pair<dev_t, ino_t>> visited;
    juce::Array<juce::File> found;
};

void listInto(const juce::File& folder, Listing& listing, int depth)
{
    const std::string path = folder.getFullPathName().toStdString();
    struct stat info {};
    // stat follows links, so a link to a folder is keyed by the folder it reaches. The insert's
    // second is false when that pair was already visited, and the folder is then skipped.
    if (depth > kMaxDepth || ::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)
        || !listing.visited.insert({ info.st_dev, info.st_ino }).second)
        return;
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr)
        return;
    std::vector<juce::File> subFolders;
    while (const dirent* entry = ::readdir(dir))
    {
        const char* name = entry->d_name;
        const size_t length = std::strlen(name);
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 || !isValidUtf8(name, length))
            continue;
        const auto file = plainChildFile(folder, juce::String::fromUTF8(name, int(length)));
        if (file == juce::File())
            continue;
        struct stat entryInfo {};
        // stat follows links, so a link to a folder counts as a folder, and a broken link fails
        // here and counts as a file.
        const bool isFolder = ::stat((path + "/" + name).c_str(), &entryInfo) == 0 && S_ISDIR(entryInfo.st_mode);
        const bool wanted = isFolder ? listing.kind != FolderEntries::files : listing.kind != FolderEntries::folders;
        if (wanted && ::fnmatch(listing.wildcard, name, FNM_CASEFOLD) == 0)
            listing.found.add(file);
        if (isFolder && listing.recursive)
            subFolders.push_back(file);
    }
    ::closedir(dir);
    // Descended into once this folder is closed: a deep tree holds one folder open at a time.
    for (const auto& sub : subFolders)
        listInto(sub, listing, depth + 1);
}
} // namespace

juce::Array<juce::File> listFolder(const juce::File& folder, FolderEntries kind, const char* wildcard, bool recursive)
{
    Listing listing { kind, wildcard, recursive, {}, {} };
    if (folder.getFullPathName().isNotEmpty())
        listInto(folder, listing, 0);
    return std::move(listing.found);
}
