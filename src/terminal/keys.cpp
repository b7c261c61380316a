/*
 * Works out the extended key that Alt with a letter or digit sends, from the key's place in its
 * keyboard row.
 */
#include "terminal/keys.h"

#include <cstring>

#include "platform/text_rules.h"

namespace booktune::terminal::keys {

int AltScanCode(char c) {
  static constexpr const char* kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr int kFirstScan[] = {16, 30, 44};
  char lower = platform::AsciiLower(c);
  // strchr also finds the terminating 0, so character 0 would otherwise pass for a key after "p".
  if (lower == '\0') return 0;
  for (int r = 0; r < 3; ++r) {
    // For 's' this is 30 + 1 = 31.
    if (const char* p = std::strchr(kRows[r], lower)) return kFirstScan[r] + int(p - kRows[r]);
  }
  if (lower >= '1' && lower <= '9') return 120 + (lower - '1');
  if (lower == '0') return 129;
  return 0;
}

std::string AltKey(char c) {
  int scan = AltScanCode(c);
  return scan == 0 ? std::string() : Extended(static_cast<unsigned char>(scan));
}

}  // namespace booktune::terminal::keys
