// DOS key strings: what one keyboard poll yields. An ordinary key is one character (its
// code); an extended key is character 0 followed by its scan code.
#pragma once

#include <string>
#include <string_view>

namespace booktune::terminal {

// Scan codes of the extended keys the toolkit acts on. Where a key string is cut down to
// its scan-code character, Up is "H", Down "P", PgUp "I", PgDn "Q", Home "G", End "O",
// Left "K" and Right "M".
namespace scan {
inline constexpr unsigned char kShiftTab = 15;
inline constexpr unsigned char kHome = 71;
inline constexpr unsigned char kUp = 72;
inline constexpr unsigned char kPgUp = 73;
inline constexpr unsigned char kLeft = 75;
inline constexpr unsigned char kRight = 77;
inline constexpr unsigned char kEnd = 79;
inline constexpr unsigned char kDown = 80;
inline constexpr unsigned char kPgDn = 81;
inline constexpr unsigned char kInsert = 82;
inline constexpr unsigned char kDelete = 83;
inline constexpr unsigned char kCtrlLeft = 115;
inline constexpr unsigned char kCtrlRight = 116;
inline constexpr unsigned char kCtrlDelete = 147;
}  // namespace scan

namespace keys {

inline std::string Extended(unsigned char scanCode) { return std::string(1, '\0') + char(scanCode); }

// Character codes of the ordinary keys the toolkit acts on.
inline constexpr unsigned char kEnterCode = 13;
inline constexpr unsigned char kCtrlEnterCode = 10;
inline constexpr unsigned char kTabCode = 9;
inline constexpr unsigned char kEscCode = 27;
inline constexpr unsigned char kBackspaceCode = 8;
inline constexpr unsigned char kCtrlBackspaceCode = 127;
inline constexpr unsigned char kCtrlCCode = 3;

inline const std::string kNone;
inline const std::string kEnter(1, char(kEnterCode));
inline const std::string kCtrlEnter(1, char(kCtrlEnterCode));
inline const std::string kTab(1, char(kTabCode));
inline const std::string kEsc(1, char(kEscCode));
inline const std::string kBackspace(1, char(kBackspaceCode));
inline const std::string kCtrlBackspace(1, char(kCtrlBackspaceCode));
inline const std::string kCtrlC(1, char(kCtrlCCode));
inline const std::string kShiftTab = Extended(scan::kShiftTab);
inline const std::string kHome = Extended(scan::kHome);
inline const std::string kUp = Extended(scan::kUp);
inline const std::string kPgUp = Extended(scan::kPgUp);
inline const std::string kLeft = Extended(scan::kLeft);
inline const std::string kRight = Extended(scan::kRight);
inline const std::string kEnd = Extended(scan::kEnd);
inline const std::string kDown = Extended(scan::kDown);
inline const std::string kPgDn = Extended(scan::kPgDn);
inline const std::string kDelete = Extended(scan::kDelete);
inline const std::string kCtrlLeft = Extended(scan::kCtrlLeft);
inline const std::string kCtrlRight = Extended(scan::kCtrlRight);
inline const std::string kCtrlDelete = Extended(scan::kCtrlDelete);

// An extended key cut down to its scan-code character ("\0H" becomes "H"), as the lists
// read their keys: a plain "H" thus moves up as the Up key does. Any other key is returned
// as it is.
inline std::string ScanCodeAlone(std::string key) {
  if (key.size() == 2 && key[0] == '\0') return key.substr(1);
  return key;
}

// Scan code of the key that carries a letter or digit (what Alt+key sends as its extended
// code): q..p 16-25, a..l 30-38, z..m 44-50, 1..9 120-128, 0 129; 0 for any other character.
int AltScanCode(char c);

// Alt plus the key carrying c, as a key string; "" when c is no letter or digit.
std::string AltKey(char c);

}  // namespace keys
}  // namespace booktune::terminal
