/*
 * Moves one section's fields between a layer record and the attributes of a settings XML element.
 * It uses the kind's key table, and takes each field's kind from the layer field table.
 * loadFromXml fills the private CLayer values, in which only the kind's fields are set; pasteInto
 * then copies just those fields into a real layer. createSettingsXml goes the other way and reads
 * the same fields from a layer. The PresetTarget overloads work on a layer of the current program
 * through accessCurrentProgram: one builds the element from a copy taken there, the other pastes
 * into that layer.
 */
#include "patches/AbstractPreset.h"

#include "core/bank/SharedRecordCopy.h"
#include "core/util/FixedName.h"
#include "core/util/Utf8Prefix.h"
#include "patches/PresetValueText.h"

#include <cstring>

namespace
{
float readFloat(const juce::XmlElement& element, const juce::String& key)
{
    return parsePresetFloat(element.getStringAttribute(key).toStdString());
}

int32_t readInt(const juce::XmlElement& element, const juce::String& key)
{
    return parsePresetInt(element.getStringAttribute(key).toStdString());
}

void writeFloat(juce::XmlElement& element, const juce::String& key, float value)
{
    element.setAttribute(key, juce::String(formatPresetFloat(value)));
}

// memcpy is used instead of a float pointer because field bytes lie at arbitrary offsets in the
// record and need not be float-aligned.
float loadFloat(const uint8_t* at)
{
    float v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

void storeFloat(uint8_t* at, float v)
{
    std::memcpy(at, &v, sizeof v);
}

const LayerField& fieldOf(const PresetKey& row)
{
    const LayerField* f = findLayerField(row.field);
    jassert(f != nullptr);  // the kinds' tables are checked at compile time
    return *f;
}

// Array elements: gate steps are bytes, modulation values floats.
int elementCount(const LayerField& f)
{
    // For example, a FloatArray of 64 bytes has 16 elements, while a ByteArray's size is already
    // its count.
    return f.kind == FieldKind::FloatArray ? f.size / 4 : f.size;
}
} // namespace

void writeValuePair(juce::XmlElement& element, const MorphPair& pair, const juce::String& key)
{
    writeFloat(element, key + "_0_", pair.value);
    writeFloat(element, key + "_1_", pair.depth);
}

void readValuePair(const juce::XmlElement& element, MorphPair& pair, const juce::String& key)
{
    pair.value = readFloat(element, key + "_0_");
    pair.depth = readFloat(element, key + "_1_");
}

AbstractPreset::AbstractPreset(int kindNumber, PresetKeyTable table) : kind(kindNumber), keys(table) {}

void AbstractPreset::loadFromXml(const juce::XmlElement& element)
{
    for (const auto& row : keys)
    {
        const auto& f = fieldOf(row);
        uint8_t* at = fieldBytes(values, f);
        const juce::String key(row.key);
        switch (f.kind)
        {
            case FieldKind::Pair: readValuePair(element, pairField(values, f), key); break;
            case FieldKind::Float: storeFloat(at, readFloat(element, key)); break;
            // Only the low 8 bits are kept: 300 becomes 44 and -1 becomes 255.
            case FieldKind::Byte: *at = uint8_t(uint32_t(readInt(element, key)) & 0xFFu); break;
            case FieldKind::Int32:
            {
                const int32_t v = readInt(element, key);
                std::memcpy(at, &v, sizeof v);
                break;
            }
            case FieldKind::Text:
            {
                char (&text)[kNameLength] = *reinterpret_cast<char (*)[kNameLength]>(at);
                // At most kNameLength - 1 bytes of the attribute's UTF-8 are passed on, one less
                // than the field holds.
                writeFixedName(text, utf8Prefix(element.getStringAttribute(key), kNameLength - 1));
                break;
            }
            case FieldKind::ByteArray:
                // Element i comes from the attribute named key followed by the decimal i, the same
                // names createSettingsXml writes.
                for (int i = 0; i < elementCount(f); ++i)
                    at[i] = uint8_t(uint32_t(readInt(element, key + juce::String(i))) & 0xFFu);
                break;
            case FieldKind::FloatArray:
                for (int i = 0; i < elementCount(f); ++i)
                    storeFloat(at + 4 * i, readFloat(element, key + juce::String(i)));
                break;
            case FieldKind::SignedArray:
            // Neither kind is expected in a preset table; release builds leave such a field
            // untouched.
            case FieldKind::Reserved: jassertfalse; break;
        }
    }
}

std::unique_ptr<juce::XmlElement> AbstractPreset::createSettingsXml(const CLayer& layer) const
{
    auto element = std::make_unique<juce::XmlElement>("settings");
    for (const auto& row : keys)
    {
        const auto& f = fieldOf(row);
        const uint8_t* at = fieldBytes(layer, f);
        const juce::String key(row.key);
        switch (f.kind)
        {
            case FieldKind::Pair: writeValuePair(*element, pairField(layer, f), key); break;
            case FieldKind::Float: writeFloat(*element, key, loadFloat(at)); break;
            // Written as the unsigned byte, 0..255, which loadFromXml reads back unchanged.
            case FieldKind::Byte: element->setAttribute(key, int(*at)); break;
            case FieldKind::Int32:
            {
                int32_t v;
                std::memcpy(&v, at, sizeof v);
                element->setAttribute(key, juce::String(v));
                break;
            }
            case FieldKind::Text:
            {
                // The field may lack its terminating zero: never read past its 32 bytes.
                const auto& text = *reinterpret_cast<const char (*)[kNameLength]>(at);
                const auto bytes = readFixedName(text);
                element->setAttribute(key, juce::String::fromUTF8(bytes.data(), int(bytes.size())));
                break;
            }
            case FieldKind::ByteArray:
                for (int i = 0; i < elementCount(f); ++i)
                    element->setAttribute(key + juce::String(i), int(at[i]));
                break;
            case FieldKind::FloatArray:
                for (int i = 0; i < elementCount(f); ++i)
                    writeFloat(*element, key + juce::String(i), loadFloat(at + 4 * i));
                break;
            case FieldKind::SignedArray:
            case FieldKind::Reserved: jassertfalse; break;
        }
    }
    return element;
}

void AbstractPreset::pasteInto(CLayer& layer) const
{
    // Only the kind's fields are copied, so every other setting of the layer keeps its value.
    for (const auto& row : keys)
        copySharedField(layer, values, fieldOf(row));
}

std::unique_ptr<juce::XmlElement> AbstractPreset::createSettingsXml(PresetTarget& target, int layer) const
{
    // A layer outside 0..kNumLayers-1 returns null before the program is accessed.
    if (layer < 0 || layer >= kNumLayers)
        return nullptr;
    // A copy taken in one moment; the text is built from it outside the lock.
    CLayer copy;
    target.accessCurrentProgram([&](CProgram& program) { copySharedLayer(copy, program.layers[layer]); });
    return createSettingsXml(copy);
}

void AbstractPreset::pasteToLayer(PresetTarget& target, int layer) const
{
    // An out-of-range layer is ignored silently. The whole paste happens inside one
    // accessCurrentProgram call.
    if (layer >= 0 && layer < kNumLayers)
        target.accessCurrentProgram([&](CProgram& program) { pasteInto(program.layers[layer]); });
}
