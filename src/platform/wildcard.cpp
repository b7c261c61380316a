// DOS 8.3 wildcards: matching and `ren` templates.
#include <string>

#include "platform/dos_files.h"
#include "platform/internal/dos_names.h"
#include "platform/text_rules.h"

namespace booktune::platform {
namespace {

constexpr size_t kNameWidth = 8;
constexpr size_t kExtensionWidth = 3;

// A pattern field with "*" turned into "?" up to the field's width. False when the field
// is longer than its width: such a pattern matches no 8.3 name.
bool ExpandField(std::string_view field, size_t width, std::string& expanded) {
  expanded.clear();
  for (char c : field) {
    if (c == '*') {
      if (expanded.size() < width) expanded.append(width - expanded.size(), '?');
      return true;
    }
    expanded += c;
  }
  return expanded.size() <= width;
}

// Both fields are thought padded with blanks to the width; "?" matches anything, the
// padding included, so it also matches nothing at the end of a field.
bool FieldMatches(const std::string& pattern, const std::string& field) {
  if (field.size() > pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '?') continue;
    if (i >= field.size() || AsciiLower(pattern[i]) != AsciiLower(field[i])) return false;
  }
  return true;
}

void SplitPattern(std::string_view pattern, std::string_view& name, std::string_view& extension) {
  size_t dot = pattern.find('.');
  name = pattern.substr(0, dot);
  extension = dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1);
}

// One field of a `ren` target: the template's character, or the source's character at the
// same position where the template has "?" (nothing where the source field has ended).
std::string TemplateField(const std::string& expandedTemplate, const std::string& source) {
  std::string target;
  for (size_t i = 0; i < expandedTemplate.size(); ++i) {
    if (expandedTemplate[i] != '?') {
      target += expandedTemplate[i];
    } else if (i < source.size()) {
      target += source[i];
    }
  }
  return target;
}

// "*" any run, "?" one character, anything else itself without regard to A-Z case.
bool GlobMatches(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0;
  size_t starAt = std::string_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool BrowseMatch(std::string_view pattern, std::string_view fileName) {
  if (fileName.empty() || fileName.front() == '.') return false;
  // The file dialog's usual patterns take every name: asked of each entry of a large folder,
  // they are answered without taking the name apart.
  if (pattern == "*.*" || pattern == "*") return true;
  if (WildcardMatch(pattern, fileName) || GlobMatches(pattern, fileName)) return true;
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
         fileName.find('.') == std::string_view::npos &&
         GlobMatches(pattern.substr(0, pattern.size() - 2), fileName);
}

bool HasWildcards(std::string_view name) {
  return name.find_first_of("?*") != std::string_view::npos;
}

bool WildcardMatch(std::string_view pattern, std::string_view fileName) {
  std::string name, extension;
  if (!SplitName83(fileName, name, extension)) return false;
  std::string_view patternName, patternExtension;
  SplitPattern(pattern, patternName, patternExtension);
  std::string expandedName, expandedExtension;
  if (!ExpandField(patternName, kNameWidth, expandedName)) return false;
  if (!ExpandField(patternExtension, kExtensionWidth, expandedExtension)) return false;
  return FieldMatches(expandedName, name) && FieldMatches(expandedExtension, extension);
}

std::string RenameByTemplate(std::string_view sourceName, std::string_view templateName) {
  std::string name, extension;
  if (!SplitName83(sourceName, name, extension)) {
    size_t dot = sourceName.find('.');
    name = sourceName.substr(0, dot);
    extension = dot == std::string_view::npos ? "" : std::string(sourceName.substr(dot + 1));
  }
  std::string_view templateBase, templateExtension;
  SplitPattern(templateName, templateBase, templateExtension);
  // Literal characters beyond a field's width are kept: the target is a POSIX name.
  std::string expandedName, expandedExtension;
  ExpandField(templateBase, kNameWidth, expandedName);
  ExpandField(templateExtension, kExtensionWidth, expandedExtension);

  std::string target = TemplateField(expandedName, name);
  std::string targetExtension = TemplateField(expandedExtension, extension);
  if (!targetExtension.empty()) target += "." + targetExtension;
  return target;
}

}  // namespace booktune::platform
