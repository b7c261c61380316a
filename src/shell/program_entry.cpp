/*
 * Runs the program from its command line words to its exit status. The words are parsed into one
 * set of options; a parse error, the help, the version and the history listing are answered at
 * once, without a console. An undo or a menu run happens inside one try block, so that an error
 * from either becomes a report and a status. Afterwards the order is fixed: copy the last screen,
 * detach and destroy the console, print, and write the screen file last.
 */
#include "shell/program_entry.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "terminal/console.h"
#include "terminal/cp437.h"
#include "terminal/scripted_console.h"
#include "platform/signal_cleanup.h"
#include "terminal/terminal_console.h"
#include "platform/user_files.h"
#include "shell/command_line.h"
#include "shell/error_report.h"
#include "shell/history_command.h"
#include "shell/main_menu.h"
#include "shell/program_state.h"
#include "ui/buttons.h"
#include "ui/screen.h"

namespace booktune::shell {
namespace {

constexpr const char* kUsage =
    "Usage: booktune [options] word1 folder [number]\n"
    "\n"
    "Edits the circuit in the current directory. The simulation starts the program with\n"
    "its circuit folder as the current directory and three words: only the folder is used\n"
    "(it is created when missing); without it the program shows the update message.\n"
    "\n"
    "Options (they all begin with \"--\" and never collide with the host's words):\n"
    "  --help          show this text and end\n"
    "  --version       show the banner text and end\n"
    "  --keys FILE     take keys and mouse actions from a key script instead of the terminal\n"
    "  --screen FILE   write the last screen as UTF-8 text rows when the run ends\n"
    "  --history       list the circuit's history of changes, newest first, and end\n"
    "  --undo          undo the newest change (a second --undo undoes that undo)\n"
    "  --undo N        put the circuit back as it was just before change N, which undoes\n"
    "                  every later change too: asked first in the terminal\n"
    "  --yes           with --undo N, no question (needed where no terminal can ask)\n"
    "\n"
    "Every change of a menu entry, and every undo, is kept in the circuit's history folder\n"
    "ringhist (the last 20 changes, at most 100 MB that only the history holds).\n";

// What the command line asked for. When error is set, parsing may have stopped early, so the other
// fields can be incomplete and only the error is used.
struct Options {
  bool help = false;
  bool version = false;
  bool history = false;
  bool undo = false;
  int undoEntry = 0;  // 0: the newest
  bool yes = false;
  std::string keysFile;
  std::string screenFile;
  std::string hostText;  // the host's words joined by blanks
  std::string error;
};

// At most nine digits, so that the value fits an int (999999999 is below 2147483647). "007" counts
// as 7, while "0" and "000" are refused.
bool IsEntryNumber(const std::string& word) {
  if (word.empty() || word.size() > 9) return false;
  for (char c : word)
    if (c < '0' || c > '9') return false;
  return std::atoi(word.c_str()) > 0;
}

// A digit first, or after a single sign: "3x" and "-1" match, "--5" and "x3" do not. A number of
// ten digits, too long for an entry number, matches too and so is reported as an error.
bool LooksLikeANumber(const std::string& word) {
  size_t digit = word.find_first_not_of("+-");
  return digit != std::string::npos && digit <= 1 && word[digit] >= '0' && word[digit] <= '9';
}

// Reads the words from left to right, and an option with a value takes the next word whatever it
// is: "--keys --help" names a file called "--help". After --undo, a word that does not look like a
// number stays a host word and the newest change is meant.
Options ParseOptions(const std::vector<std::string>& arguments) {
  Options options;
  std::vector<std::string> words;
  const size_t count = arguments.size();
  for (size_t i = 0; i < count; ++i) {
    const std::string& arg = arguments[i];
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--history") {
      options.history = true;
    } else if (arg == "--undo") {
      options.undo = true;
      if (i + 1 < count && IsEntryNumber(arguments[i + 1])) {
        // Stepping past the number keeps it from being read again as a host word.
        options.undoEntry = std::atoi(arguments[++i].c_str());
      } else if (i + 1 < count && LooksLikeANumber(arguments[i + 1])) {
        // A mistyped entry number ("0", "-1", "3x") would otherwise pass as a host word,
        // which an undo never uses, and the newest change would be undone instead.
        options.error = std::string("--undo takes an entry number of 1 or more, and \"") + arguments[i + 1] + "\" is none";
        break;
      }
    } else if (arg == "--yes") {
      options.yes = true;
    } else if (arg == "--keys" || arg == "--screen") {
      if (i + 1 >= count) {
        options.error = arg + " needs a file name";
        break;
      }
      (arg == "--keys" ? options.keysFile : options.screenFile) = arguments[++i];
    } else if (arg.rfind("--", 0) == 0) {
      options.error = "unknown option " + arg;
      break;
    } else {
      words.push_back(arg);
    }
  }
  // The words get single blanks between them and none at the ends: a, b and 3 become "a b 3".
  for (size_t i = 0; i < words.size(); ++i) options.hostText += (i ? " " : "") + words[i];
  // The listing alone would be shown and the undo silently dropped.
  if (options.error.empty() && options.history && options.undo) options.error = "--history and --undo are two runs: give one of them";
  return options;
}

// The caller owns the console and must keep it alive while it is the active one, as only a bare
// pointer is registered.
std::unique_ptr<terminal::Console> MakeConsole(const Options& options) {
  if (options.keysFile.empty()) return terminal::OpenTerminalConsole();
  return std::make_unique<terminal::ScriptedConsole>(platform::ReadUserFile(options.keysFile, "the key script"));
}

std::string ScreenRows(const terminal::TextScreen& screen) {
  std::string rows;
  for (int row = 1; row <= terminal::TextScreen::kRows; ++row) rows += terminal::Cp437ToUtf8(screen.RowChars(row)) + '\n';
  return rows;
}

// The question of an undo that goes beyond the newest entry, in the program's own box.
bool AskInProgramBox(const std::string& question) {
  // The box is drawn on the active console, which the caller has to install first. The full reset
  // comes before the colour file, so that the loaded colours are not reset again.
  ResetProgramState();
  ui::InitScreen();
  ui::ClearButtons();
  ui::LoadColourFile("..\\zab.ccn");
  ui::SetColours(ui::kDefaultForeground, ui::kDefaultBackground);
  ui::ClearScreen();
  // Any answer other than "y" counts as no, so nothing is undone by accident.
  const bool yes = ui::AskYesNo(8, question, 2) == "y";
  ui::SetColours(ui::kLightGrey, ui::kBlack);
  ui::ClearScreen();
  return yes;
}

}  // namespace

