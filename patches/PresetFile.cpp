#include "patches/PresetFile.h"

#include "core/util/SafeXml.h"
#include "core/util/StdFile.h"


namespace
{
const SafeXmlLimits kPresetXmlLimits { kPresetFileMaxBytes, 32 };
} // namespace

juce::MemoryBlock presetFileBytes(const juce::XmlElement& element)
{
    juce::MemoryOutputStream out;
    element.writeTo(out, juce::XmlElement::TextFormat());
    return out.getMemoryBlock();
}

bool writePresetFile(const juce::File& file, const juce::XmlElement& element)
{
    const auto bytes = presetFileBytes(element);
    return replaceFileAtomically(file, bytes.getData(), bytes.getSize());
}

std::unique_ptr<juce::XmlElement> parsePresetText(const char* text, size_t size)
{
    return parseSafeXml(text, size, kPresetXmlLimits);
}

std::unique_ptr<juce::XmlElement> readPresetFile(const juce::File& file)
{
    return parseSafeXmlFile(file, kPresetXmlLimits);
}
