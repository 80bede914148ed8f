#pragma once
// The text format of "Unison.txt". Lines end with a carriage return (a line feed after it is
// skipped; the last line may end at the end of the file). Empty lines, lines of white space and
// lines starting with "#" are comments. Every other line is one record: a name, then four values
// per group, layers A..D, in the groups layerOn, gain, pan, octave, fine; white space separates
// fields, fields missing at the end stay 0. Numbers are read the same under every C locale.

#include "core/unison/CUnisonPreset.h"

#include <cstddef>
#include <cstdio>

constexpr int kUnisonLineCapacity = 255;

// Reads one record line of at most kUnisonLineCapacity bytes (a NUL ends it early): the name is cut
// to 31 bytes and made valid UTF-8, octaves are clamped to -2..2 and gain, pan and fine to 0..1 (not-a-number as 0).
// False for a comment line, which leaves record untouched.
bool parseUnisonLine(const char* line, size_t length, CUnisonPreset& record);

// Reads records from the current position of file to its end into table, replacing what it held.
// Records after the 64th are ignored; a line longer than kUnisonLineCapacity is cut there (a field
// cut in two is dropped).
void readUnisonTable(FILE* file, UnisonTable& table);
