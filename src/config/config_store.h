// Reading and changing single keys of key=value configuration files, with their scrambled
// line form.
//
// Names are DOS names relative to the circuit folder ("zab.cnf", "..\zab.cnf"). Keys and
// values are CP437 bytes; keys match without regard to the case of A-Z. File errors are not
// trapped here: they surface as platform::FileError.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "config/scramble.h"
#include "platform/file_error.h"

namespace booktune::config {

struct ConfigState {
  bool scrambleOnWrite = false;  // ScrambleOnWrite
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

// The file holds scrambled lines that unscramble to configuration lines under no modulus.
class UnreadableConfigFile : public ConfigFileError {
 public:
  explicit UnreadableConfigFile(std::string fileName);
};

// A changed line whose plain form begins with "_" (and so must be stored scrambled) has a
// character that cannot be shifted safely.
class UnstorableConfigLine : public ConfigFileError {
 public:
  UnstorableConfigLine(std::string fileName, std::string_view line);
};

// The value of the first line whose key is `key`; empty when no line has it. A missing file
// is created empty.
std::string ReadConfigKey(std::string_view file, std::string_view key);

// Sets `key` on every line that has it, keeping the file's spelling of the key, or appends
// key=value in the caller's spelling when no line has it. The value is stored without blanks
// at its ends. While ScrambleOnWrite is on, every copied line is stored scrambled. The new
// content is written to temptemp.cnf beside the file and renamed over it.
void WriteConfigKey(std::string_view file, std::string_view key, std::string_view value);

// The scrambled form of text; a text that begins with "_" comes back unchanged, and so does a
// text with a character that cannot be shifted safely (it stays plain).
std::string ScrambleLine(std::string_view text, int modulus = kDefaultScrambleModulus);
// The plain form of a text that begins with "_"; any other text comes back unchanged.
std::string UnscrambleLine(std::string_view text, int modulus = kDefaultScrambleModulus);

// Whether WriteConfigKey with `key` sets this line, given in its plain form: the line,
// without the blanks around it, begins with the key and "=", the letters A-Z compared
// without regard to case.
bool LineSetsKey(std::string_view plainLine, std::string_view key);

// Every line of the file as it stands, the lines that begin with "_" unscrambled with the
// file's own modulus (for the key browser). A missing file is created empty.
std::vector<std::string> ReadPlainConfigLines(std::string_view file);

}  // namespace booktune::config
