// The main menu: each button's label and the editor it runs. An editor joins the program
// by its line here.
#include <array>

#include "circuit/card_deletion.h"
#include "circuit/contract_editor.h"
#include "circuit/heat_editor.h"
#include "circuit/injury_editor.h"
#include "circuit/push_editor.h"
#include "circuit/queue_editor.h"
#include "circuit/renaming.h"
#include "settings/advanced_options1.h"
#include "settings/advanced_options2.h"
#include "settings/comments.h"
#include "settings/dq_options.h"
#include "settings/key_browser.h"
#include "settings/match_options1.h"
#include "settings/match_options2.h"
#include "settings/match_times.h"
#include "settings/ratings.h"
#include "settings/referee_options.h"
#include "shell/main_menu.h"

namespace booktune::shell {
namespace {

struct MenuEntry {
  const char* label;
  Editor editor;  // nullptr: the OK button, which ends the program
};

// Buttons 1 to 19, in menu order. The "~" of the last label puts OK on a row of its own.
constexpr std::array<MenuEntry, 19> kMainMenu = {{
    {"Ad&vanced Options 1", settings::AdvancedOptions1},
    {"Advanced Optio&ns 2", settings::AdvancedOptions2},
    {"Re&feree Options", settings::RefereeOptions},
    {"Match Options &1", settings::MatchOptions1},
    {"Match Options &2", settings::MatchOptions2},
    {"DQ Option&s", settings::DqOptions},
    {"Matc&h Times/Time Limits", settings::MatchTimes},
    {"Wr&estler Heat", circuit::HeatEditor},
    {"&Contracts", circuit::ContractEditor},
    {"&Pushes", circuit::PushEditor},
    {"&Injuries", circuit::InjuryEditor},
    {"R&atings", settings::Ratings},
    {"Co&mments", settings::Comments},
    {"Interference &Queues", circuit::QueueEditor},
    {"Change Circui&t Name", circuit::RenameCircuit},
    {"&Rename Title", circuit::RenameTitle},
    {"&Delete Card", circuit::DeleteCard},
    {"Bro&wse ZAB.CNF", settings::BrowseConfigKeys},
    {"~&OK", nullptr},
}};

}  // namespace

std::vector<std::string> MainMenuLabels() {
  std::vector<std::string> labels{""};  // buttons are numbered from 1
  for (const MenuEntry& entry : kMainMenu) labels.emplace_back(entry.label);
  return labels;
}

std::string MenuEntryWords(int button) {
  std::string words;
  if (button < 1 || button > int(kMainMenu.size())) return words;
  for (const char* c = kMainMenu[button - 1].label; *c != '\0'; ++c)
    if (*c != '&' && *c != '~') words += *c;
  return words;
}

Editor EditorFor(int button) {
  return button >= 1 && button <= int(kMainMenu.size()) ? kMainMenu[button - 1].editor : nullptr;
}

}  // namespace booktune::shell
