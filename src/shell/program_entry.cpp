#include "shell/program_entry.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/scripted_console.h"
#include "platform/terminal_console.h"
#include "platform/user_files.h"
#include "shell/command_line.h"
#include "shell/error_report.h"
#include "shell/main_menu.h"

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
    "  --screen FILE   write the last screen as UTF-8 text rows when the run ends\n";

struct Options {
  bool help = false;
  bool version = false;
  std::string keysFile;
  std::string screenFile;
  std::string hostText;  // the host's words joined by blanks
  std::string error;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--keys" || arg == "--screen") {
      if (i + 1 >= argc) {
        options.error = arg + " needs a file name";
        break;
      }
      (arg == "--keys" ? options.keysFile : options.screenFile) = argv[++i];
    } else if (arg.rfind("--", 0) == 0) {
      options.error = "unknown option " + arg;
      break;
    } else {
      words.push_back(arg);
    }
  }
  for (size_t i = 0; i < words.size(); ++i) options.hostText += (i ? " " : "") + words[i];
  return options;
}

std::unique_ptr<platform::Console> MakeConsole(const Options& options) {
  if (options.keysFile.empty()) return std::make_unique<platform::TerminalConsole>();
  return std::make_unique<platform::ScriptedConsole>(platform::ReadUserFile(options.keysFile, "the key script"));
}

std::string ScreenRows(const platform::TextScreen& screen) {
  std::string rows;
  for (int row = 1; row <= platform::TextScreen::kRows; ++row) rows += platform::Cp437ToUtf8(screen.RowChars(row)) + '\n';
  return rows;
}

}  // namespace

int ProgramEntry(int argc, char** argv) {
  Options options = ParseOptions(argc, argv);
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
  // A file-size limit must give an error the report can name, not kill the program.
  std::signal(SIGXFSZ, SIG_IGN);

  ProgramEnding ending;
  std::unique_ptr<platform::Console> console;
  try {
    console = MakeConsole(options);
    platform::SetActiveConsole(console.get());
    RunProgram(options.hostText);
  } catch (...) {
    ending = EndingFor(std::current_exception());
  }
  std::string lastScreen = console ? ScreenRows(console->Screen()) : "";
  platform::SetActiveConsole(nullptr);
  console.reset();  // gives the terminal back before the report is printed
  if (!ending.report.empty()) std::fprintf(stderr, "%s\n", ending.report.c_str());
  if (!lastScreen.empty() && !options.screenFile.empty()) {
    try {
      platform::WriteUserFile(options.screenFile, lastScreen, "the screen file");
    } catch (const platform::UserFileError& error) {
      std::fprintf(stderr, "Booktune stopped: %s\n", error.what());
      if (ending.status == 0) ending.status = 1;
    }
  }
  return ending.status;
}

}  // namespace booktune::shell