int ProgramEntry(const std::vector<std::string>& arguments) {
  Options options = ParseOptions(arguments);
  // Checked before every other option, so that a faulty command line does nothing but explain
  // itself, even with --help in it.
  if (!options.error.empty()) {
    std::fprintf(stderr, "booktune: %s\n%s", options.error.c_str(), kUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("%s\n", BannerText().c_str());
    return 0;
  }
  platform::IgnoreFileSizeSignal();

  if (options.history) {
    std::fputs(HistoryListing().c_str(), stdout);
    return 0;
  }

  // Declared outside the try block because the steps after it need them whether or not an error
  // came. The console stays null when none was opened.
  ProgramEnding ending;
  std::unique_ptr<terminal::Console> console;
  UndoOutcome undone;
  try {
    if (options.undo) {
      // Called only when the undo takes in more than the newest entry. A console is opened here
      // and not earlier, so an undo without a question leaves the terminal untouched.
      undone = UndoCommand(options.undoEntry, [&](const std::string& question) {
        if (options.yes) return UndoAnswer::kYes;
        // A key script answers in place of the user, so the streams need to be a terminal only
        // when there is no script.
        if (options.keysFile.empty() && !terminal::StandardStreamsAreTerminal()) return UndoAnswer::kCannotAsk;
        console = MakeConsole(options);
        terminal::SetActiveConsole(console.get());
        return AskInProgramBox(question) ? UndoAnswer::kYes : UndoAnswer::kNo;
      });
      ending.status = undone.status;
    } else {
      console = MakeConsole(options);
      terminal::SetActiveConsole(console.get());
      RunProgram(options.hostText);
    }
  } catch (...) {
    ending = EndingFor(std::current_exception());
  }
  // The screen belongs to the console, so its text has to be copied before the console is
  // destroyed. This happens after an error too.
  std::string lastScreen = console ? ScreenRows(console->Screen()) : "";
  // Detached first, so that the active pointer never refers to a destroyed console.
  terminal::SetActiveConsole(nullptr);
  console.reset();  // gives the terminal back before the report is printed
  if (!ending.report.empty()) std::fprintf(stderr, "%s\n", ending.report.c_str());
  if (!undone.output.empty()) std::fputs(undone.output.c_str(), undone.status == 0 ? stdout : stderr);
  if (!lastScreen.empty() && !options.screenFile.empty()) {
    try {
      platform::WriteUserFile(options.screenFile, lastScreen, "the screen file");
    } catch (const platform::UserFileError& error) {
      std::fprintf(stderr, "Booktune stopped: %s\n", error.what());
      // An earlier failure keeps its own status: 130 stays 130, and only a 0 becomes 1.
      if (ending.status == 0) ending.status = 1;
    }
  }
  return ending.status;
}

}  // namespace booktune::shell
