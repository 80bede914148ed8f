#pragma once
// Records that arrive from outside (program and bank files, state chunks) are made safe to use on
// reading: names become valid UTF-8 and the master volume a finite value in the knob's range.
// Records that already are safe stay byte-identical.

#include "core/bank/ProgramBank.h"

constexpr float kDefaultMasterVolume = 0.75f;

// A name field with an ill-formed UTF-8 sequence gets the repaired text (cut to 31 bytes) and a
// NUL; the bytes after it stay as they were.
void repairNameField(char (&field)[kNameLength]);

// The program name and every layer's wave-bank and wave names.
void repairProgram(CProgram& program);

// Every program, and the master volume: not finite reads as the default, others are kept in 0..1.
void repairBank(CProgramBank& bank);

float safeMasterVolume(float stored);
