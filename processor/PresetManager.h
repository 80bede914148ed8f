#pragma once
// Keeps the section presets of all eleven kinds in one list read from the "Presets" folder, and
// writes and deletes preset files. The user's presets of a kind lie in "Presets/Zone/<KIND>", its
// default in "Presets/Layer/<KIND>.xml". One manager per processor, on the message thread.

#include "patches/AbstractPreset.h"

#include <functional>
#include <memory>
#include <vector>

class CHalvexa;

// The processor as the target of section presets: its current program and its wave reload.
class ProcessorPresetTarget : public PresetTarget
{
public:
    explicit ProcessorPresetTarget(CHalvexa& owner) : processor(owner) {}
    CProgram& getCurrentProgramRecord() override;
    // Under the render lock: the block renderer reads the layer for a whole block.
    void accessCurrentProgram(const std::function<void(CProgram&)>& access) override;
    void loadProgramWaves() override;

private:
    CHalvexa& processor;
};

enum class SavePresetResult
{
    saved,
    invalidName,  // empty, ".", "..", or holding a path separator or a control character
    exists,       // the kind has a preset of that name already
    writeFailed   // nothing was written
};

class PresetManager
{
public:
    // Creates "Presets" and its folders in the user data folder when missing and writes the missing
    // defaults. The files are read when the list is first wanted, not by every new processor.
    explicit PresetManager(CHalvexa& owner);
    ~PresetManager();

    // A new preset of kind 0..10 with an empty name, or null.
    static std::unique_ptr<AbstractPreset> createPreset(int kind);

    // Rebuilds the list from disk: the kinds in kind order; within a kind the default first, then
    // the ".xml" files (letter case ignored) directly in the kind's folder, by full path, code point
    // by code point. Files that do not read as XML are left out. Every preset of the old list dies.
    void scanPresets();
    // The list as the last scan left it; the first call scans.
    const std::vector<std::unique_ptr<AbstractPreset>>& getPresets();

    // Asks for a name in the "Save Preset" dialog and saves the edited layer's settings of the
    // preset's kind under it. A refused name shows "Invalid Name" and asks again. Returns at once;
    // done(true) follows a written file, done(false) a cancelled dialog. The list is not rescanned.
    void savePreset(const AbstractPreset& preset, std::function<void(bool saved)> done = {});

    // What the dialog does with a name: the edited layer's settings of kind written to
    // "Zone/<KIND>/<name>.xml" when the name is acceptable and not taken.
    SavePresetResult savePresetAs(int kind, const juce::String& name);

    // Deletes the file of a user's preset of the list (never a default) and rescans; the preset
    // passed in dies with the old list.
    void deletePreset(const AbstractPreset* preset);

    PresetTarget& getTarget() { return target; }
    const juce::File& getPresetsFolder() const { return presetsFolder; }
    const juce::File& getZoneFolder() const { return zoneFolder; }
    // Expires with the manager: asynchronous callers (dialogs, menus) check it before they call back.
    std::weak_ptr<bool> getLifetimeToken() const { return alive; }

    // Set by the editor before it opens a section menu: true for the two step sequencers.
    bool gateMenu = false;

private:
    void askForName(int kind, std::function<void(bool)> done);
    juce::File kindFolder(const juce::String& kindName) const;
    void createFolders() const;

    CHalvexa& processor;
    ProcessorPresetTarget target;
    juce::File presetsFolder;
    juce::File zoneFolder;
    std::vector<std::unique_ptr<AbstractPreset>> presets;
    bool scanned = false;
    // Dialog answers that arrive after the manager is gone are dropped.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
