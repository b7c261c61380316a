/*
 * Checks the match times dialog from its first fill to the keys it writes. The tests set up the
 * circuit's file and the main folder's file, open the dialog, read its cells or press OK, and then
 * read the circuit's file back. They fix which file a value comes from, when a default steps in
 * and how an untouched box is stored. The main folder's file is a source of values here and must
 * come out unchanged.
 */
#include "settings/match_times.h"

#include "config/config_store.h"
#include "settings/settings_test.h"

namespace booktune::settings {
namespace {

using MatchTimesTest = SettingsTest;

// The value cells of the fields: label column + label length + 1, as wide as the field.
constexpr struct {
  // Columns count from the first cell of the value, and a width of 3 at column 63 is a tick box
  // with its brackets.
  int row, column, width;
} kFields[] = {{3, 38, 4},  {4, 38, 4},  {5, 38, 4},  {6, 38, 4},  {7, 38, 4},  {8, 38, 4},
               {9, 63, 3},  {9, 38, 4},  {10, 63, 3}, {12, 39, 4}, {13, 39, 4}, {15, 38, 4},
               {17, 38, 2}};

// In the same order as kFields and the list of shown values, because the loop below pairs them by
// index: entry 6 is the box at row 9, column 63. An entry moved in one list must move in all
// three.
const char* const kKeys[] = {"TimeLimitSingles",    "TimeLimitTag",      "TimeLimitXMan",
                             "TimeLimitTriangle",   "TimeLimitFourWay",  "TimeLimitHandicap",
                             "TimeLimitAllActivate", "TimeLimitAll",     "TimeLimitAddTimeMultiple",
                             "WarGamesPeriodOne",   "WarGamesPeriodOther", "RoyalRumblePeriods",
                             "MatchLength"};

TEST_F(MatchTimesTest, EmptyFilesShowTheDefaultsAndOkWritesAllThirteenKeys) {
  SetCircuitConfig("");
  SetMainConfig("");
  RunUntilIdle(MatchTimes, "");
  // The last four fields have no default, so they show blanks over their whole width.
  const char* const shown[] = {"1200", "1800", "1800", "1800", "1800", "1500", "[ ]",
                               "1500", "[X]",  "    ", "    ", "    ", "  "};
  for (int i = 0; i < 13; ++i) {
    const auto& f = kFields[i];
    // The end column is included, so a field of width 4 at column 38 is read from 38 to 41.
    EXPECT_EQ(Cells(f.row, f.column, f.column + f.width - 1), shown[i]) << kKeys[i];
  }

  Keys("o");
  MatchTimes();
  // An untouched box without a stored key is written empty, not as 0, while the box ticked by
  // default is written as 1.
  EXPECT_EQ(CircuitConfig(),
            Lines({"TimeLimitSingles=1200", "TimeLimitTag=1800", "TimeLimitXMan=1800",
                   "TimeLimitTriangle=1800", "TimeLimitFourWay=1800", "TimeLimitHandicap=1500",
                   "TimeLimitAllActivate=", "TimeLimitAll=1500", "TimeLimitAddTimeMultiple=1",
                   "WarGamesPeriodOne=", "WarGamesPeriodOther=", "RoyalRumblePeriods=",
                   "MatchLength="}));
  EXPECT_EQ(MainConfig(), "") << "the main folder's file is never written";
}

TEST_F(MatchTimesTest, ThePeriodsComeFromOneFileAndTheLengthFallsBack) {
  // These numbers differ from those in the circuit files below, so each result tells which file it
  // came from.
  const std::string main = Lines({"WarGamesPeriodOne=7", "WarGamesPeriodOther=8",
                                  "RoyalRumblePeriods=9", "MatchLength=4"});
  const struct {
    const char* name;
    std::string circuit;
    const char *one, *other, *rumble, *length;
  } cases[] = {
      {"no Royal Rumble periods: all three from the main folder",
       Lines({"WarGamesPeriodOne=5", "WarGamesPeriodOther=6", "MatchLength=2"}), "7", "8", "9", "2"},
      {"Royal Rumble periods in the circuit: all three from it, even empty ones",
       Lines({"WarGamesPeriodOther=6", "RoyalRumblePeriods=3"}), "", "6", "3", "4"},
      {"nothing in the circuit", "", "7", "8", "9", "4"},
  };
  // RoyalRumblePeriods in the circuit's file decides for all three periods. In the first case it
  // is absent, so the circuit's 5 and 6 give way to 7 and 8. In the second it is 3, so
  // WarGamesPeriodOne stays empty although the main file has 7. MatchLength is looked up by
  // itself: 2 from the circuit if it is there, otherwise 4 from the main file.
  for (const auto& c : cases) {
    SetCircuitConfig(c.circuit);
    SetMainConfig(main);
    Keys("o");
    MatchTimes();
    EXPECT_EQ(config::ReadConfigKey("zab.cnf", "WarGamesPeriodOne"), c.one) << c.name;
    EXPECT_EQ(config::ReadConfigKey("zab.cnf", "WarGamesPeriodOther"), c.other) << c.name;
    EXPECT_EQ(config::ReadConfigKey("zab.cnf", "RoyalRumblePeriods"), c.rumble) << c.name;
    EXPECT_EQ(config::ReadConfigKey("zab.cnf", "MatchLength"), c.length) << c.name;
    EXPECT_EQ(MainConfig(), main) << c.name;
  }
}

TEST_F(MatchTimesTest, StoredValuesAreShownAndEditsWritten) {
  SetCircuitConfig(Lines({"TimeLimitTag=900", "TimeLimitAllActivate=1", "TimeLimitAddTimeMultiple=0",
                          "RoyalRumblePeriods=90"}));
  SetMainConfig("");
  RunUntilIdle(MatchTimes, "");
  EXPECT_EQ(Cells(4, 38, 41), "900 ");
  EXPECT_EQ(Cells(9, 63, 65), "[X]");
  EXPECT_EQ(Cells(10, 63, 65), "[ ]") << "a stored 0 is not replaced by the default";
  EXPECT_EQ(Cells(15, 38, 41), "90  ");

  // Singles: 600; Activate off; Add Time on; typical length 7.
  Keys("s{Ctrl+Backspace}600{Enter}ady{Ctrl+Backspace}7{Enter}o");
  MatchTimes();
  EXPECT_EQ(config::ReadConfigKey("zab.cnf", "TimeLimitSingles"), "600");
  // A box the user unticks is stored as 0, unlike the untouched box without a key, which is stored
  // empty.
  EXPECT_EQ(config::ReadConfigKey("zab.cnf", "TimeLimitAllActivate"), "0");
  EXPECT_EQ(config::ReadConfigKey("zab.cnf", "TimeLimitAddTimeMultiple"), "1");
  EXPECT_EQ(config::ReadConfigKey("zab.cnf", "MatchLength"), "7");
  // The script does not visit this field, so OK must write back the value it was filled with.
  EXPECT_EQ(config::ReadConfigKey("zab.cnf", "TimeLimitTag"), "900");
}

}  // namespace
}  // namespace booktune::settings
