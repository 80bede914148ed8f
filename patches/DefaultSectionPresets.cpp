/*
 * For each section kind, writes the kind's settings of a freshly initialised layer into
 * Layer/<name>.xml, leaving any file already present.
 */
#include "patches/DefaultSectionPresets.h"

#include "core/bank/ProgramBankOps.h"
#include "core/util/ChildFile.h"
#include "patches/PresetFile.h"
#include "patches/SectionPresetKinds.h"

std::unique_ptr<juce::XmlElement> makeDefaultSectionPreset(int kind)
{
    const auto preset = createSectionPreset(kind);
    if (preset == nullptr)
        return nullptr;
    CLayer layer {};
    initLayer(layer);
    return preset->createSettingsXml(layer);
}

void installDefaultSectionPresets(const juce::File& presetsFolder)
{
    const auto layerFolder = presetsFolder.getChildFile("Layer");
    // If the Layer folder cannot be made, nothing is written.
    if (!layerFolder.createDirectory())
        return;
    for (int kind = 0; kind < kNumPresetKinds; ++kind)
    {
        const auto file = plainChildFile(layerFolder, createSectionPreset(kind)->getName() + ".xml");
        // A kind whose preset yields no element is skipped.
        if (!file.exists())
            if (const auto element = makeDefaultSectionPreset(kind))
                writePresetFile(file, *element);
    }
}
