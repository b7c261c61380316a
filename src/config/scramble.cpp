/*
 * Shifts text into and out of its scrambled form and works out which modulus a set of scrambled
 * lines was made with. Both directions take their shift from the same function, so they undo each
 * other as long as no code wraps. The modulus is found by trying each candidate on each body and
 * keeping count of those that give a well-formed setting.
 */
#include "config/scramble.h"

#include <cstdint>

namespace booktune::config {

namespace {

bool IsUnsafeScrambledCode(unsigned code) {
  return code == 0 || code > 255 || code == 10 || code == 13 || code == 26;
}

bool IsControlCode(unsigned c) { return c < 32 || c == 127; }

bool IsKeyCharacter(unsigned c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Reads a setting character by character, so that a wrong modulus is given up at the first
// character that shows it.
class SoundSettingCheck {
 public:
  // The order of the tests matters: control characters are refused in key and value alike, and
  // once the value has begun, a further "=" is ordinary text. An "=" with no key before it fails.
  bool Take(unsigned c) {
    if (IsControlCode(c)) return false;
    if (inValue_) return true;
    if (c == '=') {
      inValue_ = keyLength_ > 0;
      return inValue_;
    }
    ++keyLength_;
    return IsKeyCharacter(c);
  }
  bool Sound() const { return inValue_; }

 private:
  size_t keyLength_ = 0;
  bool inValue_ = false;
};

bool ReadsAsSoundSetting(std::string_view body, int modulus) {
  SoundSettingCheck check;
  const size_t n = body.size();
  for (size_t i = 1; i <= n; ++i) {
    int code = static_cast<unsigned char>(body[i - 1]) - ScrambleShift(i, n, modulus);
    if (code < 0 || !check.Take(unsigned(code))) return false;
  }
  return check.Sound();
}

}  // namespace

int ScrambleShift(size_t i, size_t n, int modulus) {
  // The result lies in 0 to modulus - 1 and depends on the whole length n. With modulus 7, "A=5"
  // (n = 3) gets the shifts 4, 1 and 0 and is stored as "_E>5".
  uint64_t raw = uint64_t(i) * uint64_t(i) + uint64_t(i - 1) + uint64_t(n);
  return int(raw % uint64_t(modulus));
}

bool CanScrambleSafely(std::string_view plain, int modulus) {
  size_t n = plain.size();
  for (size_t i = 1; i <= n; ++i) {
    unsigned code = static_cast<unsigned char>(plain[i - 1]) + unsigned(ScrambleShift(i, n, modulus));
    if (IsUnsafeScrambledCode(code)) return false;
  }
  return true;
}

std::string ScrambleText(std::string_view plain, int modulus) {
  size_t n = plain.size();
  std::string scrambled = "_";
  scrambled.reserve(n + 1);
  for (size_t i = 1; i <= n; ++i) {
    unsigned code = static_cast<unsigned char>(plain[i - 1]) + unsigned(ScrambleShift(i, n, modulus));
    scrambled += static_cast<char>(code & 0xFF);
  }
  return scrambled;
}

std::optional<std::string> UnscrambleText(std::string_view body, int modulus) {
  size_t n = body.size();
  std::string plain;
  plain.reserve(n);
  for (size_t i = 1; i <= n; ++i) {
    int code = static_cast<unsigned char>(body[i - 1]) - ScrambleShift(i, n, modulus);
    if (code < 0) return std::nullopt;
    plain += static_cast<char>(code);
  }
  return plain;
}

bool IsPlainConfigLine(std::string_view line) {
  if (line.empty()) return true;
  for (char c : line)
    if (IsControlCode(static_cast<unsigned char>(c))) return false;
  size_t equals = line.find('=');
  return equals != std::string_view::npos && equals >= 1;
}

bool IsSoundSetting(std::string_view line) {
  SoundSettingCheck check;
  for (char c : line)
    if (!check.Take(static_cast<unsigned char>(c))) return false;
  return check.Sound();
}

ModulusEvidence::ModulusEvidence() {
  // Bits 0 and 1 stay clear, so the count of readsAll_ covers real candidates only.
  for (int m = kSmallestScrambleModulus; m <= kLargestScrambleModulus; ++m) readsAll_.set(size_t(m));
}

void ModulusEvidence::Add(std::string_view body) {
  if (body.empty()) return;  // "_" alone is the empty line under every modulus
  if (IsSoundSetting(body)) return;
  std::bitset<kLargestScrambleModulus + 1> sound;
  for (int m = kSmallestScrambleModulus; m <= kLargestScrambleModulus; ++m)
    if (ReadsAsSoundSetting(body, m)) sound.set(size_t(m));
  // Intersecting with an empty set would rule out every modulus for good.
  if (sound.none()) return;
  readsAll_ &= sound;
  for (int m = kSmallestScrambleModulus; m <= kLargestScrambleModulus; ++m)
    if (sound.test(size_t(m))) ++soundReadings_[m];
  ++lines_;
  characters_ += body.size();
}

ScrambleKnowledge ModulusEvidence::Knowledge() const {
  ScrambleKnowledge knowledge;
  if (lines_ == 0) return knowledge;
  // Bodies that share no modulus leave readsAll_ empty; the choice then falls to the counts below.
  if (readsAll_.count() == 1 && lines_ >= kEnoughScrambledLines &&
      characters_ >= kEnoughScrambledCharacters) {
    for (int m = kSmallestScrambleModulus; m <= kLargestScrambleModulus; ++m)
      if (readsAll_.test(size_t(m))) knowledge.known = m;
    knowledge.reading = *knowledge.known;
    return knowledge;
  }
  int best = 0;
  // Entry 0 is never counted up, so it serves as the starting zero; the strict comparison keeps
  // the smallest modulus among equals.
  for (int m = kSmallestScrambleModulus; m <= kLargestScrambleModulus; ++m)
    if (soundReadings_[m] > soundReadings_[best]) best = m;
  // The default yields only to a strictly higher count: at 3 readings each, it stays.
  if (best != 0 && soundReadings_[kDefaultScrambleModulus] < soundReadings_[best])
    knowledge.reading = best;
  return knowledge;
}

}  // namespace booktune::config
