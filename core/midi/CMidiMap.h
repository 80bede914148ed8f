#pragma once
// The MIDI controller map: for every control and panel button, the controller number that drives
// it. Maps are stored as XML files in the "MIDI" folder of the user data folder.
//
// Threads: the audio thread reads the tables and learns new assignments without a lock; every entry
// is read and written as a relaxed atomic word, so a reader sees each entry whole, old or new. A load
// builds its tables aside and writes them in entry by entry; a save copies them and writes the copy.
// The lock given to the constructor keeps those two from meeting each other.

#include "core/midi/MidiMapNames.h"
#include "core/util/RelaxedAtomic.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

class CMidiMap
{
public:
    static constexpr int kTableSize = 255;
    // Entries left by a learn when their controller moved elsewhere. No controller (0..127)
    // matches it, and it reads back from a map file as itself.
    static constexpr uint32_t kUnassigned = 255;

    struct Tables
    {
        std::array<uint32_t, kTableSize> controlCC; // by control id
        std::array<uint32_t, kTableSize> buttonCC;  // by button id

        // Every id driven by the controller of the same number.
        static Tables identity();
        bool operator==(const Tables& other) const
        {
            return controlCC == other.controlCC && buttonCC == other.buttonCC;
        }
    };

    // tableLock keeps the whole-table copies apart; it must outlive the map.
    explicit CMidiMap(const juce::CriticalSection& tableLock);

    // The id (default controller number) of a control name; -1 for a name the map does not know.
    // Never changes the map, so any thread may call it.
    int getDefaultController(const juce::String& key) const;

    // Reads every named id's controller from the element's attributes; an absent attribute leaves
    // the entry as it is. Values are taken as integers without a range check.
    static void readXml(const juce::XmlElement& element, Tables& tables);
    // One attribute per named id, controls then buttons, each in ascending id order.
    static void writeXml(juce::XmlElement& element, const Tables& tables);
    // Writes tables as a map file ("Data" in the framework's default text format); false (and
    // nothing written) when that fails, for example without a "MIDI" folder.
    static bool writeMapFile(const juce::File& file, const Tables& tables);
    // As writeMapFile, but a file that already holds exactly that text is left untouched.
    static bool ensureMapFile(const juce::File& file, const Tables& tables);

    // Replaces the tables by the identity, then by the map in file. False (identity kept) for an
    // empty path, a missing file, a folder, a file that is not regular or larger than
    // kMaxMapFileBytes, or one that fails the safe XML checks or has no parsable element.
    bool loadFromFile(const juce::File& file);
    static constexpr size_t kMaxMapFileBytes = 256 * 1024;
    // The tables of a map document (starting from the identity); false when it does not parse.
    static bool parseMapText(const char* text, size_t size, Tables& tables);
    // Writes the tables as a map file.
    bool saveToFile(const juce::File& file) const;

    // Audio thread, without a lock or an allocation. Controller now drives control id controlId
    // alone: entries that held it become kUnassigned. False when either is out of range.
    bool learn(int controller, int controlId) noexcept;

    // Any thread.
    uint32_t controlController(int id) const noexcept { return loadRelaxed(tables.controlCC[size_t(id)]); }
    uint32_t buttonController(int id) const noexcept { return loadRelaxed(tables.buttonCC[size_t(id)]); }

    // A copy, entry by entry.
    Tables snapshot() const;
    // Writes tables in, entry by entry.
    void setTables(const Tables& newTables);

private:
    const juce::CriticalSection& lock;
    Tables tables;

    JUCE_DECLARE_NON_COPYABLE(CMidiMap)
};

static_assert(kMidiControlNames[kNumMidiControlNames - 1].id < CMidiMap::kTableSize);
static_assert(kMidiButtonNames[kNumMidiButtonNames - 1].id < CMidiMap::kTableSize);
