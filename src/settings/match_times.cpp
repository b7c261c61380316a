/*
 * Edits the time limits, the match periods and the typical match length through the shared
 * settings dialog. Most keys are read one by one, with a default for an empty one; the three
 * periods are read as a group by the first period's reader, and the readers of the other two do
 * nothing. Writing is plain for all 13 keys, so values that came from defaults or from the main
 * folder end up in the circuit's file.
 */
#include "settings/match_times.h"

#include <vector>

#include "config/config_store.h"
#include "settings/settings_dialog.h"
#include "ui/dialog.h"

namespace booktune::settings {

// The position of a record is its control number: the 13 fields come first, in the order of the
// key table, then OK, then the labels. A record inserted among the fields would shift every key
// below it.
const std::string_view kMatchTimesLayout =
    "11,67,2,20,26,\"o\",\"\",ringnote.hlp\n"
    "3,24,\"&Singles Match\",4,\"\",15343\n"
    "4,23,\"Ta&g Team Match\",4,\"\",15343\n"
    "5,22,\"&X-Man Tag Match\",4,\"\",15343\n"
    "6,23,\"Tr&iangle Match\",4,\"\",15343\n"
    "7,23,\"Fo&ur-Way Match\",4,\"\",15343\n"
    "8,23,\"&Handicap Match\",4,\"\",15343\n"
    "9,54,\"&Activate\",-2,\"\",15404\n"
    "9,22,\"For All &Matches\",4,\"\",15404\n"
    "10,28,\"A&dd Time For Multiple-Fall Matches\",-2,\"\",15514\n"
    "12,16,\"WarGames &First Period\",4,\"\",-1\n"
    "13,15,\"WarGames O&ther Periods\",4,\"\",-1\n"
    "15,17,\"&Royal Rumble Periods\",4,\"\",-1\n"
    "17,17,\"T&ypical Match Length\",2,\"\",-1\n"
    "19,60,\"&OK\",-1,\"\",-1\n"
    "3,44,\"seconds\",-3,\"\",-1\n"
    "4,44,\"seconds\",-3,\"\",-1\n"
    "5,44,\"seconds\",-3,\"\",-1\n"
    "6,44,\"seconds\",-3,\"\",-1\n"
    "7,44,\"seconds\",-3,\"\",-1\n"
    "15,44,\"seconds\",-3,\"\",-1\n"
    "8,44,\"seconds\",-3,\"\",-1\n"
    "9,44,\"seconds\",-3,\"\",-1\n"
    "12,44,\"seconds\",-3,\"\",-1\n"
    "13,44,\"seconds\",-3,\"\",-1\n"
    "17,44,\"(1: short;\",-3,\"\",-1\n"
    "18,45,\"10: very long)\",-3,\"\",-1\n";

namespace {

constexpr int kFirstPeriod = 10;  // WarGames first period, other periods, Royal Rumble

// The three periods come from one file: the circuit's when it has Royal Rumble periods,
// else the main folder's for all three.
void ReadPeriods(const SettingsKey&) {
  // Same order as controls 10 to 12; the last key decides which file counts.
  static constexpr std::string_view kKeys[] = {"WarGamesPeriodOne", "WarGamesPeriodOther",
                                               "RoyalRumblePeriods"};
  auto& values = ui::DialogValues();
  for (int i = 0; i < 3; ++i)
    values[size_t(kFirstPeriod + i)] = config::ReadConfigKey(kCircuitConfig, kKeys[i]);
  // A circuit file with WarGamesPeriodOne but no RoyalRumblePeriods fails this test, and its first
  // period is replaced too, even by an empty value from the main folder.
  if (!values[size_t(kFirstPeriod + 2)].empty()) return;
  for (int i = 0; i < 3; ++i)
    values[size_t(kFirstPeriod + i)] = config::ReadConfigKey(kMainConfig, kKeys[i]);
}
// Must stay a real function: with a null reader the dialog would do its plain read and overwrite
// controls 11 and 12 with the circuit's values after ReadPeriods had chosen the main folder's.
void ReadWithThePeriods(const SettingsKey&) {}

const std::vector<SettingsKey>& MatchTimesKeys() {
  static const std::vector<SettingsKey> keys = {
      {.control = 1, .key = "TimeLimitSingles", .defaultValue = "1200"},
      {.control = 2, .key = "TimeLimitTag", .defaultValue = "1800"},
      {.control = 3, .key = "TimeLimitXMan", .defaultValue = "1800"},
      {.control = 4, .key = "TimeLimitTriangle", .defaultValue = "1800"},
      {.control = 5, .key = "TimeLimitFourWay", .defaultValue = "1800"},
      {.control = 6, .key = "TimeLimitHandicap", .defaultValue = "1500"},
      {.control = 7, .key = "TimeLimitAllActivate"},
      {.control = 8, .key = "TimeLimitAll", .defaultValue = "1500"},
      {.control = 9, .key = "TimeLimitAddTimeMultiple", .defaultValue = "1"},
      {.control = 10, .key = "WarGamesPeriodOne", .read = ReadPeriods},
      {.control = 11, .key = "WarGamesPeriodOther", .read = ReadWithThePeriods},
      {.control = 12, .key = "RoyalRumblePeriods", .read = ReadWithThePeriods},
      {.control = 13, .key = "MatchLength", .fallbackFile = std::string(kMainConfig)},
  };
  return keys;
}

}  // namespace

// Whatever came from the main folder's file is written into the circuit's on every close.
void MatchTimes() {
  // The empty cancel key skips the cancel test, so any exit key leads to the write. Nothing needs
  // clearing first, since the reads assign all of controls 1 to 13.
  SettingsDialog({.layout = kMatchTimesLayout, .keys = MatchTimesKeys(), .cancelKey = ""});
}

}  // namespace booktune::settings
