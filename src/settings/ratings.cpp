/*
 * Edits the rating points and the winning streak rules through the shared settings dialog, with
 * keys divided between the circuit's file and the main folder's. Six check boxes stand for the
 * single streak importance key: its own reader turns the number into a tick, and its own writer
 * turns the ticks back into a number. The reader only ever sets a tick, so it depends on the boxes
 * having been emptied before the fill.
 */
#include "settings/ratings.h"

#include <vector>

#include "platform/text_rules.h"
#include "settings/settings_dialog.h"
#include "ui/dialog.h"

namespace booktune::settings {

const std::string_view kRatingsLayout =
    "18,62,1,19,15,\"oc\",\"|+5+6+7+8+9+10+|\",ringnote.hlp\n"
    "3,22,\"&Ignore Titles In Overall Ratings\",-2,\"\",7269\n"
    "5,34,\"&Bonus Points Per Win\",4,\"\",7373\n"
    "6,30,\"&Points Deducted Per Loss\",4,\"\",7502\n"
    "7,31,\"Bonus Awarded Per &Title\",5,\"\",7628\n"
    "10,23,\"&0\",-2,\"\",-1\n"
    "10,29,\"&1\",-2,\"\",-1\n"
    "10,35,\"&2\",-2,\"\",-1\n"
    "10,41,\"&3\",-2,\"\",-1\n"
    "10,47,\"&4\",-2,\"\",-1\n"
    "10,53,\"&5\",-2,\"\",-1\n"
    "12,30,\"Draw Ends Winning Strea&k\",-2,\"\",7727\n"
    "14,24,\"Points for &Elimination Matches\",-2,\"\",7910\n"
    "17,46,\"&Cancel\",-1,\"\",-1\n"
    "17,56,\"&OK\",-1,\"\",-1\n"
    "9,22,\"Winning Streak Influence:\",-3,\"\",7822\n";

namespace {

// Controls 5 to 10, one exclusive group in the layout's header; the next key in the table
// therefore starts at control 11.
constexpr int kStreakBoxes = 6;  // importance 0 to 5, boxes `control` to `control` + 5

// One key shown as six boxes: importance w ticks box w; any other value, or none stored,
// ticks none.
void ReadStreakImportance(const SettingsKey& entry) {
  std::string stored = ReadEntry(entry);
  // Without this return an absent key would read as 0 and tick the first box.
  if (stored.empty()) return;
  int importance = platform::Val(stored);
  // A stored 3 ticks control 5 + 3 = 8. The range test protects the neighbours: 6 would land on
  // the draw switch (control 11), -1 on the title bonus (control 4).
  if (importance >= 0 && importance < kStreakBoxes)
    ui::DialogValues()[size_t(entry.control + importance)] = "1";
}

// The smallest ticked box, or 0 when none is ticked.
void WriteStreakImportance(const SettingsKey& entry, config::ConfigChange& change) {
  int importance = 0;
  // Counting down lets the smallest ticked box win: with 2 and 4 ticked, importance becomes 4,
  // then 2. With none ticked, 0 is written, so the next opening shows box 0 ticked.
  for (int k = kStreakBoxes - 1; k >= 0; --k)
    if (platform::DecimalVal(ui::DialogValues()[size_t(entry.control + k)]) != 0) importance = k;
  WriteEntry(entry, std::to_string(importance), change);
}

const std::vector<SettingsKey>& RatingsKeys() {
  const std::string main(kMainConfig);
  static const std::vector<SettingsKey> keys = {
      {.control = 1, .file = main, .key = "IgnoreTitlesInGlobalRatings"},
      {.control = 2, .key = "AddPointsForWin", .defaultValue = "500"},
      {.control = 3, .key = "DeductPointsForLoss", .defaultValue = "250"},
      {.control = 4, .key = "TitleBonusValue", .defaultValue = "10000"},
      {.control = 5, .file = main, .key = "WinningStreakImportance", .read = ReadStreakImportance,
       .write = WriteStreakImportance},
      {.control = 11, .file = main, .key = "DrawsEndStreak"},
      {.control = 12, .key = "AwardPointsForEliminationMatches"},
  };
  return keys;
}

}  // namespace

void Ratings() {
  SettingsDialog({.layout = kRatingsLayout, .keys = RatingsKeys(), .clearFrom = 1, .clearTo = 50});
}

}  // namespace booktune::settings
