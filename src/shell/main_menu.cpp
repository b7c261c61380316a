#include "shell/main_menu.h"

#include "circuit/card_swap.h"
#include "circuit/circuit_data.h"
#include "config/config_store.h"
#include "lists/file_dialog.h"
#include "platform/dos_files.h"
#include "platform/history.h"
#include "platform/text_rules.h"
#include "shell/card_check.h"
#include "shell/command_line.h"
#include "shell/program_state.h"
#include "ui/buttons.h"
#include "ui/program_flow.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace booktune::shell {
namespace {

constexpr std::string_view kUpdateMessage =
    "Sorry but you need an updated version of ZAB 7. You can get it from the ZAB Homepage.";

void DrawBanner() {
  std::string banner = BannerText();
  int start = platform::Nearest(ui::kCentreColumn - banner.size() / 2.0);
  ui::Locate(ui::kBannerRow, 1);
  ui::SetColours(ui::kWindowForeground, ui::kWindowBackground);
  ui::Print(std::string(start - 1, ' '));
  ui::Print(banner);
  ui::Print(std::string(ui::kScreenColumns - (start - 1 + banner.size()), ' '));
  ui::Locate(1, 1);
  ui::SetColours(ui::kDefaultForeground, ui::kDefaultBackground);
}

// The plug-in's help file goes next to the simulation; a failure is of no consequence.
void InstallHelpFile() {
  constexpr std::string_view kSource = "..\\plugins\\ringmend\\ringnote.hlp";
  constexpr std::string_view kTarget = "..\\ringnote.hlp";
  if (!platform::FileExists(kSource)) return;
  try {
    // Installed already (every start but the first): the copy and its flushes are skipped.
    if (platform::OwnFileHolds(kTarget, platform::ReadFileBytes(kSource))) return;
    platform::CopyFile(kSource, kTarget, platform::FileKind::kOwn);
  } catch (const std::exception&) {
  }
}

void CreateFolder(const std::string& folder) {
  // The folder stands there on every start but the first; asked first, since the refusal
  // of an existing folder is an exception that costs more than the rest of the step.
  const platform::FileAttributes found = platform::FileAttributeProbe(folder);
  if (found.found == platform::FileAttributes::Found::kEntry && found.directory) return;
  try {
    platform::MakeFolder(folder);
  } catch (const std::exception&) {
  }
}

// Everything before the main menu: screen, colours, banner, help file, command line and
// the circuit tables. False when the program ends after the update message.
bool StartUp(std::string_view commandLine) {
  ResetProgramState();
  ui::InitScreen();
  config::ConfigStore().scrambleOnWrite = true;
  ui::ClearButtons();
  ui::LoadColourFile("..\\zab.ccn");
  ui::SetColours(ui::kDefaultForeground, ui::kDefaultBackground);
  ui::ClearScreen();
  DrawBanner();
  InstallHelpFile();
  HostCommandLine line = SplitCommandLine(commandLine);
  CreateFolder(line.folder);
  if (line.folder == ".") {
    ui::ShowMessage(kUpdateMessage);
    return false;
  }
  // A card deletion or title renaming cut off by a kill or a power cut is finished or
  // undone before anything reads the card files.
  // The change that was cut off, if any, takes in what its recovery does, so that undoing
  // it puts back the circuit as it was before it.
  platform::RemoveLeftoverTemporaries(".");
  platform::RemoveLeftoverTemporaries("..");
  platform::ResumeInterruptedChange();
  const circuit::SwapRecovery recovery = circuit::RecoverInterruptedSwap();
  platform::CloseOpenChange();
  if (!recovery.message.empty()) ui::ShowMessage(recovery.message);
  circuit::LoadCardList();
  int cardFault = CheckCardFiles();
  circuit::CircuitTables& tables = circuit::Circuit();
  tables.CardDatabaseCorrupt = (tables.CardDatabaseCorrupt != 0 || cardFault != 0) ? 1 : 0;
  circuit::LoadWrestlerData();
  return true;
}

// One menu entry as one change of the history: every file its editor replaces, deletes or
// renames is kept in the change's entry first.
void RunMenuEntry(int button) {
  Editor editor = EditorFor(button);
  if (editor == nullptr) return;
  platform::ChangeScope change(MenuEntryWords(button));
  try {
    editor();
  } catch (const ui::RestartProgram&) {
    change.Close();
    throw;
  }
  change.Close();
}

void MainMenuLoop() {
  while (MainMenuChoice() != "o") RunMenuEntry(ui::ChosenButton());
}

void EndProgram() {
  ui::SetColours(ui::kLightGrey, ui::kBlack);
  ui::ClearScreen();
}

}  // namespace

std::string MainMenuChoice() {
  const std::string text = std::string(19, ' ') + "Please make your choice !" + std::string(19, ' ');
  std::vector<std::string> labels = MainMenuLabels();
  return ui::ChoiceBox(2, text, int(labels.size()) - 1, labels, ui::BoxScreen::kSaveAndRestore);
}

void RunProgram(std::string_view commandLine) {
  for (;;) {
    try {
      if (!StartUp(commandLine)) return;
      MainMenuLoop();
      EndProgram();
      return;
    } catch (const ui::RestartProgram&) {
      // Every table is loaded again from the rebuilt files.
    } catch (const ui::ProgramEndRequested&) {
      return;  // Ctrl+C in the file dialog: the run ends at once, the screen as it is
    }
  }
}

}  // namespace booktune::shell
