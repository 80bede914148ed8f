/*
 * Holds two tables of relaxed atomic entries and moves them to and from XML attributes named by
 * kMidiControlNames and kMidiButtonNames. A load parses into a local Tables and installs it with
 * setTables. A save takes a snapshot under the lock and writes it afterwards. A learn edits the
 * live control table directly.
 */
#include "core/midi/CMidiMap.h"

#include "core/util/RegularFile.h"
#include "core/util/SafeXml.h"
#include "core/util/StdFile.h"
#include "core/util/XmlFile.h"

#include <cstring>

namespace
{
template <size_t N>
void readNamed(const juce::XmlElement& element, const MidiMapName (&names)[N],
               std::array<uint32_t, CMidiMap::kTableSize>& table)
{
    for (const auto& n : names)
        table[size_t(n.id)] = uint32_t(element.getIntAttribute(n.name, int(table[size_t(n.id)])));
}

template <size_t N>
void writeNamed(juce::XmlElement& element, const MidiMapName (&names)[N],
                const std::array<uint32_t, CMidiMap::kTableSize>& table)
{
    for (const auto& n : names)
        element.setAttribute(n.name, int(table[size_t(n.id)]));
}
} // namespace

CMidiMap::Tables CMidiMap::Tables::identity()
{
    Tables t;
    // Ids 128..254 therefore hold numbers that no controller 0..127 matches.
    for (int i = 0; i < kTableSize; ++i)
        t.controlCC[size_t(i)] = t.buttonCC[size_t(i)] = uint32_t(i);
    return t;
}

CMidiMap::CMidiMap(const juce::CriticalSection& tableLock)
    : lock(tableLock), tables(Tables::identity())
{
}

int CMidiMap::getDefaultController(const juce::String& key) const
{
    // The framework keeps strings as UTF-8, so this reads the key in place.
    const char* k = key.toRawUTF8();
    // The search is linear over control names only, and the first match wins.
    for (const auto& n : kMidiControlNames)
        if (std::strcmp(k, n.name) == 0)
            return n.id;
    return -1;
}

void CMidiMap::readXml(const juce::XmlElement& element, Tables& t)
{
    readNamed(element, kMidiControlNames, t.controlCC);
    readNamed(element, kMidiButtonNames, t.buttonCC);
}

void CMidiMap::writeXml(juce::XmlElement& element, const Tables& t)
{
    writeNamed(element, kMidiControlNames, t.controlCC);
    writeNamed(element, kMidiButtonNames, t.buttonCC);
}

bool CMidiMap::writeMapFile(const juce::File& file, const Tables& t)
{
    if (!file.getParentDirectory().isDirectory())
        return false;
    juce::XmlElement data("Data");
    writeXml(data, t);
    return writeXmlFile(file, data);
}

bool CMidiMap::ensureMapFile(const juce::File& file, const Tables& t)
{
    if (!file.getParentDirectory().isDirectory())
        return false;
    juce::XmlElement data("Data");
    writeXml(data, t);
    const auto text = xmlFileBytes(data);
    // A read failure or any byte difference leads to an atomic replace, so an identical file is
    // never rewritten.
    if (const auto current = readRegularFile(file, text.getSize()))
        if (current->size() == text.getSize() && std::memcmp(current->data(), text.getData(), current->size()) == 0)
            return true;
    return replaceFileAtomically(file, text.getData(), text.getSize());
}

bool CMidiMap::parseMapText(const char* text, size_t size, Tables& tables)
{
    // Resetting first means a failed parse leaves the identity, and attributes missing from the
    // map keep their identity values.
    tables = Tables::identity();
    // A map is one element; a little nesting is allowed for hand-edited files.
    const auto element = parseSafeXml(text, size, { kMaxMapFileBytes, 8 });
    if (element == nullptr)
        return false;
    readXml(*element, tables);
    return true;
}

bool CMidiMap::loadFromFile(const juce::File& file)
{
    auto fresh = Tables::identity();
    bool loaded = false;
    if (file.getFullPathName().isNotEmpty())
        if (const auto text = readRegularFile(file, kMaxMapFileBytes))
            loaded = parseMapText(text->data(), text->size(), fresh);
    if (!loaded)
        fresh = Tables::identity();
    setTables(fresh);
    return loaded;
}

bool CMidiMap::saveToFile(const juce::File& file) const
{
    // The lock is held only for the copy; the file is written after it is released.
    return writeMapFile(file, snapshot());
}

bool CMidiMap::learn(int controller, int controlId) noexcept
{
    if (controller < 0 || controller > 127 || controlId < 0 || controlId >= kTableSize)
        return false;
    // Every control entry holding the controller is cleared before the new one is stored, so a
    // reader may briefly find the controller assigned nowhere. From the identity, learn(7, 20)
    // sets entry 7 to 255 and entry 20 to 7. Button entries are never touched.
    for (auto& cc : tables.controlCC)
        if (loadRelaxed(cc) == uint32_t(controller))
            storeRelaxed(cc, kUnassigned);
    storeRelaxed(tables.controlCC[size_t(controlId)], uint32_t(controller));
    return true;
}

CMidiMap::Tables CMidiMap::snapshot() const
{
    const juce::ScopedLock sl(lock);
    // The copy is zeroed first, then filled entry by entry under the lock.
    Tables copy {};
    for (size_t i = 0; i < copy.controlCC.size(); ++i)
        copy.controlCC[i] = loadRelaxed(tables.controlCC[i]);
    for (size_t i = 0; i < copy.buttonCC.size(); ++i)
        copy.buttonCC[i] = loadRelaxed(tables.buttonCC[i]);
    return copy;
}

void CMidiMap::setTables(const Tables& newTables)
{
    const juce::ScopedLock sl(lock);
    for (size_t i = 0; i < newTables.controlCC.size(); ++i)
        storeRelaxed(tables.controlCC[i], newTables.controlCC[i]);
    for (size_t i = 0; i < newTables.buttonCC.size(); ++i)
        storeRelaxed(tables.buttonCC[i], newTables.buttonCC[i]);
}
