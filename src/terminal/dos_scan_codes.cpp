/*
 * Looks up the four DOS scan codes of a cursor, editing or function key, then picks the one for
 * the modifiers held and builds the key string from it.
 */
#include "terminal/internal/dos_scan_codes.h"

#include "terminal/keys.h"

namespace booktune::terminal {

// The values stand in the field order of ScanCodes: plain, Shift, Ctrl, Alt. Shift repeats the
// plain code here.
ScanCodes ScansOf(NamedKey key) {
  switch (key) {
    case NamedKey::kUp: return {scan::kUp, scan::kUp, 141, 152};
    case NamedKey::kDown: return {scan::kDown, scan::kDown, 145, 160};
    case NamedKey::kRight: return {scan::kRight, scan::kRight, scan::kCtrlRight, 157};
    case NamedKey::kLeft: return {scan::kLeft, scan::kLeft, scan::kCtrlLeft, 155};
    case NamedKey::kHome: return {scan::kHome, scan::kHome, 119, 151};
    case NamedKey::kEnd: return {scan::kEnd, scan::kEnd, 117, 159};
    case NamedKey::kPgUp: return {scan::kPgUp, scan::kPgUp, 132, 153};
    case NamedKey::kPgDn: return {scan::kPgDn, scan::kPgDn, 118, 161};
    case NamedKey::kInsert: return {scan::kInsert, scan::kInsert, 146, 162};
    case NamedKey::kDelete: return {scan::kDelete, scan::kDelete, scan::kCtrlDelete, 163};
  }
  return {0, 0, 0, 0};
}

ScanCodes FunctionScans(int n) {
  // Each column runs on with n: F1 gives 59, 84, 94 and 104, F10 gives 68, 93, 103 and 113.
  if (n <= 10) return {58 + n, 83 + n, 93 + n, 103 + n};
  return {122 + n, 124 + n, 126 + n, 128 + n};  // F11 133.., F12 134..
}

std::string WithModifier(const ScanCodes& scans, int modifiers) {
  int scan = scans.plain;
  // The order of the tests sets the precedence: Ctrl+Shift+F1 gives 94.
  if (modifiers & kCtrl) scan = scans.ctrl;
  else if (modifiers & kAlt) scan = scans.alt;
  else if (modifiers & kShift) scan = scans.shift;
  return keys::Extended(static_cast<unsigned char>(scan));
}

}  // namespace booktune::terminal
