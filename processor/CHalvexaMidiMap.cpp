// The processor's side of the MIDI controller map: start-up loading through "config.xml", the
// recorded choice of map, and saving what MIDI learn assigned.

#include "processor/CHalvexa.h"

#include "core/midi/MidiMapConfig.h"
#include "core/util/XmlFile.h"
#include "processor/DataFolder.h"

namespace
{
juce::File midiFolder()
{
    const auto data = getUserDataFolder();
    return data.getFullPathName().isEmpty() ? juce::File() : data.getChildFile("MIDI");
}

juce::File configFile(const juce::File& folder) { return folder.getChildFile("config.xml"); }

bool namesNordLeadMap(const juce::String& fileName) { return fileName.contains("Nord Lead"); }
} // namespace

void CHalvexa::loadMidiMaps()
{
    const auto folder = midiFolder();
    if (folder == juce::File())
        return;

    // The built-in map is put back whenever a processor is built (the tables are still the
    // identity); a file that already holds it is not rewritten.
    const auto defaultMap = folder.getChildFile("Default.xml");
    CMidiMap::ensureMapFile(defaultMap, CMidiMap::Tables::identity());

    const auto config = readMidiConfig(configFile(folder));
    if (config == nullptr)
        return;

    const auto name = config->getStringAttribute("name");
    {
        const juce::ScopedLock sl(renderLock);
        notNordLeadMap = namesNordLeadMap(name) ? 0 : 1;
    }
    // Only a plain name inside "MIDI"; a path or ".." falls back to the built-in map.
    const auto named = mapFileNamedBy(*config, folder);
    if (named != juce::File() && midiMap.loadFromFile(named))
        ccMapPath = named.getFullPathName();
    else if (midiMap.loadFromFile(defaultMap))
        ccMapPath = defaultMap.getFullPathName();
}

void CHalvexa::saveMidiMapConfig()
{
    const auto folder = midiFolder();
    if (!folder.isDirectory())
        return;

    // An existing "config.xml" is only rewritten when it is one of ours; a missing one is created,
    // so that the choice is remembered in a fresh installation too.
    const auto file = configFile(folder);
    std::unique_ptr<juce::XmlElement> config;
    if (file.exists())
    {
        config = readMidiConfig(file);
        if (config == nullptr)
            return;
    }
    else
    {
        config = std::make_unique<juce::XmlElement>("File");
    }
    const auto path = ccMapPath.get();
    config->setAttribute("name", path.isEmpty() ? juce::String() : juce::File(path).getFileName());
    writeXmlFile(file, *config);
}

void CHalvexa::selectMidiMapFile(const juce::File& file)
{
    {
        const juce::ScopedLock sl(renderLock);
        notNordLeadMap = namesNordLeadMap(file.getFileName()) ? 0 : 1;
    }
    ccMapPath = file.getFullPathName();
    midiMap.loadFromFile(file);
    saveMidiMapConfig();
}

void CHalvexa::armMidiLearn()
{
    learnArmed = 1;
}

bool CHalvexa::assignLearnedController(int controller)
{
    const bool learned = midiMap.learn(controller, learnTarget);
    learnArmed = 0;
    learnTarget = -1;  // no learn target until a host parameter is set again
    if (learned)
    {
        learnedMapUnsaved.store(true, std::memory_order_release);
        programQueue->requestFromAudioThread();
    }
    return learned;
}

bool CHalvexa::saveLearnedMidiMap()
{
    if (!learnedMapUnsaved.exchange(false, std::memory_order_acq_rel))
        return false;
    const auto folder = midiFolder();
    const auto custom = folder == juce::File() ? juce::File() : folder.getChildFile("Custom.xml");
    if (custom != juce::File() && midiMap.saveToFile(custom))
    {
        ccMapPath = custom.getFullPathName();
        learnedMapSaveFailed = false;
        return true;
    }
    // The learned map stays in use and waiting: the next save (after another learn or program
    // request, or when the processor goes) tries again. The user hears of it once, on the message
    // thread, while the processor is there to show it.
    learnedMapUnsaved.store(true, std::memory_order_release);
    if (!learnedMapSaveFailed)
    {
        learnedMapSaveFailed = true;
        std::weak_ptr<bool> alive = aliveToken;
        juce::MessageManager::callAsync([this, alive] {
            if (alive.expired())
                return;
            halvexa::MessageRequest box;
            box.icon = halvexa::DialogIcon::warning;
            box.title = "Error";
            box.text = "The learned MIDI map could not be saved to MIDI > Custom.xml";
            getDialogRunner().showMessage(box);
        });
    }
    return true;
}
