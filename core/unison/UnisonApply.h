#pragma once
// Applying a unison record to a program.

#include "core/bank/ProgramBank.h"
#include "core/unison/CUnisonPreset.h"

// Layers D, C, B become copies of layer A (switched on) or are switched off, by the record's
// layerOn; then every layer gets the record's gain, pan, octave and oscillator-2 fine tune, and
// layer A is switched on or off. Depths and every other field are left to the copy.
void applyUnisonPreset(CProgram& program, const CUnisonPreset& preset);
