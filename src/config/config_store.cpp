#include "config/config_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "platform/dos_files.h"
#include "platform/text_file.h"
#include "platform/text_rules.h"

namespace booktune::config {

namespace {

constexpr std::string_view kTemporaryName = "temptemp.cnf";

using platform::AsciiLower;
using platform::TrimBlanks;

// Lower-case key followed by "=": what the start of a matching line reads in lower case.
std::string MatchTarget(std::string_view key) { return AsciiLower(key) + "="; }

bool StartsWithTarget(std::string_view line, const std::string& target) {
  return line.size() >= target.size() && AsciiLower(line.substr(0, target.size())) == target;
}

}  // namespace

bool LineSetsKey(std::string_view plainLine, std::string_view key) {
  return StartsWithTarget(TrimBlanks(plainLine), MatchTarget(key));
}

namespace {

bool BeginsWithMark(std::string_view text) { return !text.empty() && text.front() == '_'; }

// A file that is not there is created empty; one that is there but cannot be read is left
// alone, so that reading it fails instead of emptying it.
void CreateIfMissing(std::string_view file) {
  struct stat info {};
  if (stat(platform::ResolveDosPath(file).c_str(), &info) != 0 && errno == ENOENT)
    platform::WriteFileBytes(file, "");
}

// The modulus that explains the file's scrambled lines (given without their "_").
int ModulusOrRefuse(std::string_view file, const std::vector<std::string_view>& bodies) {
  std::optional<int> modulus = LearnScrambleModulus(bodies);
  if (!modulus) throw UnreadableConfigFile(std::string(file));
  return *modulus;
}

// The reader takes a line as scrambled when its very first character is "_".
int ModulusForReading(std::string_view file, const std::vector<std::string>& lines) {
  std::vector<std::string_view> bodies;
  for (const std::string& line : lines)
    if (BeginsWithMark(line)) bodies.push_back(std::string_view(line).substr(1));
  return ModulusOrRefuse(file, bodies);
}

// The writer trims first, so a "_" after leading blanks marks a scrambled line too.
int ModulusForWriting(std::string_view file, const std::vector<std::string>& lines) {
  std::vector<std::string_view> bodies;
  for (const std::string& line : lines) {
    std::string_view trimmed = TrimBlanks(line);
    if (BeginsWithMark(trimmed)) bodies.push_back(trimmed.substr(1));
  }
  return ModulusOrRefuse(file, bodies);
}

// Which of the lines that may be scrambled are: all of them; only ordinary settings and
// blank lines (when an unusual line, scrambled, would make the file read under another
// modulus); or none.
enum class Scrambling { kAll, kOrdinaryOnly, kNone };

// How a copied or changed line is stored. A plain form that begins with "_" can only be
// stored scrambled (plain, it would be read as a scrambled line). Otherwise a line is
// scrambled only while ScrambleOnWrite is on, and only when it is the kind of line the
// modulus is learned from and every character can be shifted safely; else it stays plain,
// so that the file can always be read back.
std::string StoredForm(std::string_view file, std::string_view plain, int modulus,
                       Scrambling scrambling) {
  if (BeginsWithMark(plain)) {
    if (!CanScrambleSafely(plain, modulus) || !IsPlainConfigLine(plain))
      throw UnstorableConfigLine(std::string(file), plain);
    return ScrambleText(plain, modulus);
  }
  bool scramble = scrambling == Scrambling::kAll ||
                  (scrambling == Scrambling::kOrdinaryOnly && IsOrdinarySetting(plain));
  if (scramble && IsPlainConfigLine(plain) && CanScrambleSafely(plain, modulus))
    return ScrambleText(plain, modulus);
  return std::string(plain);
}

// A key or value holding a line end or Ctrl+Z would split its line or end the file's text.
void RefuseLineBreaks(std::string_view file, std::string_view key, std::string_view value) {
  constexpr std::string_view kBreaks("\r\n\x1A", 3);
  if (key.find_first_of(kBreaks) != std::string_view::npos ||
      value.find_first_of(kBreaks) != std::string_view::npos)
    throw UnstorableConfigLine(std::string(file), std::string(key) + "=" + std::string(value));
}

struct PlainLine {
  std::string text;
  bool copied = true;  // false for the appended line, which is stored plain
};

// Every line trimmed and in plain form, the key set on each line that has it, or appended.
std::vector<PlainLine> ChangedLines(const std::vector<std::string>& lines, int modulus,
                                    const std::string& target, std::string_view key,
                                    std::string_view newValue) {
  std::vector<PlainLine> plain;
  plain.reserve(lines.size() + 1);
  bool found = false;
  for (const std::string& line : lines) {
    // Trimmed before the "_" test, and again after unscrambling, as the reader trims the
    // plain form: else a scrambled line with blanks in its plain form would be found by
    // the reader but not changed here.
    std::string_view trimmed = TrimBlanks(line);
    std::string text = BeginsWithMark(trimmed)
                           ? std::string(TrimBlanks(*UnscrambleText(trimmed.substr(1), modulus)))
                           : std::string(trimmed);
    if (StartsWithTarget(text, target)) {
      text = text.substr(0, target.size()) + std::string(newValue);
      found = true;
    }
    plain.push_back({std::move(text), true});
  }
  if (!found) plain.push_back({std::string(key) + "=" + std::string(newValue), false});
  return plain;
}

std::vector<std::string> StoredLines(std::string_view file, const std::vector<PlainLine>& plain,
                                     int modulus, Scrambling scrambling) {
  std::vector<std::string> stored;
  stored.reserve(plain.size());
  for (const PlainLine& line : plain)
    stored.push_back(
        StoredForm(file, line.text, modulus, line.copied ? scrambling : Scrambling::kNone));
  return stored;
}

// The written file must be read with the modulus it was written with; else its scrambled
// lines would be taken for other text the next time.
bool ReadsBackUnder(const std::vector<std::string>& stored, int modulus) {
  std::vector<std::string_view> bodies;
  for (const std::string& line : stored)
    if (BeginsWithMark(line)) bodies.push_back(std::string_view(line).substr(1));
  return bodies.empty() || LearnScrambleModulus(bodies) == modulus;
}

}  // namespace

ConfigFileError::ConfigFileError(std::string fileName, const std::string& reason)
    : platform::FileError(platform::kPathFileAccessError, reason, std::move(fileName)) {}

UnreadableConfigFile::UnreadableConfigFile(std::string fileName)
    : ConfigFileError(std::move(fileName), "it holds scrambled lines that cannot be read") {}

UnstorableConfigLine::UnstorableConfigLine(std::string fileName, std::string_view line)
    : ConfigFileError(std::move(fileName), "the line \"" + std::string(line) + "\" cannot be stored") {}

std::string ScrambleLine(std::string_view text, int modulus) {
  if (BeginsWithMark(text) || !CanScrambleSafely(text, modulus)) return std::string(text);
  return ScrambleText(text, modulus);
}

std::string UnscrambleLine(std::string_view text, int modulus) {
  if (!BeginsWithMark(text)) return std::string(text);
  std::string_view body = text.substr(1);
  if (std::optional<std::string> plain = UnscrambleText(body, modulus)) return *plain;
  // Not a line of this modulus: codes that would go below 0 wrap round, as bytes do.
  std::string wrapped(body);
  for (size_t i = 1; i <= body.size(); ++i)
    wrapped[i - 1] = char((static_cast<unsigned char>(body[i - 1]) -
                           ScrambleShift(i, body.size(), modulus)) & 0xFF);
  return wrapped;
}

std::vector<std::string> ReadPlainConfigLines(std::string_view file) {
  CreateIfMissing(file);
  std::vector<std::string> lines = platform::ReadTextLines(file);
  int modulus = ModulusForReading(file, lines);
  for (std::string& line : lines)
    if (BeginsWithMark(line)) line = *UnscrambleText(std::string_view(line).substr(1), modulus);
  return lines;
}

std::string ReadConfigKey(std::string_view file, std::string_view key) {
  std::string target = MatchTarget(key);

  std::vector<std::string> lines = ReadPlainConfigLines(file);

  for (const std::string& line : lines) {
    std::string_view trimmed = TrimBlanks(line);
    if (StartsWithTarget(trimmed, target)) return std::string(trimmed.substr(target.size()));
  }
  return "";
}

void WriteConfigKey(std::string_view file, std::string_view key, std::string_view value) {
  std::string_view newValue = TrimBlanks(value);
  std::string target = MatchTarget(key);
  RefuseLineBreaks(file, key, newValue);

  CreateIfMissing(file);
  std::vector<std::string> lines = platform::ReadTextLines(file);
  int modulus = ModulusForWriting(file, lines);

  std::vector<PlainLine> plain = ChangedLines(lines, modulus, target, key, newValue);

  // The first of the ways to store the lines that reads back under the file's modulus.
  std::vector<std::string> stored;
  bool readsBack = false;
  for (Scrambling scrambling : {Scrambling::kAll, Scrambling::kOrdinaryOnly, Scrambling::kNone}) {
    if (!ConfigStore().scrambleOnWrite) scrambling = Scrambling::kNone;
    stored = StoredLines(file, plain, modulus, scrambling);
    readsBack = ReadsBackUnder(stored, modulus);
    if (readsBack || scrambling == Scrambling::kNone) break;
  }
  if (!readsBack)
    throw UnstorableConfigLine(std::string(file), std::string(key) + "=" + std::string(newValue));

  platform::TextWriter out(file, {.temporaryName = kTemporaryName});
  for (const std::string& line : stored) out.WriteLine(line);
  out.Commit();
}

}  // namespace booktune::config
