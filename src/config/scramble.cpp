#include "config/scramble.h"

#include <cstdint>

namespace booktune::config {

namespace {

bool IsUnsafeScrambledCode(unsigned code) {
  return code == 0 || code > 255 || code == 10 || code == 13 || code == 26;
}

bool IsControlCode(unsigned char c) { return c < 32 || c == 127; }

bool IsAsciiLetterOrDigit(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The plain form of every body under one modulus, or nullopt when one of them is not a
// configuration line.
std::optional<std::vector<std::string>> ReadingUnder(
    const std::vector<std::string_view>& bodies, int modulus) {
  std::vector<std::string> reading;
  reading.reserve(bodies.size());
  for (std::string_view body : bodies) {
    std::optional<std::string> plain = UnscrambleText(body, modulus);
    if (!plain || !IsPlainConfigLine(*plain)) return std::nullopt;
    reading.push_back(std::move(*plain));
  }
  return reading;
}

long LikenessToSettings(const std::vector<std::string>& reading) {
  long score = 0;
  for (const std::string& line : reading)
    for (char c : line) score += IsAsciiLetterOrDigit(static_cast<unsigned char>(c)) ? 1 : 0;
  return score;
}

}  // namespace

int ScrambleShift(size_t i, size_t n, int modulus) {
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

std::optional<int> LearnScrambleModulus(const std::vector<std::string_view>& bodies) {
  if (bodies.empty()) return kDefaultScrambleModulus;

  if (ReadingUnder(bodies, kDefaultScrambleModulus)) return kDefaultScrambleModulus;

  std::optional<int> best;
  long bestScore = -1;
  for (int modulus = 1; modulus <= kLargestScrambleModulus; ++modulus) {
    std::optional<std::vector<std::string>> reading = ReadingUnder(bodies, modulus);
    if (!reading) continue;
    long score = LikenessToSettings(*reading);
    if (score > bestScore) {  // strictly better: ties keep the smaller modulus
      best = modulus;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace booktune::config
