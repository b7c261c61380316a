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

bool IsAsciiPrintable(unsigned char c) { return c >= 32 && c < 127; }

// The letters that words of settings names and texts use most.
bool IsCommonLetter(unsigned char c) {
  bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  return letter && std::string_view("etaoinsrlhcdm").find(char(c | 0x20)) != std::string_view::npos;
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

bool AllOrdinarySettings(const std::vector<std::string>& reading) {
  for (const std::string& line : reading)
    if (!IsOrdinarySetting(line)) return false;
  return true;
}

// Keys are words, values mostly words and numbers: the commonest letters and digits count 3,
// other ASCII letters 2, and a value's other ASCII characters 1.
long LikenessToSettings(const std::vector<std::string>& reading) {
  long score = 0;
  for (const std::string& line : reading) {
    size_t equals = line.find('=');
    for (size_t k = 0; k < line.size(); ++k) {
      auto c = static_cast<unsigned char>(line[k]);
      if (IsCommonLetter(c) || (c >= '0' && c <= '9'))
        score += 3;
      else if (IsAsciiLetterOrDigit(c))
        score += 2;
      else if (k > equals && IsAsciiPrintable(c))
        score += 1;
    }
  }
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

bool IsOrdinarySetting(std::string_view line) {
  size_t equals = line.find('=');
  for (size_t k = 0; k < line.size(); ++k) {
    auto c = static_cast<unsigned char>(line[k]);
    bool ordinary = k < equals ? IsAsciiLetterOrDigit(c) || c == '_' || c == '-' || c == '.' || c == ' '
                               : IsAsciiPrintable(c);
    if (!ordinary) return false;
  }
  return true;
}

std::optional<int> LearnScrambleModulus(const std::vector<std::string_view>& bodies) {
  if (bodies.empty()) return kDefaultScrambleModulus;

  std::optional<std::vector<std::string>> underDefault = ReadingUnder(bodies, kDefaultScrambleModulus);
  if (underDefault && AllOrdinarySettings(*underDefault)) return kDefaultScrambleModulus;

  std::optional<int> best;
  long bestScore = -1;
  long defaultScore = -1;
  for (int modulus = 1; modulus <= kLargestScrambleModulus; ++modulus) {
    std::optional<std::vector<std::string>> reading = ReadingUnder(bodies, modulus);
    if (!reading) continue;
    long score = LikenessToSettings(*reading);
    if (modulus == kDefaultScrambleModulus) defaultScore = score;
    if (score > bestScore) {  // strictly better: ties keep the smaller modulus
      best = modulus;
      bestScore = score;
    }
  }
  if (defaultScore >= 0 && defaultScore == bestScore) return kDefaultScrambleModulus;
  return best;
}

}  // namespace booktune::config
