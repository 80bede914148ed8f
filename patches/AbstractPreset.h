#pragma once
// Section presets: the settings of one section of a layer (an LFO, the filter, the delay, ...) kept
// as the attributes of one "settings" XML element, so that they can be stored under a name and
// pasted into any layer. A kind is a table of XML keys, each naming the CLayer field it mirrors;
// the field's kind in the layer field table decides how the value is written: a pair as key "_0_"
// (value) and key "_1_" (depth), floats in "%g" text, bytes and 32-bit integers in decimal, names
// as UTF-8 text, arrays as one attribute per element (key followed by the index).

#include "core/bank/LayerFields.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <functional>
#include <memory>

// The program a section preset is taken from and pasted into, and the reload of its waves. The
// processor is the real one; tests count reloads with their own.
class PresetTarget
{
public:
    virtual ~PresetTarget() = default;
    virtual CProgram& getCurrentProgramRecord() = 0;
    // Runs access on the current program at a moment when nothing else replaces or renders it (the
    // processor holds its render lock). Host parameter writes take no lock and may still meet it.
    virtual void accessCurrentProgram(const std::function<void(CProgram&)>& access)
    {
        access(getCurrentProgramRecord());
    }
    // Loads the waves that the four layers of the current program name.
    virtual void loadProgramWaves() = 0;
};

// One row of a kind's table: the XML key and the member name of the CLayer field behind it.
struct PresetKey
{
    const char* key;
    const char* field;
};

struct PresetKeyTable
{
    const PresetKey* rows;
    size_t count;
    const PresetKey* begin() const { return rows; }
    const PresetKey* end() const { return rows + count; }
};

class AbstractPreset
{
public:
    virtual ~AbstractPreset() = default;

    // The kind name ("LFO1" ... "WAVE_GATE"); it also names the kind's folder and default file.
    virtual juce::String getName() const = 0;
    virtual juce::String getGroupName() const { return getName(); }

    // Sets every field of the kind from the element's attributes, looked up by exact name; a
    // missing or malformed attribute gives 0 (an empty name). The element's own name is ignored.
    void loadFromXml(const juce::XmlElement& element);
    // A new "settings" element with the kind's fields of layer (0..3) of the current program, in
    // the order of the kind's table; null for a layer out of range.
    std::unique_ptr<juce::XmlElement> createSettingsXml(PresetTarget& target, int layer) const;
    // Writes every field of the preset into layer (0..3) of the current program, nothing else.
    virtual void pasteToLayer(PresetTarget& target, int layer) const;

    // The same on a layer record. The paste copies field by field, the fields a host may write
    // concurrently with relaxed atomic stores.
    std::unique_ptr<juce::XmlElement> createSettingsXml(const CLayer& layer) const;
    void pasteInto(CLayer& layer) const;

    // The kind number 0..10 (the factory's argument) and the kind's table.
    int getKind() const { return kind; }
    PresetKeyTable getKeys() const { return keys; }

    juce::String name;        // the file name without its extension; empty from the factory
    bool isDefault = false;   // the section's default, read from the "Layer" folder
    juce::File file;          // the file the preset was read from; none for one from the factory

protected:
    AbstractPreset(int kindNumber, PresetKeyTable table);

private:
    int kind;
    PresetKeyTable keys;
    // The kind's fields, at their places in a layer record; every other byte stays zero.
    CLayer values {};
};

// A pair as the attributes key + "_0_" (value) and key + "_1_" (depth).
void writeValuePair(juce::XmlElement& element, const MorphPair& pair, const juce::String& key);
void readValuePair(const juce::XmlElement& element, MorphPair& pair, const juce::String& key);
