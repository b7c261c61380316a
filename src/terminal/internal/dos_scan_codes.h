// The DOS scan codes of the cursor, editing and function keys, alone and with Shift, Ctrl or
// Alt: what every console turns such a key into, whatever form its machine reports it in.
// The ones the toolkit acts on have their names in keys.h.
#pragma once

#ifndef BOOKTUNE_INSIDE_TERMINAL
#error "terminal/internal/dos_scan_codes.h is internal to the terminal library"
#endif

#include <string>

namespace booktune::terminal {

struct ScanCodes {
  int plain, shift, ctrl, alt;
};

enum class NamedKey { kUp, kDown, kRight, kLeft, kHome, kEnd, kPgUp, kPgDn, kInsert, kDelete };

ScanCodes ScansOf(NamedKey key);
// Function keys F1 to F12 (n 1 to 12).
ScanCodes FunctionScans(int n);

// Modifier bits; where several are held, Ctrl wins over Alt, and Alt over Shift.
enum Modifier { kPlain = 0, kShift = 1, kAlt = 2, kCtrl = 4 };

// The key string ("\0" + scan code) of the key with those modifiers held.
std::string WithModifier(const ScanCodes& scans, int modifiers);

}  // namespace booktune::terminal
