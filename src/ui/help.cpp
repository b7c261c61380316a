#include "ui/help.h"

#include <string>

#include "platform/dos_files.h"
#include "platform/text_file.h"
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

// The entry's lines joined with "|". An entry that runs to the end of the file without its
// "**" line is what was read; a context at or past the end of the file has no entry.
bool ReadHelpEntry(const std::string& file, long context, std::string& entry) {
  platform::TextReader reader(file);
  reader.Seek(context);
  std::string line;
  bool any = false;
  entry.clear();
  while (reader.ReadLine(line)) {
    if (line == "**") return true;
    if (any) entry += '|';
    entry += line;
    any = true;
  }
  return any;
}

}  // namespace

void ShowHelp(long context) {
  if (context == -1) return;
  if (context < 0) return;  // no entry can start before the file
  std::string file = FindHelpFile(Help().currentHelpFile);
  if (file.empty()) return;
  std::string entry;
  if (!ReadHelpEntry(file, context, entry)) return;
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
