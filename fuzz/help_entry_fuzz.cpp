// Context help over a help file (ringnote.hlp). Input: the file's bytes, then the context as
// a decimal number, split at NUL. Whatever the file holds:
// - help at a context with no entry (past the end, or negative) shows nothing and waits for
//   nothing;
// - an entry is what a plain reading of the whole file gives (its DOS lines from the context
//   up to a "**" line, to the end, or to a Ctrl+Z), although the program reads no more of it
//   than the largest window can show: the help window shows it, and is gone afterwards with
//   the screen as it was, exactly when some width from 56 to 77 wraps it to at most 22
//   lines; otherwise the program ends with "Cannot handle window." on a cleared screen.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "terminal/scripted_console.h"
#include "ui/help.h"
#include "ui/window.h"

namespace {

using namespace booktune;

// The entry at the context by a plain reading of all the bytes; false when there is none.
bool PlainEntry(std::string_view bytes, long context, std::string& entry) {
  if (context < 0 || size_t(context) >= bytes.size()) return false;
  bytes.remove_prefix(size_t(context));
  bytes = bytes.substr(0, bytes.find('\x1a'));
  bool any = false;
  entry.clear();
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "**") return true;
    if (any) entry += '|';
    entry += line;
    any = true;
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  return any;
}

// The help window's text fits when some width from 56 to 77 wraps it to at most 22 lines.
bool Fits(const std::string& entry) {
  std::string shown = entry.size() < 80 ? "|" + entry + "|" : entry;
  shown += " ";
  for (int width = 56; width <= 77; ++width) {
    if (ui::CountSeparators(ui::WrapText(shown, width)) <= 21) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Parts parts = fuzzing::SplitInput(data, size, 2);
  if (parts.texts[1].size() > 12) return 0;
  const long context = std::strtol(parts.texts[1].c_str(), nullptr, 10);
  fuzzing::FreshCircuitFolder();
  fuzzing::PutFile("ringnote.hlp", parts.texts[0]);
  ui::Help().currentHelpFile = "ringnote.hlp";

  terminal::ScriptedConsole console("xy", false);
  terminal::SetActiveConsole(&console);
  const std::string before = console.ScreenText();
  std::string entry;
  const bool has = PlainEntry(parts.texts[0], context, entry);
  bool fatal = false;
  try {
    ui::ShowHelp(context);
  } catch (const ui::FatalWindowError&) {
    fatal = true;
  }
  if (!has) {
    FUZZ_CHECK(!fatal);
    FUZZ_CHECK(console.Pending() == 2);  // nothing waited for a key
  } else if (Fits(entry)) {
    FUZZ_CHECK(!fatal);
    FUZZ_CHECK(console.Pending() == 1);  // the window took one key
    FUZZ_CHECK(console.ScreenText() == before);
  } else {
    FUZZ_CHECK(fatal);
    FUZZ_CHECK(console.RowText(1).rfind("Cannot handle window.", 0) == 0);
  }
  terminal::SetActiveConsole(nullptr);
  return 0;
}
