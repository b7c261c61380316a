// Reading and changing single keys of key=value configuration files, with their scrambled
// line form.
//
// Names are DOS names relative to the circuit folder ("zab.cnf", "..\zab.cnf"). Keys and
// values are CP437 bytes; keys match without regard to the case of A-Z. File errors are not
// trapped here: they surface as platform::FileError.
//
// Scrambled lines are read with the modulus the files show (config/scramble_evidence.h).
// A rewrite stores them so that nothing the simulation can read is lost:
// - a scrambled line that is copied, or set to the value it has, is written back as it
//   stood (without the blanks around it); so is a "_" line that reads as no setting;
// - while the modulus is known and ScrambleOnWrite is on, the settings that are copied or
//   changed are stored scrambled with it (lines that are no setting, such as comments,
//   stay plain, so that the scrambled lines keep showing the modulus), and an appended key
//   is plain;
// - while it is not known, every plain line stays plain and a changed or appended key is
//   written plain: the simulation reads both forms, while a guessed scrambling may be one
//   it cannot read.
// A line longer than kLongestHeldConfigLine is matched by its start and otherwise copied as
// it stands, so that no line costs the store more memory than that.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/scramble.h"
#include "config/scramble_evidence.h"
#include "platform/file_error.h"

namespace booktune::config {

struct ConfigState {
  bool scrambleOnWrite = false;  // ScrambleOnWrite
  EvidenceCache evidence;
};
ConfigState& ConfigStore();
void ResetConfigState();

// A configuration file the store refuses to work on, so that it is never rewritten wrongly.
// It ends the program as every file error does: error 75 (path/file access error) on the
// file, with the reason.
class ConfigFileError : public platform::FileError {
 public:
  ConfigFileError(std::string fileName, const std::string& reason);
};

// A key or value that cannot be stored: it holds a line end or Ctrl+Z, or its plain form
// begins with "_" (so it could only be stored scrambled) while the modulus is not known.
class UnstorableConfigLine : public ConfigFileError {
 public:
  UnstorableConfigLine(std::string fileName, std::string_view line);
};

// The value of the first line whose key is `key`; empty when no line has it. A missing file
// is created empty.
std::string ReadConfigKey(std::string_view file, std::string_view key);

// Sets `key` on every line that has it, keeping the file's spelling of the key, or appends
// key=value in the caller's spelling when no line has it. The value is stored without blanks
// at its ends. The new content is written to temptemp.cnf beside the file and renamed over
// it.
void WriteConfigKey(std::string_view file, std::string_view key, std::string_view value);

// Several keys of one or more files set as one change: each file is rewritten once with all
// its keys set (as WriteConfigKey sets them one after the other, keys appended in the order
// they were first set), and only when every new version is ready are they all put in place.
// Any failure leaves every file as it was.
class ConfigChange {
 public:
  void Set(std::string_view file, std::string_view key, std::string_view value);
  void Commit();

 private:
  struct FileChange {
    std::string file;
    std::vector<std::pair<std::string, std::string>> keys;  // key, value without blanks
  };
  std::vector<FileChange> files_;
};

// The scrambled form of text; a text that begins with "_" comes back unchanged, and so does a
// text with a character that cannot be shifted safely (it stays plain).
std::string ScrambleLine(std::string_view text, int modulus = kDefaultScrambleModulus);
// The plain form of a text that begins with "_"; any other text comes back unchanged.
std::string UnscrambleLine(std::string_view text, int modulus = kDefaultScrambleModulus);

// Whether WriteConfigKey with `key` sets this line, given in its plain form: the line,
// without the blanks around it, begins with the key and "=", the letters A-Z compared
// without regard to case.
bool LineSetsKey(std::string_view plainLine, std::string_view key);

// Every line of the file that holds an "=", in its plain form, split at the first "=" (for
// the key browser); "_" lines that read as no setting are left out. A missing file is
// created empty.
struct ConfigSetting {
  std::string key;    // before the first "=", as it stands
  std::string value;  // after it, as it stands (the start of a longer line)
};
std::vector<ConfigSetting> ReadConfigSettings(std::string_view file);

}  // namespace booktune::config
