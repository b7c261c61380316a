// The help file ringnote.hlp, built from its readable source (ringnote_help.txt): every
// entry is placed at exactly the byte offset that the dialogs' help contexts name, its
// paragraphs as CR LF lines, closed by a "**" line. The space up to the next entry is
// filled with lines of blanks, which no context reaches. Used by the help file builder,
// the circuit generator and the tests.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace booktune::tools {

struct HelpSourceEntry {
  long context = 0;                // byte offset of the entry in the help file
  std::vector<std::string> names;  // captions of the controls and buttons it is for
  std::vector<std::string> lines;  // the entry's lines (paragraphs), in order
  int sourceLine = 0;              // line of its "@" in the source, for messages
};

// A help file is a few dozen kilobytes; an offset far beyond that is a typing error.
inline constexpr long kMaxHelpOffset = 1 << 20;

namespace help_source {

inline std::string_view WithoutCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

inline std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

[[noreturn]] inline void Fail(int line, const std::string& why) {
  throw std::invalid_argument("help source line " + std::to_string(line) + ": " + why);
}

inline std::vector<std::string> SplitNames(std::string_view text) {
  std::vector<std::string> names;
  for (;;) {
    const size_t slash = text.find(" / ");
    names.emplace_back(TrimSpaces(text.substr(0, slash)));
    if (slash == std::string_view::npos) return names;
    text.remove_prefix(slash + 3);
  }
}

}  // namespace help_source

// Reads the source; throws std::invalid_argument naming the line of the first fault: text
// before the first entry, an "@" line without an offset or names, offsets out of order, an
// entry without text, a "**" line in a text, or a byte outside printable ASCII.
inline std::vector<HelpSourceEntry> ParseHelpSource(std::string_view source) {
  using namespace help_source;
  std::vector<HelpSourceEntry> entries;
  std::string paragraph;
  auto endParagraph = [&] {
    if (!paragraph.empty()) entries.back().lines.push_back(paragraph);
    paragraph.clear();
  };
  auto endEntry = [&] {
    if (entries.empty()) return;
    endParagraph();
    if (entries.back().lines.empty()) Fail(entries.back().sourceLine, "the entry has no text");
  };
  int number = 0;
  for (size_t start = 0; start < source.size();) {
    size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    const std::string_view raw = WithoutCr(source.substr(start, end - start));
    start = end + 1;
    ++number;
    for (unsigned char c : raw) {
      if (c < 32 && c != '\t') Fail(number, "a control character");
      if (c > 126) Fail(number, "a byte outside printable ASCII");
    }
    if (!raw.empty() && raw.front() == '#') continue;
    const std::string_view line = TrimSpaces(raw);
    if (!line.empty() && line.front() == '@') {
      endEntry();
      std::string_view rest = TrimSpaces(line.substr(1));
      size_t digits = 0;
      while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
      if (digits == 0) Fail(number, "an entry needs its byte offset after the \"@\"");
      HelpSourceEntry entry;
      entry.context = digits > 7 ? kMaxHelpOffset + 1 : std::stol(std::string(rest.substr(0, digits)));
      if (entry.context > kMaxHelpOffset)
        Fail(number, "an offset beyond " + std::to_string(kMaxHelpOffset));
      entry.sourceLine = number;
      rest = TrimSpaces(rest.substr(digits));
      if (rest.empty()) Fail(number, "an entry needs the names of its controls");
      entry.names = SplitNames(rest);
      if (!entries.empty() && entry.context <= entries.back().context)
        Fail(number, "offset " + std::to_string(entry.context) + " does not follow " +
                         std::to_string(entries.back().context));
      entries.push_back(std::move(entry));
      continue;
    }
    if (line.empty()) {
      if (!entries.empty()) endParagraph();
      continue;
    }
    if (entries.empty()) Fail(number, "text before the first entry");
    if (line == "**") Fail(number, "a \"**\" line would end the entry early");
    if (!paragraph.empty()) paragraph += ' ';
    paragraph += line;
  }
  endEntry();
  return entries;
}

// Lays the entries out at their offsets. Throws std::invalid_argument when an entry does
// not end before the next one begins, saying by how many bytes it is too long.
inline std::string BuildHelpFile(const std::vector<HelpSourceEntry>& entries) {
  std::string file;
  for (size_t e = 0; e < entries.size(); ++e) {
    const HelpSourceEntry& entry = entries[e];
    if (long(file.size()) > entry.context)
      throw std::invalid_argument("help source line " + std::to_string(entries[e - 1].sourceLine) +
                                  ": the entry at " + std::to_string(entries[e - 1].context) +
                                  " is " + std::to_string(long(file.size()) - entry.context) +
                                  " bytes too long for the space before " +
                                  std::to_string(entry.context));
    // Fill: lines of blanks. A single byte left over cannot hold a line end; it goes at the
    // end of the last line of the entry before, as a blank that the help window does not show.
    long gap = entry.context - long(file.size());
    if (gap == 1) {
      if (file.empty())
        throw std::invalid_argument("help source line " + std::to_string(entry.sourceLine) +
                                    ": no fill line fits before offset 1");
      file.insert(file.size() - 6, " ");  // before its "\r\n**\r\n"
      gap = 0;
    }
    while (gap > 0) {
      long line = gap > 80 ? 80 : gap;
      if (gap - line == 1) --line;  // never leave a single byte for the next line
      file.append(size_t(line - 2), ' ');
      file += "\r\n";
      gap -= line;
    }
    for (const std::string& line : entry.lines) file += line + "\r\n";
    file += "**\r\n";
  }
  return file;
}

// The source kept in the repository, built into the programs that write the help file.
inline std::string_view HelpSource() {
  static constexpr unsigned char kSource[] = {
#include "ringnote_help_source.inc"
  };
  return {reinterpret_cast<const char*>(kSource), sizeof kSource};
}

inline std::string BuildRingnoteHelp() { return BuildHelpFile(ParseHelpSource(HelpSource())); }

}  // namespace booktune::tools
