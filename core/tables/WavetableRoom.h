#pragma once
// Memory for the distinct tables of the process-wide wavetable image: room for all 4,097 tables of
// an image with no two levels alike, of which only the part that is filled becomes resident.

#include "core/tables/WavetableImage.h"

// kWaveImageFloats floats, zero until written; kept for the life of the process (the audio threads
// may read it until the very end).
float* builtInWavetableRoom();
