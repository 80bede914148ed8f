/*
 * Copies files and folder trees for installation and refuses to overwrite anything except, on
 * request, a regular file. copyFolderTree checks the source and hands off to the recursive
 * copyTree, which stops at the first failure.
 */
#include "patches/InstallCopy.h"

#include "core/util/FolderListing.h"

namespace
{
constexpr int kMaxFolderDepth = 64;

bool copyTree(const juce::File& source, const juce::File& target, bool replaceFiles, int depth)
{
    // The root is depth 0, so a folder nested 65 levels below it fails the whole copy. A link as
    // the target is never entered.
    if (depth > kMaxFolderDepth || target.isSymbolicLink())
        return false;
    if (!target.isDirectory() && (isOccupied(target) || !target.createDirectory()))
        return false;

    for (const auto& file : listFolder(source, FolderEntries::filesAndFolders))
    {
        const auto destination = plainChildFile(target, file.getFileName());
        // Links in the source are skipped, and so are names that plainChildFile turns into an
        // empty File.
        if (file.isSymbolicLink() || destination == juce::File())
            continue;
        if (file.isDirectory())
        {
            if (!copyTree(file, destination, replaceFiles, depth + 1))
                return false;
            continue;
        }
        if (isOccupied(destination))
        {
            // Only a regular file may be replaced, never a link or a folder.
            const bool replaceable = replaceFiles && destination.existsAsFile() && !destination.isSymbolicLink();
            if (!replaceable || !file.copyFileTo(destination))
                return false;
            continue;
        }
        if (!copyToNewFile(file, destination))
            return false;
    }
    return true;
}
} // namespace

bool isOccupied(const juce::File& path)
{
    return path.exists() || path.isSymbolicLink();
}

bool copyToNewFile(const juce::File& source, const juce::File& target)
{
    if (!source.existsAsFile() || isOccupied(target))
        return false;
    return source.copyFileTo(target);
}

bool copyFolderTree(const juce::File& source, const juce::File& target, bool replaceFiles)
{
    if (!source.isDirectory() || source.isSymbolicLink())
        return false;
    return copyTree(source, target, replaceFiles, 0);
}
