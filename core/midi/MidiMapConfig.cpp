/*
 * Parses the MIDI start-up config from a file or from text under one shared set of limits. The
 * result is kept only when its root tag is "File". Its name attribute is then resolved through
 * plainChildFile to a file inside the MIDI folder.
 */
#include "core/midi/MidiMapConfig.h"

#include "core/util/ChildFile.h"
#include "core/util/SafeXml.h"

namespace
{
constexpr SafeXmlLimits kConfigLimits { kMaxMidiConfigBytes, 4 };

std::unique_ptr<juce::XmlElement> onlyFileElement(std::unique_ptr<juce::XmlElement> element)
{
    if (element == nullptr || !element->hasTagName("File"))
        return nullptr;
    return element;
}
} // namespace

std::unique_ptr<juce::XmlElement> readMidiConfig(const juce::File& configFile)
{
    return onlyFileElement(parseSafeXmlFile(configFile, kConfigLimits));
}

std::unique_ptr<juce::XmlElement> parseMidiConfigText(const char* text, size_t size)
{
    return onlyFileElement(parseSafeXml(text, size, kConfigLimits));
}

juce::File mapFileNamedBy(const juce::XmlElement& config, const juce::File& midiFolder)
{
    return plainChildFile(midiFolder, config.getStringAttribute("name"));
}
