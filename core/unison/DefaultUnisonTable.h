#pragma once
// The "Unison.txt" installed when the user has none: a commented header and a few stack set-ups,
// with CR LF line ends.

const char* defaultUnisonTableText();
