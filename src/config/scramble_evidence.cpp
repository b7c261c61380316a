#include "config/scramble_evidence.h"

#include <string_view>

#include "config/config_store.h"
#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/text_file.h"
#include "platform/text_rules.h"

namespace booktune::config {

namespace {

constexpr std::string_view kCircuitList = "..\\card.lgs";
constexpr size_t kListedCircuits = 30;   // the entries of ..\card.lgs the program handles
constexpr size_t kLongestFolderName = 255;

// A folder line of ..\card.lgs that names one folder beside this circuit's.
bool IsPlainFolderName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("\\/:\0", 4)) == std::string_view::npos;
}

// The configuration files: the main folder's, this circuit's, and those of the circuits
// the list names (each file once, however it is named).
std::vector<std::string> EvidenceFiles() {
  std::vector<std::string> files = {"..\\zab.cnf", "zab.cnf"};
  try {
    platform::TextReader list(kCircuitList);
    std::string name, folder;
    for (size_t entry = 0; entry < kListedCircuits; ++entry) {
      if (!list.ReadLine(name, 0) || !list.ReadLine(folder, kLongestFolderName + 1)) break;
      if (!list.SkipLine()) break;
      std::string_view trimmed = platform::TrimBlanks(folder);
      if (folder.size() <= kLongestFolderName && IsPlainFolderName(trimmed))
        files.push_back("..\\" + std::string(trimmed) + "\\zab.cnf");
    }
  } catch (const platform::FileError&) {
    // No list of circuits: the two files of this circuit are all there is.
  }
  return files;
}

void AddEvidenceOf(std::string_view file, ModulusEvidence& evidence) {
  try {
    platform::TextReader reader(file);
    std::string line;
    while (reader.ReadLine(line, kLongestHeldConfigLine + 1)) {
      if (line.size() > kLongestHeldConfigLine) continue;
      std::string_view trimmed = platform::TrimBlanks(line);
      if (!trimmed.empty() && trimmed.front() == '_') evidence.Add(trimmed.substr(1));
    }
  } catch (const platform::FileError&) {
    // A file that cannot be read tells nothing; reading or writing it reports why.
  }
}

bool StillAsLearned(const EvidenceCache& cache) {
  if (!cache.learned || platform::StampOf(kCircuitList) != cache.circuitList) return false;
  for (size_t i = 0; i < cache.files.size(); ++i)
    if (platform::StampOf(cache.files[i]) != cache.stamps[i]) return false;
  return true;
}

}  // namespace

ScrambleKnowledge CurrentScrambleKnowledge() {
  EvidenceCache& cache = ConfigStore().evidence;
  if (StillAsLearned(cache)) return cache.knowledge;

  cache = EvidenceCache();
  cache.circuitList = platform::StampOf(kCircuitList);
  ModulusEvidence evidence;
  for (const std::string& file : EvidenceFiles()) {
    platform::FileStamp stamp = platform::StampOf(file);
    bool seen = false;
    for (const platform::FileStamp& earlier : cache.stamps) seen = seen || stamp.SameFileAs(earlier);
    if (seen) continue;
    cache.files.push_back(file);
    cache.stamps.push_back(stamp);
    if (stamp.present) AddEvidenceOf(file, evidence);
  }
  cache.knowledge = evidence.Knowledge();
  cache.learned = true;
  return cache.knowledge;
}

}  // namespace booktune::config
