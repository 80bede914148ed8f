/*
 * Supplies the text of the unison table installed when none exists.
 */
#include "core/unison/DefaultUnisonTable.h"

const char* defaultUnisonTableText()
{
    // Lines end in CR LF, matching the reader, which ends a line at CR and skips the LF after it.
    // Every header line, the column legend included, starts with # and so reads as a comment. The
    // seven records keep each value inside the ranges the reader clamps to, so they load
    // unchanged, and their names use underscores because a name is one word without spaces. For
    // example, Sub_Octave sounds layers A and B, with B one octave down at gain 0.7.
    return "# Halvexa Pro unison table\r\n"
           "#\r\n"
           "# One stack set-up per line, listed in the Unison menu. Applying one copies layer A into\r\n"
           "# every other layer that is switched on, then sets each layer's gain, pan, octave and\r\n"
           "# oscillator 2 fine tune. Changes take effect the next time Halvexa Pro starts.\r\n"
           "#\r\n"
           "# Fields, separated by spaces, four values each in the order of layers A B C D:\r\n"
           "#   name     one word, at most 31 characters\r\n"
           "#   on       1 = the layer sounds, 0 = it is switched off\r\n"
           "#   gain     0 .. 1\r\n"
           "#   pan      0 = left, 0.5 = centre, 1 = right\r\n"
           "#   octave   -2 .. 2\r\n"
           "#   fine     oscillator 2 fine tune, 0 .. 1, 0.5 = in tune\r\n"
           "# Lines starting with # are comments.\r\n"
           "#\r\n"
           "# name          on A B C D   gain A B C D         pan A B C D          octave A B C D  fine A B C D\r\n"
           "Single          1 0 0 0      1.0  0    0    0     0.5  0.5  0.5  0.5   0  0  0  0      0.5  0.5  0.5  0.5\r\n"
           "Wide_Pair       1 1 0 0      0.8  0.8  0    0     0.15 0.85 0.5  0.5   0  0  0  0      0.48 0.52 0.5  0.5\r\n"
           "Sub_Octave      1 1 0 0      0.8  0.7  0    0     0.5  0.5  0.5  0.5   0  -1 0  0      0.5  0.5  0.5  0.5\r\n"
           "Octave_Up       1 1 0 0      0.8  0.5  0    0     0.5  0.5  0.5  0.5   0  1  0  0      0.5  0.5  0.5  0.5\r\n"
           "Triple_Spread   1 1 1 0      0.7  0.6  0.6  0     0.5  0.1  0.9  0.5   0  0  0  0      0.5  0.47 0.53 0.5\r\n"
           "Quad_Spread     1 1 1 1      0.6  0.6  0.6  0.6   0.0  1.0  0.3  0.7   0  0  0  0      0.47 0.53 0.49 0.51\r\n"
           "Octave_Stack    1 1 1 1      0.6  0.6  0.5  0.4   0.3  0.7  0.5  0.5   0  0  -1 1      0.48 0.52 0.5  0.5\r\n";
}
