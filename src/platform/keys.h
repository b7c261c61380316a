// DOS key strings: what one keyboard poll yields. An ordinary key is one character (its
// code); an extended key is character 0 followed by its scan code.
#pragma once

#include <string>
#include <string_view>

namespace booktune::platform::keys {

inline std::string Extended(unsigned char scanCode) { return std::string(1, '\0') + char(scanCode); }

inline const std::string kNone;
inline const std::string kEnter = "\r";
inline const std::string kCtrlEnter = "\n";
inline const std::string kTab = "\t";
inline const std::string kEsc = "\x1b";
inline const std::string kBackspace = "\x08";
inline const std::string kCtrlBackspace = "\x7f";
inline const std::string kCtrlC = "\x03";
inline const std::string kShiftTab = Extended(15);
inline const std::string kHome = Extended(71);
inline const std::string kUp = Extended(72);
inline const std::string kPgUp = Extended(73);
inline const std::string kLeft = Extended(75);
inline const std::string kRight = Extended(77);
inline const std::string kEnd = Extended(79);
inline const std::string kDown = Extended(80);
inline const std::string kPgDn = Extended(81);
inline const std::string kDelete = Extended(83);
inline const std::string kCtrlLeft = Extended(115);
inline const std::string kCtrlRight = Extended(116);
inline const std::string kCtrlDelete = Extended(147);

// Scan code of the key that carries a letter or digit (what Alt+key sends as its extended
// code): q..p 16-25, a..l 30-38, z..m 44-50, 1..9 120-128, 0 129; 0 for any other character.
int AltScanCode(char c);

// Alt plus the key carrying c, as a key string; "" when c is no letter or digit.
std::string AltKey(char c);

}  // namespace booktune::platform::keys
