// What the simulation's configuration files say about the scrambler's modulus: the
// scrambled lines of the main folder's ..\zab.cnf and of the zab.cnf of this circuit and of
// every circuit ..\card.lgs lists, taken together, as the simulation scrambles them all
// alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/scramble.h"
#include "platform/file_stamp.h"

namespace booktune::config {

// The knowledge last learned, with the files it was learned from; learned again as soon as
// one of them has changed (the program's own rewrites included).
struct EvidenceCache {
  bool learned = false;
  platform::FileStamp circuitList;          // ..\card.lgs
  std::vector<std::string> files;           // the configuration files, DOS names
  std::vector<platform::FileStamp> stamps;  // one per file, as they were read
  ScrambleKnowledge knowledge;
};

// A line longer than this is never held whole: it is matched by its start, and a scrambled
// one (which cannot be read without its length) is never read.
inline constexpr size_t kLongestHeldConfigLine = 4096;

// The knowledge from every configuration file of the simulation, as they stand now. Files
// that cannot be read add nothing.
ScrambleKnowledge CurrentScrambleKnowledge();

}  // namespace booktune::config
