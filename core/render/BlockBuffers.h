#pragma once
// Every work buffer of block rendering, sized on the message thread for the largest host block so
// that nothing is allocated while rendering. Buffers at the internal rate hold twice the host block
// (the double-rate quality renders 2n samples for n host samples).

#include "core/util/AlignedBuffer.h"

#include <array>

struct BlockBuffers
{
    // Host rate.
    AlignedBuffer masterL, masterR;
    std::array<AlignedBuffer, 8> layers;        // left and right of layers A..D

    // Internal rate.
    AlignedBuffer spare;
    std::array<AlignedBuffer, 4> layerScratch;  // the layer renderer's gate, lfo1, lfo2 and modSeq

    int hostCapacity = 0;
    int internalCapacity = 0;

    // Grows everything for host blocks of up to maxHostBlock samples.
    void reserve(int maxHostBlock);
};
