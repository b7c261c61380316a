// What the simulation's configuration files say about the scrambler's modulus: the
// scrambled lines of the main folder's ..\zab.cnf and of the zab.cnf of this circuit and of
// every circuit ..\card.lgs lists, taken together, as the simulation scrambles them all
// alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/scramble.h"

namespace booktune::config {

// Enough of a file's state to tell that it has not changed since it was read: what the file
// system says of it and, for a small file (as configuration files are), a hash of its
// bytes, since a file rewritten in place within one tick of the clock keeps its times.
struct FileStamp {
  bool present = false;
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
  std::int64_t changedSeconds = 0, changedNanoseconds = 0;
  std::uint64_t contentHash = 0;
  bool operator==(const FileStamp&) const = default;
};

// The knowledge last learned, with the files it was learned from; learned again as soon as
// one of them has changed (the program's own rewrites included).
struct EvidenceCache {
  bool learned = false;
  FileStamp circuitList;              // ..\card.lgs
  std::vector<std::string> files;     // the configuration files, DOS names
  std::vector<FileStamp> stamps;      // one per file, as they were read
  ScrambleKnowledge knowledge;
};

// A line longer than this is never held whole: it is matched by its start, and a scrambled
// one (which cannot be read without its length) is never read.
inline constexpr size_t kLongestHeldConfigLine = 4096;

// The knowledge from every configuration file of the simulation, as they stand now. Files
// that cannot be read add nothing.
ScrambleKnowledge CurrentScrambleKnowledge();

}  // namespace booktune::config
