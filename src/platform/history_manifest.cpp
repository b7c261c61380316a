// The history's entries on disk, as every machine writes them: the names of an entry's
// files, its number among the others, and its manifest's lines written and read back.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/history.h"
#include "platform/internal/dos_names.h"
#include "platform/internal/folder_roots.h"
#include "platform/internal/history_entry.h"

namespace booktune::platform {
namespace {

// The manifest is text that the line builders below write one CRLF line at a time, with a tag
// first and tabs between the fields, and that ParseManifest splits the same way. A change to a
// line's fields must therefore be made on both sides. ReadManifest loads a whole manifest, while
// ManifestEnded looks only at its tail to spare the full read.
constexpr std::string_view kManifestName = "manifest.txt";
constexpr std::string_view kManifestTitle = "Booktune history entry";

// Nine digits at most, so that the std::stoi in EntryNumbers cannot overflow: 999999999 still fits
// a 32-bit int. Names such as "gone-7", which RemoveEntries gives a folder on its way out, fail
// here and no longer count as entries.
bool AllDigits(std::string_view text) {
  if (text.empty() || text.size() > 9) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Joined(std::string folder, std::string_view name) {
  folder += FolderSeparator();
  folder += name;
  return folder;
}

std::string KeptName(int kept) { return std::to_string(kept) + ".old"; }

}  // namespace

std::string HistoryPath() { return std::string(kHistoryFolder); }
std::string EntryFolder(int number) { return Joined(HistoryPath(), std::to_string(number)); }
std::string ManifestPath(int number) { return Joined(EntryFolder(number), kManifestName); }
std::string KeptPath(int number, int kept) { return Joined(EntryFolder(number), KeptName(kept)); }
std::string EntryDosName(int number) { return HistoryPath() + "\\" + std::to_string(number); }
std::string ManifestDosName(int number) { return EntryDosName(number) + "\\" + std::string(kManifestName); }
std::string KeptDosName(int number, int kept) { return EntryDosName(number) + "\\" + KeptName(kept); }

std::vector<int> EntryNumbers() {
  std::vector<FolderEntry> entries;
  std::vector<int> numbers;
  if (!IsRealFolder(HistoryPath())) return numbers;  // a link is no history of ours
  if (!ListFolder(HistoryPath(), entries)) return numbers;
  for (const FolderEntry& entry : entries)
    if (entry.directory && AllDigits(entry.name)) numbers.push_back(std::stoi(entry.name));
  // Callers rely on this order: MakeEntry takes the last number plus one, and the bound drops from
  // the front. It is numeric, so 9 comes before 10.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// Keeps tabs and line ends out of a field, which would otherwise split it or its line. "%" is
// escaped as well so that reading back is unambiguous: a tab becomes "%09", and a literal "%09"
// becomes "%2509".
std::string EscapeField(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '%' || c == '\t' || c == '\r' || c == '\n') {
      static const char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[(unsigned char)c >> 4];
      out += kHex[(unsigned char)c & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string UnescapeField(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A "%" with fewer than two characters after it is no escape and stays as it is.
    if (text[i] == '%' && i + 2 < text.size()) {
      // Takes uppercase digits only, as EscapeField writes them: "%25" gives 2 * 16 + 5 = 37,
      // which is "%".
      auto hex = [](char c) { return c >= 'A' ? c - 'A' + 10 : c - '0'; };
      out += char(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string ManifestHead(std::string_view what, std::string_view when, int undoFrom, int undoTo) {
  std::string head = std::string(kManifestTitle) + "\r\nwhat\t" + EscapeField(what) + "\r\nwhen\t" +
                     std::string(when) + "\r\n";
  // Left out for a change that is no undo; ParseManifest then leaves both numbers at 0.
  if (undoFrom > 0) head += "undo\t" + std::to_string(undoFrom) + "\t" + std::to_string(undoTo) + "\r\n";
  return head;
}

std::string KeptLine(int kept, const FileLook& look, std::string_view path) {
  return "kept\t" + std::to_string(kept) + "\t" + std::to_string(look.size) + "\t" + look.time + "\t" +
         std::to_string(look.bytes) + "\t" + EscapeField(path) + "\r\n";
}

std::string MadeLine(std::string_view path) { return "made\t" + EscapeField(path) + "\r\n"; }

std::string MovedLine(const FileLook& look, std::string_view from, std::string_view to) {
  return "moved\t" + std::to_string(look.size) + "\t" + look.time + "\t" + EscapeField(from) + "\t" +
         EscapeField(to) + "\r\n";
}

std::string EndLine(long long keptBytes) { return "end\t" + std::to_string(keptBytes) + "\r\n"; }

bool ReadManifest(int number, Manifest& manifest) {
  std::string text;
  if (!ReadHistoryFile(ManifestPath(number), text)) return false;
  return ParseManifest(text, manifest);
}

// Starts from an empty manifest and gives up at the first line it does not know, so after false
// the manifest may be partly filled and must not be used.
bool ParseManifest(std::string_view text, Manifest& manifest) {
  manifest = Manifest();
  // A manifest cut off while written through a mapping ends in reserved zero bytes.
  text = text.substr(0, text.find('\0'));
  size_t start = 0;
  int line = 0;
  // Only text closed by CRLF is taken as a line. With the title (22 characters) followed by a cut
  // "what", completeLength stays at 24, the length ReopenEntry hands on to cut the manifest to.
  for (size_t end; (end = text.find("\r\n", start)) != std::string_view::npos; start = end + 2, ++line) {
    std::string_view content = text.substr(start, end - start);
    manifest.completeLength = end + 2;
    std::vector<std::string_view> fields;
    // Empty fields are kept, so there is one field more than there are tabs and fields[0] exists
    // even for an empty line. "made" with a tab and nothing after it gives two fields, the last
    // one empty, and is refused below.
    for (size_t from = 0;;) {
      size_t tab = content.find('\t', from);
      fields.push_back(content.substr(from, tab == std::string_view::npos ? content.npos : tab - from));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    if (line == 0) {
      if (content != kManifestTitle) return false;
    } else if (fields[0] == "what" && fields.size() == 2) {
      manifest.what = UnescapeField(fields[1]);
    } else if (fields[0] == "when" && fields.size() == 2) {
      manifest.when = std::string(fields[1]);
    } else if (fields[0] == "undo" && fields.size() == 3) {
      manifest.undoFrom = std::atoi(std::string(fields[1]).c_str());
      manifest.undoTo = std::atoi(std::string(fields[2]).c_str());
    } else if ((fields[0] == "made" || fields[0] == "kept" || fields[0] == "moved") && fields.back().empty()) {
      return false;  // a record names a file
    } else if (fields[0] == "made" && fields.size() == 2) {
      ManifestRecord record;
      record.path = UnescapeField(fields[1]);
      manifest.records.push_back(std::move(record));
    } else if (fields[0] == "kept" && fields.size() == 6) {
      ManifestRecord record;
      record.kept = true;
      record.number = std::atoi(std::string(fields[1]).c_str());
      record.size = std::atoll(std::string(fields[2]).c_str());
      record.time = std::string(fields[3]);
      record.bytes = std::atoll(std::string(fields[4]).c_str());
      // Kept versions are numbered from 1, and atoi gives 0 for text that is no number.
      if (record.number < 1) return false;
      record.path = UnescapeField(fields[5]);
      manifest.keptBytes += record.bytes;
      manifest.records.push_back(std::move(record));
    } else if (fields[0] == "moved" && fields.size() == 5 && !fields[3].empty()) {
      ManifestRecord record;
      record.moved = true;
      record.size = std::atoll(std::string(fields[1]).c_str());
      record.time = std::string(fields[2]);
      record.path = UnescapeField(fields[3]);
      record.to = UnescapeField(fields[4]);
      manifest.records.push_back(std::move(record));
    } else if (fields[0] == "end") {
      // The total on this line is not read here: keptBytes is the sum of the "kept" lines.
      // ManifestEnded is what reads it.
      manifest.ended = true;
    } else {
      return false;
    }
  }
  // A text without a single whole line has no title and is no manifest.
  return line > 0;
}

// Leaves keptBytes untouched when it returns false; KeepHistoryBound then falls back on looking at
// the kept files themselves.
bool ManifestEnded(int number, long long& keptBytes) {
  std::string tail;
  // 64 bytes hold the end line whole: the tag and tab, up to 19 digits and the CRLF come to 25.
  if (!ReadHistoryFileTail(ManifestPath(number), 64, tail) || tail.size() <= 2) return false;
  std::string_view text = tail;
  if (text.substr(text.size() - 2) != "\r\n") return false;
  text.remove_suffix(2);
  // With the final CRLF gone, the last line starts after the previous one, or at the start of the
  // tail when the tail holds none.
  size_t start = text.rfind("\r\n");
  std::string_view last = start == std::string_view::npos ? text : text.substr(start + 2);
  if (last.substr(0, 4) != "end\t") return false;
  keptBytes = std::atoll(std::string(last.substr(4)).c_str());
  return true;
}

// The folder's identity is asked for once and then served from `folders`, so the map must live as
// long as the keys made with it are compared.
std::string FileKey(const std::string& path, std::unordered_map<std::string, std::string>& folders) {
  const size_t root = RootLength(path);
  size_t separator = path.find_last_of(FolderSeparator());
  // A separator inside the root belongs to the root and does not split folder from name. A bare
  // name gets the folder ".".
  if (separator != std::string::npos && separator < root) separator = std::string::npos;
  std::string folder = separator == std::string::npos ? (root > 0 ? path.substr(0, root) : ".")
                                                      : (separator + 1 == root ? path.substr(0, root) : path.substr(0, separator));
  std::string name = separator == std::string::npos ? path.substr(root) : path.substr(separator + 1);
  auto found = folders.find(folder);
  if (found == folders.end()) {
    std::string key = FolderIdentity(folder);
    // A folder without an identity is keyed by its spelling instead, so two spellings of it give
    // two keys.
    if (key.empty()) key = "?" + folder;
    found = folders.emplace(folder, std::move(key)).first;
  }
  return found->second + "/" + ComparedName(name);
}

}  // namespace booktune::platform
