#pragma once
// Descriptors 0, 1 and 2 as the tool was started with them. One left closed is the next
// descriptor anything opens (the framework opens sockets and pipes as it starts), and what the tool
// writes to that stream would go there instead; so each closed one is opened on /dev/null at once,
// before anything else is opened, and the tool is told which were closed.

struct StandardStreams
{
    bool outputOpen = true;  // descriptor 1
};

StandardStreams takeStandardStreams();
