#include "config/scramble_evidence.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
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
constexpr off_t kLargestHashedFile = 16 * 1024;

std::uint64_t HashOfSmallFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return 0;
  char bytes[kLargestHashedFile];
  ssize_t got = ::read(fd, bytes, sizeof bytes);
  ::close(fd);
  if (got <= 0) return 0;
  return std::hash<std::string_view>()(std::string_view(bytes, size_t(got)));
}

FileStamp StampOf(std::string_view dosName) {
  FileStamp stamp;
  struct stat info {};
  const std::string path = platform::ResolveDosPath(dosName).string();
  if (::stat(path.c_str(), &info) != 0) return stamp;
  stamp.present = true;
  stamp.device = std::uint64_t(info.st_dev);
  stamp.inode = std::uint64_t(info.st_ino);
  stamp.size = std::uint64_t(info.st_size);
  stamp.modifiedSeconds = std::int64_t(info.st_mtim.tv_sec);
  stamp.modifiedNanoseconds = std::int64_t(info.st_mtim.tv_nsec);
  stamp.changedSeconds = std::int64_t(info.st_ctim.tv_sec);
  stamp.changedNanoseconds = std::int64_t(info.st_ctim.tv_nsec);
  if (S_ISREG(info.st_mode) && info.st_size <= kLargestHashedFile) stamp.contentHash = HashOfSmallFile(path);
  return stamp;
}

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
  if (!cache.learned || StampOf(kCircuitList) != cache.circuitList) return false;
  for (size_t i = 0; i < cache.files.size(); ++i)
    if (StampOf(cache.files[i]) != cache.stamps[i]) return false;
  return true;
}

}  // namespace

ScrambleKnowledge CurrentScrambleKnowledge() {
  EvidenceCache& cache = ConfigStore().evidence;
  if (StillAsLearned(cache)) return cache.knowledge;

  cache = EvidenceCache();
  cache.circuitList = StampOf(kCircuitList);
  ModulusEvidence evidence;
  for (const std::string& file : EvidenceFiles()) {
    FileStamp stamp = StampOf(file);
    bool seen = false;
    for (const FileStamp& earlier : cache.stamps)
      seen = seen || (stamp.present && earlier.present && earlier.device == stamp.device &&
                      earlier.inode == stamp.inode);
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
