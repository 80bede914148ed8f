/*
 * Lists the waves a bank offers: from a folder of WAV and SFZ files, from an archive's WAV and SF2
 * entries, or from a SoundFont's instruments. It also reads one archive entry whole into memory.
 * Each listing yields WaveEntry records of display name, type and the stored name used to open the
 * entry again. Archive names are checked before they are listed, and entries that fail are left
 * out. A SoundFont instrument whose name fails falls back to its number.
 */
#include "waves/WaveBankReader.h"

#include "core/util/FolderListing.h"
#include "core/util/Utf8Text.h"

#include "waves/ArchiveEntryStream.h"
#include "waves/CInputStream.h"
#include "waves/CWaveSet.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace
{
juce::Array<juce::File> sortedChildren(const juce::File& folder, const char* extension)
{
    juce::Array<juce::File> found;
    for (const auto& f : listFolder(folder, FolderEntries::files))
        if (f.getFileExtension().equalsIgnoreCase(extension))
            found.add(f);
    std::sort(found.begin(), found.end(), [](const juce::File& a, const juce::File& b) {
        return a.getFullPathName().compare(b.getFullPathName()) < 0;
    });
    return found;
}

bool isValidUtf8(const juce::String& text)
{
    const char* raw = text.toRawUTF8();
    return ::isValidUtf8(raw, std::strlen(raw));
}

// The last component of an entry's path (archives use "/", some tools "\").
juce::String lastComponent(const juce::String& entryName)
{
    // Example: "a/b\c.wav" gives cut 3 and "c.wav"; with no separator cut is -1 and the whole name
    // is kept.
    const int cut = std::max(entryName.lastIndexOfChar('/'), entryName.lastIndexOfChar('\\'));
    return entryName.substring(cut + 1);
}

juce::String withoutExtension(const juce::String& fileName)
{
    // The last dot splits, so "x.tar.wav" keeps "x.tar"; a name without a dot is returned whole.
    const int dot = fileName.lastIndexOfChar('.');
    return dot >= 0 ? fileName.substring(0, dot) : fileName;
}

juce::String extensionOf(const juce::String& fileName)
{
    const int dot = fileName.lastIndexOfChar('.');
    return dot >= 0 ? fileName.substring(dot) : juce::String();
}

juce::String cleanInstrumentName(const std::string& raw, int number)
{
    // SoundFont names are meant to be ASCII; anything else is made valid before it is walked.
    juce::String name = stringFromUntrustedUtf8(raw.data(), raw.size());
    juce::String clean;
    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
    {
        const juce::juce_wchar c = *p;
        // Control characters, DEL and both path separators become spaces, so the name cannot hold
        // a path.
        clean += (c < 0x20 || c == 0x7F || c == '/' || c == '\\') ? juce::juce_wchar(' ') : c;
    }
    clean = clean.trim();
    // A name that is still not acceptable becomes the instrument's one-based number, such as "3"
    // for the third.
    return isAcceptableWaveName(clean) ? clean : juce::String(number);
}
} // namespace

std::vector<WaveEntry> listFolderBank(const juce::File& folder)
{
    std::vector<WaveEntry> entries;
    // All WAV entries come before all SFZ entries, each group in full-path order; the stored name
    // keeps its extension so the file can be opened again.
    for (const auto& f : sortedChildren(folder, ".wav"))
        entries.push_back({ f.getFileNameWithoutExtension(), WaveEntryType::wav, f.getFileName() });
    for (const auto& f : sortedChildren(folder, ".sfz"))
        entries.push_back({ f.getFileNameWithoutExtension(), WaveEntryType::sampleMap, f.getFileName() });
    return entries;
}

std::vector<WaveEntry> listArchiveBank(juce::ZipFile& archive)
{
    std::vector<WaveEntry> entries;
    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto* entry = archive.getEntry(i);
        // The framework keeps an entry's name bytes as they are: a broken UTF-8 sequence would
        // take any text operation past the end of the name.
        if (entry == nullptr || entry->isSymbolicLink || !isValidUtf8(entry->filename))
            continue;
        const auto fileName = lastComponent(entry->filename);
        const auto extension = extensionOf(fileName);
        const bool soundFont = extension.equalsIgnoreCase(".sf2");
        if (!soundFont && !extension.equalsIgnoreCase(".wav"))
            continue;  // folders, a readme, anything else
        const auto name = withoutExtension(fileName);
        if (!isAcceptableWaveName(name))
            continue;
        // The full entry path is stored, not the last component, so the entry can be found again
        // in the archive.
        entries.push_back({ name, soundFont ? WaveEntryType::archivedSoundFont : WaveEntryType::wav,
                            entry->filename });
    }
    return entries;
}

std::vector<WaveEntry> listSoundFontBank(CInputStream& stream)
{
    std::vector<WaveEntry> entries;
    const auto names = soundFontInstrumentNames(stream);
    entries.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        entries.push_back({ cleanInstrumentName(names[i], int(i) + 1), WaveEntryType::soundFontInstrument, {} });
    return entries;
}

std::vector<WaveEntry> listSoundFontBank(const juce::File& file)
{
    auto stream = CStdFileInputStream::open(file.getFullPathName());
    if (stream == nullptr)
        return {};
    return listSoundFontBank(*stream);
}

std::unique_ptr<CInputStream> readArchiveEntry(juce::ZipFile& archive, const juce::String& storedName, int64_t maxBytes)
{
    auto entry = ArchiveEntryStream::open(archive, storedName, maxBytes);
    if (entry == nullptr)
        return nullptr;
    // One block of the size the archive declares (within the cap), filled exactly: an entry that
    // ends early or runs on past it is broken, not data.
    const auto size = size_t(entry->getSize());
    // At least one byte is allocated, so an empty entry still gets a block to hand to the memory
    // stream.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[std::max<size_t>(size, 1)]);
    if (block == nullptr)
        return nullptr;
    for (size_t got = 0; got < size;)
    {
        // Chunks of at most 1 MiB keep each count well inside read's 32-bit length.
        const auto n = uint32_t(std::min<size_t>(size - got, 1u << 20));
        if (!entry->read(block.get() + got, n))
            return nullptr;
        got += n;
    }
    if (!entry->holdsItsDeclaredBytes())
        return nullptr;
    return std::make_unique<CMemoryInputStream>(std::move(block), size);
}
