/*
 * Writes the element as the framework's XML text into memory, then hands those bytes to
 * replaceFileAtomically for a synced replacement.
 */
#include "core/util/XmlFile.h"

#include "core/util/StdFile.h"

juce::MemoryBlock xmlFileBytes(const juce::XmlElement& element)
{
    juce::MemoryOutputStream out;
    element.writeTo(out);
    return out.getMemoryBlock();
}

bool writeXmlFile(const juce::File& file, const juce::XmlElement& element)
{
    const auto bytes = xmlFileBytes(element);
    return replaceFileAtomically(file, bytes.getData(), bytes.getSize());
}
