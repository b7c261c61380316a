#include "config/config_store.h"

#include <optional>

#include "platform/dos_files.h"
#include "platform/text_file.h"
#include "platform/text_rules.h"

namespace booktune::config {

namespace {

constexpr std::string_view kTemporaryName = "temptemp.cnf";

using platform::AsciiLower;
using platform::TrimBlanks;
using platform::TrimLeadingBlanks;

// Lower-case key followed by "=": what the start of a matching line reads in lower case.
std::string MatchTarget(std::string_view key) { return AsciiLower(key) + "="; }

bool StartsWithTarget(std::string_view line, const std::string& target) {
  return line.size() >= target.size() && AsciiLower(line.substr(0, target.size())) == target;
}

bool BeginsWithMark(std::string_view text) { return !text.empty() && text.front() == '_'; }

bool HasControlCode(std::string_view text) {
  for (char c : text) {
    auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) return true;
  }
  return false;
}

// A file that is not there is created empty; one that is there but cannot be read is left
// alone, so that reading it fails instead of emptying it.
void CreateIfMissing(std::string_view file) {
  if (!platform::NameTaken(file)) platform::WriteFileBytes(file, "");
}

bool IsMissing(std::string_view file) { return !platform::NameTaken(file); }

// One line as the store sees it: read with at most kLongestHeldConfigLine bytes held.
struct HeldLine {
  std::string bytes;
  bool whole() const { return bytes.size() <= kLongestHeldConfigLine; }
};

bool ReadHeldLine(platform::TextReader& reader, HeldLine& line) {
  return reader.ReadLine(line.bytes, kLongestHeldConfigLine + 1);
}

// The plain form of a scrambled body, or nullopt when it reads as no line of a
// configuration file (a code below 0 or a control character): such a line is carried along
// and never matches a key.
std::optional<std::string> PlainOfBody(std::string_view body, int modulus) {
  std::optional<std::string> plain = UnscrambleText(body, modulus);
  if (plain && HasControlCode(*plain)) return std::nullopt;
  return plain;
}

// What a line holds, for matching: its plain form (the start of it for a long line), or
// nothing for a "_" line that reads as no setting or is too long to read.
struct LineView {
  std::optional<std::string> plain;
  bool scrambled = false;
};

// The reader takes a line as scrambled when its very first character is "_", and trims
// the plain form.
LineView ReaderView(const HeldLine& line, int modulus) {
  LineView view;
  if (BeginsWithMark(line.bytes)) {
    view.scrambled = true;
    if (line.whole()) view.plain = PlainOfBody(std::string_view(line.bytes).substr(1), modulus);
  } else {
    view.plain = line.bytes;
  }
  return view;
}

// The writer trims first, so a "_" after leading blanks marks a scrambled line too; the
// plain form is trimmed again, as the reader trims it, so that a line the reader finds is
// the line the writer changes.
LineView WriterView(const HeldLine& line, int modulus) {
  LineView view;
  std::string_view trimmed =
      line.whole() ? TrimBlanks(line.bytes) : TrimLeadingBlanks(line.bytes);
  if (BeginsWithMark(trimmed)) {
    view.scrambled = true;
    if (line.whole())
      if (std::optional<std::string> plain = PlainOfBody(trimmed.substr(1), modulus))
        view.plain = std::string(TrimBlanks(*plain));
  } else {
    view.plain = std::string(trimmed);
  }
  return view;
}

// A key or value holding a line end or Ctrl+Z would split its line or end the file's text.
void RefuseLineBreaks(std::string_view file, std::string_view key, std::string_view value) {
  constexpr std::string_view kBreaks("\r\n\x1A", 3);
  if (key.find_first_of(kBreaks) != std::string_view::npos ||
      value.find_first_of(kBreaks) != std::string_view::npos)
    throw UnstorableConfigLine(std::string(file), std::string(key) + "=" + std::string(value));
}

// How the lines of one rewrite are stored.
class LineForms {
 public:
  LineForms(std::string_view file, ScrambleKnowledge knowledge)
      : file_(file), knowledge_(knowledge) {}

  // A setting that is copied or changed: scrambled while the modulus is known and
  // ScrambleOnWrite is on, when it is a setting the modulus can be learned from again and
  // every character can be shifted safely; else plain.
  std::string Setting(std::string_view plain) const {
    if (BeginsWithMark(plain)) return MarkedPlain(plain);
    if (ConfigStore().scrambleOnWrite && knowledge_.known &&
        (plain.empty() || IsSoundSetting(plain)) && CanScrambleSafely(plain, *knowledge_.known))
      return ScrambleText(plain, *knowledge_.known);
    return std::string(plain);
  }

  // An appended key: plain.
  std::string Appended(std::string_view plain) const {
    return BeginsWithMark(plain) ? MarkedPlain(plain) : std::string(plain);
  }

 private:
  // Plain, it would be read as a scrambled line: it can only be stored scrambled.
  std::string MarkedPlain(std::string_view plain) const {
    if (!knowledge_.known || !CanScrambleSafely(plain, *knowledge_.known) ||
        !IsPlainConfigLine(plain))
      throw UnstorableConfigLine(file_, plain);
    return ScrambleText(plain, *knowledge_.known);
  }

