/*
 * Ties section-preset files to the shared XML helpers: writing passes straight through, while text
 * and file parsing both go through the safe parser with one set of limits capped at
 * kPresetFileMaxBytes.
 */
#include "patches/PresetFile.h"

#include "core/util/SafeXml.h"
#include "core/util/XmlFile.h"


namespace
{
const SafeXmlLimits kPresetXmlLimits { kPresetFileMaxBytes, 32 };
} // namespace

juce::MemoryBlock presetFileBytes(const juce::XmlElement& element)
{
    return xmlFileBytes(element);
}

bool writePresetFile(const juce::File& file, const juce::XmlElement& element)
{
    return writeXmlFile(file, element);
}

std::unique_ptr<juce::XmlElement> parsePresetText(const char* text, size_t size)
{
    return parseSafeXml(text, size, kPresetXmlLimits);
}

std::unique_ptr<juce::XmlElement> readPresetFile(const juce::File& file)
{
    return parseSafeXmlFile(file, kPresetXmlLimits);
}
