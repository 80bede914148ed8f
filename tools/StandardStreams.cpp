#include "tools/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

namespace
{
bool isOpen(int descriptor)
{
    return ::fcntl(descriptor, F_GETFD) != -1;
}

// Opens /dev/null on the lowest free descriptor, which is the closed one asked for.
void fillWithNull(int descriptor)
{
    const int opened = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != descriptor)
    {
        ::dup2(opened, descriptor);
        ::close(opened);
    }
}
} // namespace

StandardStreams takeStandardStreams()
{
    StandardStreams streams;
    // In order, so that each /dev/null lands on the lowest free descriptor: the one it is meant for.
    for (int descriptor = 0; descriptor <= 2; ++descriptor)
    {
        if (isOpen(descriptor))
            continue;
        if (descriptor == 1)
            streams.outputOpen = false;
        fillWithNull(descriptor);
    }
    return streams;
}
