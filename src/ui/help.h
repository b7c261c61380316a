// Context help: entries of a plain-text help file addressed by byte offset.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace booktune::ui {

struct HelpState {
  std::string currentHelpFile;  // help file of the last dialog layout read
};
HelpState& Help();
void ResetHelpState();

// -1 does nothing; otherwise finds the current help file (name, ..\name, ..\plugins\name),
// reads the entry at the byte offset up to its "**" line and shows it.
void ShowHelp(std::int64_t context);
// Shows the text ("|" separates lines) in the help window titled "ZAB Helpora" and waits
// for any key or click.
void HelpWindow(std::string_view text);

}  // namespace booktune::ui