  std::string file_;
  ScrambleKnowledge knowledge_;
};

struct KeyToSet {
  std::string key;     // the caller's spelling, for appending
  std::string target;  // lower case, with "="
  std::string value;
  bool found = false;
};

// The first key the line sets, or nullptr.
KeyToSet* KeySetBy(std::string_view plain, std::vector<KeyToSet>& keys) {
  for (KeyToSet& key : keys)
    if (StartsWithTarget(plain, key.target)) return &key;
  return nullptr;
}

// A line that already holds the value is left as it stood. Of a line held only in part,
// the value read from it is all its start shows; written back, it stands for the whole.
bool AlreadyHolds(const HeldLine& line, std::string_view plain, const KeyToSet& key) {
  std::string_view value = plain.substr(key.target.size());
  return line.whole() ? value == key.value : TrimBlanks(value) == key.value;
}

// The new version of `file`, with every key set, written to `out`.
void Rewrite(std::string_view file, std::vector<KeyToSet>& keys, const LineForms& forms,
             int readingModulus, platform::TextWriter& out) {
  if (!IsMissing(file)) {
    // `lines` reads what the store holds of each line; `copier` goes along with it and
    // copies a line too long to hold as it stands.
    platform::TextReader lines(file);
    platform::TextReader copier(file);
    HeldLine line;
    while (ReadHeldLine(lines, line)) {
      LineView view = WriterView(line, readingModulus);
      KeyToSet* key = view.plain ? KeySetBy(*view.plain, keys) : nullptr;
      if (key != nullptr) key->found = true;
      if (key != nullptr && !AlreadyHolds(line, *view.plain, *key)) {
        out.WriteLine(forms.Setting(view.plain->substr(0, key->target.size()) + key->value));
        copier.SkipLine();
      } else if (!line.whole()) {
        copier.CopyLine(out);
      } else {
        copier.SkipLine();
        out.WriteLine(view.scrambled ? std::string(TrimBlanks(line.bytes)) : forms.Setting(*view.plain));
      }
    }
    for (KeyToSet& key : keys)
      if (!key.found) out.WriteLine(forms.Appended(key.key + "=" + key.value));
    copier.CopyRest(out);
    return;
  }
  for (KeyToSet& key : keys) out.WriteLine(forms.Appended(key.key + "=" + key.value));
}

}  // namespace

bool LineSetsKey(std::string_view plainLine, std::string_view key) {
  return StartsWithTarget(TrimBlanks(plainLine), MatchTarget(key));
}

ConfigFileError::ConfigFileError(std::string fileName, const std::string& reason)
    : platform::FileError(platform::kPathFileAccessError, reason, std::move(fileName)) {}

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

std::vector<ConfigSetting> ReadConfigSettings(std::string_view file) {
  CreateIfMissing(file);
  const int modulus = CurrentScrambleKnowledge().reading;
  std::vector<ConfigSetting> settings;
  platform::TextReader reader(file);
  HeldLine line;
  while (ReadHeldLine(reader, line)) {
    LineView view = ReaderView(line, modulus);
    if (!view.plain) continue;
    const size_t equals = view.plain->find('=');
    if (equals == std::string::npos) continue;
    settings.push_back({view.plain->substr(0, equals), view.plain->substr(equals + 1)});
  }
  return settings;
}

std::string ReadConfigKey(std::string_view file, std::string_view key) {
  const std::string target = MatchTarget(key);
  CreateIfMissing(file);
  const int modulus = CurrentScrambleKnowledge().reading;
  platform::TextReader reader(file);
  HeldLine line;
  while (ReadHeldLine(reader, line)) {
    LineView view = ReaderView(line, modulus);
    if (!view.plain) continue;
    std::string_view plain =
        line.whole() ? TrimBlanks(*view.plain) : TrimLeadingBlanks(*view.plain);
    if (StartsWithTarget(plain, target)) return std::string(plain.substr(target.size()));
  }
  return "";
}

void WriteConfigKey(std::string_view file, std::string_view key, std::string_view value) {
  ConfigChange change;
  change.Set(file, key, value);
  change.Commit();
}

void ConfigChange::Set(std::string_view file, std::string_view key, std::string_view value) {
  std::string_view trimmed = TrimBlanks(value);
  RefuseLineBreaks(file, key, trimmed);
  FileChange* change = nullptr;
  for (FileChange& earlier : files_)
    if (earlier.file == file) change = &earlier;
  if (change == nullptr) change = &files_.emplace_back(FileChange{std::string(file), {}});
  // A key set again keeps its place and the spelling it was first given, as the second of
  // two writes finds the line the first one appended.
  for (auto& [earlierKey, earlierValue] : change->keys) {
    if (MatchTarget(earlierKey) == MatchTarget(key)) {
      earlierValue = std::string(trimmed);
      return;
    }
  }
  change->keys.emplace_back(std::string(key), std::string(trimmed));
}

void ConfigChange::Commit() {
  const ScrambleKnowledge knowledge = CurrentScrambleKnowledge();
  platform::FileBatch batch;
  for (const FileChange& change : files_) {
    std::vector<KeyToSet> keys;
    for (const auto& [key, value] : change.keys) keys.push_back({key, MatchTarget(key), value});
    LineForms forms(change.file, knowledge);
    Rewrite(change.file, keys, forms, knowledge.reading,
            batch.Open(change.file, {.temporaryName = kTemporaryName}));
  }
  batch.Commit();
  files_.clear();
}

}  // namespace booktune::config
