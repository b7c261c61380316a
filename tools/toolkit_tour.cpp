// A tour of the toolkit on the real terminal: the main menu's box, a Yes/No question, an
// input box, a message box, the comments dialog and a pick list of generated wrestler
// names, each from a small menu, so a person can try them by keyboard and mouse.
//
//   toolkit_tour [--wrestlers N]
#include <memory>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "circuit_generation.h"
#include "lists/pick_list.h"
#include "terminal/terminal_console.h"
#include "settings/comments.h"
#include "shell/error_report.h"
#include "shell/main_menu.h"
#include "shell/program_state.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/screen.h"
#include "ui/window.h"

using namespace booktune;

namespace {

// Runs a menu loop in which each choice opens one toolkit component and then reports its result on
// a status line. Tour dispatches on the key that the choice box returns, and the small functions
// before it each drive one component. They all draw on the active console, so main opens and
// registers it and initialises the screen before the tour starts.
void Status(const std::string& text) {
  ui::SetColours(ui::kYellow, ui::kBlue);
  ui::Locate(25, 1);
  // Pads to exactly 80 characters so that a shorter message wipes out the previous one: 30
  // characters of text get 50 blanks. The min keeps the unsigned subtraction from wrapping on
  // longer text.
  ui::Print(text.substr(0, 80) + std::string(80 - std::min<size_t>(80, text.size()), ' '));
}

void MainMenuBox() {
  std::string choice = shell::MainMenuChoice();
  Status("Main menu box: chose \"" + choice + "\", button " + std::to_string(ui::ChosenButton()));
}

void YesNo() {
  std::string answer = ui::AskYesNo(0, "Do you wish to apply these changes to more than one wrestler ?", 2);
  Status("Yes/No: \"" + answer + "\"");
}

void Input() {
  std::string text = ui::InputBox("Please enter the new name of the title:", 30, "World Heavyweight", "");
  Status("Input box: \"" + text + "\"");
}

void Message() {
  ui::ShowMessage("String not found!");
  Status("Message box closed");
}

void Comments() {
  // A reference to the dialog's shared values: the starting settings go in before RunDialog, and
  // the results are read back from the same slots, with slot 0 naming what closed it.
  auto& values = ui::DialogValues();
  values[1] = "1";
  values[2] = "0";
  values[3] = "2";
  ui::RunDialog(settings::kCommentsLayout, 2);
  Status("Comments dialog: closed by \"" + values[0] + "\"; boxes " + values[1] + " " + values[2] + " " +
         values[3]);
}

void Wrestlers(int count, lists::Selection selection) {
  const bool multi = selection == lists::Selection::kMultiple;
  // The fixed seed makes both list entries start from the same random sequence on each visit.
  tools::generation::Random random(7);
  std::vector<std::string> names = tools::generation::WrestlerNames(count, random);
  std::sort(names.begin(), names.end());
  // Names occupy slots 1 to count, slot 0 is kept for the marks, and one empty slot follows the
  // last name. With count 3 there are five slots, and names[0] lands in items[1].
  std::vector<std::string> items(count + 2);
  for (int i = 1; i <= count; ++i) items[i] = names[i - 1];
  // One mark byte per name, all starting at '\0' for unmarked; the '\1' bytes are counted after
  // the list closes.
  if (multi) items[0] = std::string(count, '\0');
  int chosen = lists::StandardPickList(items, count, selection, "Please Select A Wrestler");
  // Checked first in both modes, so a result outside 1 to count reports a cancel whatever is
  // marked.
  if (chosen < 1 || chosen > count) {
    Status("Pick list: cancelled");
  } else if (multi) {
    Status("Pick list: " + std::to_string(std::count(items[0].begin(), items[0].end(), '\1')) + " marked");
  } else {
    Status("Pick list: " + items[chosen]);
  }
}

void Tour(int wrestlers) {
  // Slot 0 is a placeholder, as choices count from 1. The letter after each "&" is the key
  // compared in Tour's loop, so these must stay distinct and in step: "M&essage box" uses "e"
  // because "m" is taken.
  std::vector<std::string> labels = {"",
                                     "&Main menu box",
                                     "&Yes/No question",
                                     "&Input box",
                                     "M&essage box",
                                     "&Comments dialog",
                                     "&Pick a wrestler",
                                     "Mar&k wrestlers",
                                     "~&Quit"};
  for (;;) {
    // Each round hands the box a fresh copy, so labels stays unchanged for the next one.
    std::vector<std::string> copy = labels;
    std::string choice = ui::ChoiceBox(3, "Booktune toolkit tour||Choose a component to try.", 8, copy,
                                       ui::BoxScreen::kSaveAndRestore);
    if (choice == "m") MainMenuBox();
    if (choice == "y") YesNo();
    if (choice == "i") Input();
    if (choice == "e") Message();
    if (choice == "c") Comments();
    if (choice == "p") Wrestlers(wrestlers, lists::Selection::kSingle);
    if (choice == "k") Wrestlers(wrestlers, lists::Selection::kMultiple);
    if (choice == "q") return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int wrestlers = 300;
  // Text that is not a number gives 0 from atoi, which is raised to 1 so the list has at least one
  // name.
  if (argc == 3 && std::strcmp(argv[1], "--wrestlers") == 0) wrestlers = std::max(1, std::atoi(argv[2]));
  try {
    // Owned inside the try block, so an exception destroys the console before the handler runs.
    std::unique_ptr<terminal::Console> console = terminal::OpenTerminalConsole();
    terminal::SetActiveConsole(console.get());
    shell::ResetProgramState();
    ui::InitScreen();
    ui::SetColours(ui::kYellow, ui::kBlue);
    ui::ClearScreen();
    Tour(wrestlers);
    ui::SetColours(ui::kLightGrey, ui::kBlack);
    ui::ClearScreen();
    // Unregistered while the console still exists, so the active pointer does not outlive it when
    // the block ends.
    terminal::SetActiveConsole(nullptr);
  } catch (...) {
    // The console is gone by now: the terminal is given back before the report.
    terminal::SetActiveConsole(nullptr);
    shell::ProgramEnding ending = shell::EndingFor(std::current_exception());
    std::fprintf(stderr, "toolkit_tour: %s\n", ending.report.c_str());
    return ending.status;
  }
  return 0;
}
