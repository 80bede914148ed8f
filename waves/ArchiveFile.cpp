#include "waves/ArchiveFile.h"

#include "core/util/RegularFile.h"
#include "core/util/StdFile.h"

#include <mutex>
#include <sys/stat.h>

namespace
{
// The framework's stream interface over a file already opened.
class OpenFileStream final : public juce::InputStream
{
public:
    explicit OpenFileStream(FILE* handle) : file(handle)
    {
        struct stat info {};
        size = ::fstat(::fileno(handle), &info) == 0 ? juce::int64(info.st_size) : 0;
    }

    juce::int64 getTotalLength() override { return size; }
    bool isExhausted() override { return getPosition() >= size; }
    int read(void* buffer, int bytes) override
    {
        return bytes > 0 ? int(std::fread(buffer, 1, size_t(bytes), file.get())) : 0;
    }
    juce::int64 getPosition() override { return juce::int64(::ftello(file.get())); }
    bool setPosition(juce::int64 position) override
    {
        return position >= 0 && ::fseeko(file.get(), off_t(position), SEEK_SET) == 0;
    }

private:
    StdFilePtr file;
    juce::int64 size = 0;
};
} // namespace

std::unique_ptr<juce::ZipFile> openArchiveFile(const juce::File& file)
{
    FILE* handle = openRegularFileForReading(file.getFullPathName());
    if (handle == nullptr)
        return nullptr;
    // Reading the directory turns every entry's date into local time, for which the C library
    // reads the time zone again each time under a lock of its own that the thread checker cannot
    // see. The four loaders' threads read their directories one at a time.
    static std::mutex directoryReads;
    const std::lock_guard<std::mutex> lock(directoryReads);
    return std::make_unique<juce::ZipFile>(new OpenFileStream(handle), true);
}
