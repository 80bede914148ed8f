/*
 * Builds the section preset list from the Presets folder tree, writes a named preset from the
 * current program's edited layer, and deletes user preset files. The list is read lazily through
 * getPresets and rebuilt whole by scanPresets, which deletePreset always calls; savePresetAs reads
 * it first if never read but does not add the new file. Program edits go through
 * ProcessorPresetTarget, which works on a copy under the render lock.
 */
#include "processor/PresetManager.h"

#include "processor/CHalvexa.h"
#include "processor/DataFolder.h"
#include "core/bank/SharedRecordCopy.h"
#include "core/util/ChildFile.h"
#include "core/util/FolderListing.h"
#include "patches/DefaultSectionPresets.h"
#include "patches/PresetFile.h"
#include "patches/SectionPresetKinds.h"

#include <algorithm>

namespace
{
// A name becomes a file name: nothing that could leave the kind's folder or hide in a listing.
bool isAcceptableName(const juce::String& name)
{
    // "." and ".." would name the folder itself or its parent instead of a file.
    if (name.isEmpty() || name == "." || name == "..")
        return false;
    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        // Characters below 0x20 and 0x7F count as control characters; non-ASCII characters pass.
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

// The text after the last separator up to the last dot, unless that dot starts the name.
juce::String presetNameOf(const juce::File& file)
{
    const auto fileName = file.getFileName();
    const int dot = fileName.lastIndexOfChar('.');
    // A dot at index 0 keeps the whole name, so ".xml" stays ".xml" while "Bass.Xml" gives "Bass".
    return dot > 0 ? fileName.substring(0, dot) : fileName;
}

// The plain ".xml" files directly in folder, by full path.
juce::Array<juce::File> listPresetFiles(const juce::File& folder)
{
    juce::Array<juce::File> files;
    for (const auto& f : listFolder(folder, FolderEntries::files))
        if (f.getFileName().endsWithIgnoreCase(".xml"))
            files.add(f);
    // Sorting by full path fixes the order within a kind regardless of the order the listing
    // returns.
    std::sort(files.begin(), files.end(), [](const juce::File& a, const juce::File& b) {
        return a.getFullPathName().compare(b.getFullPathName()) < 0;
    });
    return files;
}
} // namespace

CProgram& ProcessorPresetTarget::getCurrentProgramRecord()
{
    return processor.getCurrentProgramRecord();
}

void ProcessorPresetTarget::accessCurrentProgram(const std::function<void(CProgram&)>& access)
{
    // On a copy, taken and put back field by field: the renderer reads the program meanwhile. The
    // lock keeps a host's state capture from meeting half of a paste.
    const juce::ScopedLock lock(processor.getRenderLock());
    auto& live = processor.getCurrentProgramRecord();
    CProgram working;
    copySharedProgram(working, live);
    access(working);
    copySharedProgram(live, working);
}

void ProcessorPresetTarget::loadProgramWaves()
{
    processor.loadProgramWaves();
}

PresetManager::PresetManager(CHalvexa& owner)
    : processor(owner),
      target(owner),
      presetsFolder(getUserDataFolder().getChildFile("Presets")),
      zoneFolder(presetsFolder.getChildFile("Zone"))
{
    // The root must exist before the defaults are written into it and the kind folders are made
    // under it.
    presetsFolder.createDirectory();
    installDefaultSectionPresets(presetsFolder);
    createFolders();
}

PresetManager::~PresetManager() = default;

std::unique_ptr<AbstractPreset> PresetManager::createPreset(int kind)
{
    return createSectionPreset(kind);
}

juce::File PresetManager::kindFolder(const juce::String& kindName) const
{
    return plainChildFile(zoneFolder, kindName);
}

void PresetManager::createFolders() const
{
    zoneFolder.createDirectory();
    presetsFolder.getChildFile("Layer").createDirectory();
    // Each kind folder is named by a fresh preset's getName, the same name scanning and saving
    // pass to kindFolder.
    for (int kind = 0; kind < kNumPresetKinds; ++kind)
        kindFolder(createPreset(kind)->getName()).createDirectory();
}

const std::vector<std::unique_ptr<AbstractPreset>>& PresetManager::getPresets()
{
    if (!scanned)
        scanPresets();
    return presets;
}

void PresetManager::scanPresets()
{
    presets.clear();
    // Set before any file is read, so getPresets does not scan again even when every file fails to
    // read.
    scanned = true;
    createFolders();
    const auto layerFolder = presetsFolder.getChildFile("Layer");

    for (int kind = 0; kind < kNumPresetKinds; ++kind)
    {
        const auto kindName = createPreset(kind)->getName();
        const auto folder = kindFolder(kindName);

        juce::Array<juce::File> files;
        // The default is looked for only under its exact name with a lower-case ".xml".
        const auto defaultFile = plainChildFile(layerFolder, kindName + ".xml");
        if (defaultFile.existsAsFile())
            files.add(defaultFile);
        files.addArray(listPresetFiles(folder));

        for (const auto& file : files)
        {
            const auto element = readPresetFile(file);
            if (element == nullptr)
                continue;
            auto preset = createPreset(kind);
            preset->loadFromXml(*element);
            preset->name = presetNameOf(file);
            // Only a file whose parent folder is named "Layer" is marked default, and deletePreset
            // refuses to delete those.
            preset->isDefault = file.getParentDirectory().getFileName() == "Layer";
            preset->file = file;
            presets.push_back(std::move(preset));
        }
    }
}

SavePresetResult PresetManager::savePresetAs(int kind, const juce::String& name)
{
    const auto preset = createPreset(kind);
    if (preset == nullptr || !isAcceptableName(name))
        return SavePresetResult::invalidName;
    const auto folder = kindFolder(preset->getName());
    // Built without the framework's path parsing, which would read a leading "~" as a home folder.
    const juce::File file(folder.getFullPathName() + juce::File::getSeparatorString() + name + ".xml");
    // Refuses any name that does not yield a file directly inside the kind's folder.
    if (file.getParentDirectory() != folder)
        return SavePresetResult::invalidName;
    if (file.exists())
        return SavePresetResult::exists;
    // A save leaves the list as it was before it: a list never read yet is read first.
    if (!scanned)
        scanPresets();
    folder.createDirectory();
    // Masking with 3 keeps the edited layer index within 0..3 whatever the stored value holds.
    const auto element = preset->createSettingsXml(target, loadRelaxed(processor.getBank().globals.editLayer) & 3);
    if (element == nullptr || !writePresetFile(file, *element))
        return SavePresetResult::writeFailed;
    return SavePresetResult::saved;
}

void PresetManager::savePreset(const AbstractPreset& preset, std::function<void(bool)> done)
{
    askForName(preset.getKind(), std::move(done));
}

void PresetManager::askForName(int kind, std::function<void(bool)> done)
{
    halvexa::TextRequest request;
    request.title = "Save Preset";
    request.fieldName = "name";
    request.cancelText = "Cancel";
    request.okText = "Save";
    // The callbacks hold only a weak copy of alive; once the manager is destroyed its shared flag
    // is gone and a late answer is ignored.
    std::weak_ptr<bool> token = alive;
    processor.getDialogRunner().askText(request, [this, token, kind, done](bool ok, juce::String text) {
        if (token.expired())
            return;
        if (!ok)
        {
            if (done)
                done(false);
            return;
        }
        // Every other result, including exists and writeFailed, leads to the same warning box.
        if (savePresetAs(kind, text) == SavePresetResult::saved)
        {
            if (done)
                done(true);
            return;
        }
        halvexa::MessageRequest box;
        box.icon = halvexa::DialogIcon::warning;
        box.title = "Invalid Name";
        box.text = "The name is either already in use, empty, or contains invalid characters.";
        processor.getDialogRunner().showMessage(box, [this, token, kind, done](int) {
            // Asking again after the box closes repeats until the user saves a file or cancels.
            if (!token.expired())
                askForName(kind, done);
        });
    });
}

void PresetManager::deletePreset(const AbstractPreset* preset)
{
    // A null pointer is also skipped here, yet the list is rescanned in every case.
    if (preset != nullptr && !preset->isDefault)
    {
        const auto folder = kindFolder(preset->getName());
        // The file it was read from (its name may end in ".XML"); else the file its name gives.
        const auto file = preset->file != juce::File()
                              ? preset->file
                              : juce::File(folder.getFullPathName() + juce::File::getSeparatorString() + preset->name + ".xml");
        // Deletion is limited to files directly in the kind's folder, so a preset whose stored
        // file lies elsewhere stays on disk.
        if (file.getParentDirectory() == folder && file.existsAsFile())
            file.deleteFile();
    }
    scanPresets();
}
