// The rules of DOS names that hold on every machine: case-blind comparison and order, 8.3
// fields, folder and name parts.
#include <algorithm>

#include "platform/dos_files.h"
#include "platform/folder_names.h"
#include "platform/internal/dos_names.h"
#include "platform/text_rules.h"

namespace booktune::platform {

// Compares DOS names without regard to letter case and cuts them into 8.3 fields, folder and name,
// or single parts. The work is on the text alone; the disk is not asked whether a name exists.
// SplitPath cuts after the last separator, and DosJoin puts such halves together again, adding a
// separator only where the folder lacks one.
bool EqualsCaseBlind(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

bool LessCaseBlind(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(AsciiLower(a[i]));
    unsigned char y = static_cast<unsigned char>(AsciiLower(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Reached only by names alike but for case, so the raw bytes decide: "AB" comes before "ab".
  // Without this step the two would tie and a sort could leave them either way round.
  return a < b;
}

bool SplitName83(std::string_view fileName, std::string& name, std::string& extension) {
  size_t dot = fileName.find('.');
  if (dot == std::string_view::npos) {
    name = fileName;
    extension.clear();
  } else {
    if (fileName.find('.', dot + 1) != std::string_view::npos) return false;
    if (dot + 1 == fileName.size()) return false;
    name = fileName.substr(0, dot);
    extension = fileName.substr(dot + 1);
  }
  // The lengths are judged after the fields are filled, so a name such as ".inf" returns false
  // with both outputs already changed, while "a.b.c" and "a." leave them untouched.
  return !name.empty() && name.size() <= 8 && extension.size() <= 3;
}

DosPathParts SplitPath(std::string_view dosName) {
  size_t last = dosName.find_last_of("\\/");
  if (last == std::string_view::npos) return {".\\", std::string(dosName)};
  return {std::string(dosName.substr(0, last + 1)), std::string(dosName.substr(last + 1))};
}

std::string DosJoin(std::string_view dosFolder, std::string_view name) {
  // Undoes the ".\" that SplitPath gives a bare name, so "card.inf" comes back without a prefix.
  if (dosFolder.empty() || dosFolder == ".\\") return std::string(name);
  std::string joined(dosFolder);
  if (!IsNameSeparator(joined.back())) joined += '\\';
  joined += name;
  return joined;
}

bool IsNameSeparator(char c) { return c == '/' || c == '\\'; }

bool BeginsWithDrive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

std::vector<std::string_view> NameParts(std::string_view name) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // The start may equal the size, after a final separator: "a\" then yields one more, empty part,
  // which is dropped below. The parts are views into the caller's text and must not outlive it.
  while (start <= name.size()) {
    size_t stop = start;
    while (stop < name.size() && !IsNameSeparator(name[stop])) ++stop;
    std::string_view part = name.substr(start, stop - start);
    start = stop + 1;
    if (!part.empty() && part != ".") parts.push_back(part);
  }
  return parts;
}

}  // namespace booktune::platform
