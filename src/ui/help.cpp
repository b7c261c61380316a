#include "ui/help.h"

#include <cstdint>
#include <string>

#include "platform/dos_files.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace booktune::ui {

namespace {

// The help file of the circuit folder, of the main folder, or of the plug-ins folder;
// "" when there is none.
std::string FindHelpFile(const std::string& name) {
  if (name.empty()) return "";
  for (const std::string& candidate : {name, "..\\" + name, "..\\plugins\\" + name}) {
    if (platform::FileExists(candidate)) return candidate;
  }
  return "";
}

// The most of the file an entry that can be shown takes: its text as the help window gets
// it is at most the longest wrapped text, and its lines (each starting a line of the window)
// at most 22, each with a line end of up to 2 bytes; then its "**" line.
constexpr size_t kLongestEntryBytes = size_t(kLongestWrappedText) + 2 * 22 + 4;

enum class Entry { kNone, kRead, kTooLong };

// The entry's lines joined with "|", read from no more of the file than an entry that can
// be shown takes: one whose "**" line is not within that reach cannot be shown, however long
// it runs. Lines end in CR LF or LF; Ctrl+Z ends the text, as for every text file. An entry
// that runs to the end of the file without its "**" line is what was read; a context at or
// past the end of the file has no entry.
Entry ReadHelpEntry(const std::string& file, std::int64_t context, std::string& entry) {
  std::string bytes = platform::ReadFileBytesAt(file, context, kLongestEntryBytes + 1);
  bool more = bytes.size() > kLongestEntryBytes;
  if (size_t stop = bytes.find('\x1a'); stop != std::string::npos) {
    bytes.resize(stop);
    more = false;
  }
  entry.clear();
  size_t start = 0;
  bool any = false;
  while (start < bytes.size()) {
    size_t newline = bytes.find('\n', start);
    if (newline == std::string::npos && more) break;  // a line cut short by the reach
    size_t stop = newline == std::string::npos ? bytes.size() : newline;
    std::string_view line(bytes.data() + start, stop - start);
    if (newline != std::string::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "**") return Entry::kRead;
    if (any) entry += '|';
    entry += line;
    any = true;
    start = stop + 1;
  }
  if (more) return Entry::kTooLong;
  return any ? Entry::kRead : Entry::kNone;
}

}  // namespace

void ShowHelp(std::int64_t context) {
  if (context == -1) return;
  if (context < 0) return;  // no entry can start before the file
  std::string file = FindHelpFile(Help().currentHelpFile);
  if (file.empty()) return;
  std::string entry;
  const Entry read = ReadHelpEntry(file, context, entry);
  if (read == Entry::kNone) return;
  if (read == Entry::kTooLong) CannotHandleWindow();
  HelpWindow(entry);
}

void HelpWindow(std::string_view text) {
  HidePointer();
  SaveScreen(SaveSlot::kHelpWindow);
  std::string shown(text);
  if (shown.size() < 80) shown = "|" + shown + "|";
  FitWrappedWindow(1, shown + " ",
                   {.frameForeground = kWhite,
                    .frameBackground = kBrown,
                    .textForeground = kWhite,
                    .shadow = Shadow::kCast,
                    .title = "ZAB Helpora"});
  ShowPointer();
  WaitAnyInput();
  HidePointer();
  RestoreScreen(SaveSlot::kHelpWindow);
  ShowPointer();
}

}  // namespace booktune::ui
