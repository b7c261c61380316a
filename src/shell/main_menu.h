// Start-up and the main menu.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace booktune::shell {

// The 19 labels of the main menu, indexed 1 to 19 (the table in menu_table.cpp).
std::vector<std::string> MainMenuLabels();

// Shows the main menu box (saving and restoring the screen) until a button is chosen;
// returns its result, "o" for OK. ui::ChosenButton() tells the button's number.
std::string MainMenuChoice();

// The words of button n's label, without its hot-key and row marks ("Delete Card"): what
// the history calls the change the button's editor makes.
std::string MenuEntryWords(int button);

// The editor behind menu button n (1 to 18), or nullptr for OK (19).
using Editor = void (*)();
Editor EditorFor(int button);

// Start-up and the main menu loop, started over from the beginning after an editor asks
// for a fresh start (ui::RestartProgram). commandLine is the host's text after the
// program's name. Returns when the user leaves through OK (the screen cleared in light grey
// on black), after the update message, or at once on ui::ProgramEndRequested.
void RunProgram(std::string_view commandLine);

}  // namespace booktune::shell
