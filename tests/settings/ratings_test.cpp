/*
 * Drives the ratings dialog and the comments dialog through their keys and compares the screen and
 * both configuration files. The ratings dialog divides its keys between the circuit's file and the
 * one in the main folder, so the tests set both before it opens and check both after it closes.
 * The winning streak is a row of six boxes that stand for one number, which gets a table of cases
 * of its own.
 */
#include "settings/ratings.h"

#include "config/config_store.h"
#include "settings/comments.h"
#include "settings/settings_test.h"
#include "ui/dialog.h"

namespace booktune::settings {
namespace {

using RatingsTest = SettingsTest;

TEST_F(RatingsTest, WithoutKeysTheDefaultsShowAndOkWritesTheStreakAsZero) {
  SetCircuitConfig("");
  SetMainConfig("");
  // Leftover ones would show as ticks in the streak boxes, which must all be empty here.
  for (int i = 1; i <= 60; ++i) ui::DialogValues()[size_t(i)] = "1";  // cleared before the fill
  RunUntilIdle(Ratings, "");
  EXPECT_EQ(Cells(5, 55, 59), "500  ");
  EXPECT_EQ(Cells(6, 55, 59), "250  ");
  EXPECT_EQ(Cells(7, 55, 60), "10000 ");
  // The boxes stand 6 columns apart: box 0 fills columns 25 to 27 and box 5 columns 55 to 57.
  for (int k = 0; k <= 5; ++k) EXPECT_EQ(Cells(10, 25 + 6 * k, 27 + 6 * k), "[ ]") << k;
  EXPECT_EQ(Cells(9, 22, 46), "Winning Streak Influence:");

  Keys("o");
  Ratings();
  // With no box ticked the streak is written as 0, whereas the plain switches beside it are
  // written empty.
  EXPECT_EQ(MainConfig(), Lines({"IgnoreTitlesInGlobalRatings=", "WinningStreakImportance=0",
                                 "DrawsEndStreak="}));
  EXPECT_EQ(CircuitConfig(), Lines({"AddPointsForWin=500", "DeductPointsForLoss=250",
                                    "TitleBonusValue=10000", "AwardPointsForEliminationMatches="}));
}

TEST_F(RatingsTest, TheStreakImportanceBoxes) {
  // The stored text is read as a whole number and ticks the box of that number: "5.9" ticks box 5
  // and "x" counts as 0. An empty value or one outside 0 to 5, such as "9" or "-1", ticks none and
  // is written as 0 unless the script picks a box.
  struct Case {
    const char* stored;
    int ticked;          // -1: none
    const char* script;  // before OK
    const char* written;
  } cases[] = {
      {"3", 3, "", "3"},   {"3", 3, "5", "5"},  {"3", 3, "3", "3"},  // a ticked box stays ticked
      {"9", -1, "", "0"},  {"-1", -1, "", "0"}, {"9", -1, "{Alt+2}", "2"},
      {"0", 0, "", "0"},   {"", -1, "", "0"},   {"x", 0, "", "0"},   {"5.9", 5, "", "5"},
  };
  for (const Case& c : cases) {
    SetCircuitConfig("");
    // The file is written anew for each case, because OK in the case before has replaced the
    // value.
    SetMainConfig(std::string("WinningStreakImportance=") + c.stored + "\r\n");
    RunUntilIdle(Ratings, "");
    for (int k = 0; k <= 5; ++k)
      EXPECT_EQ(Cells(10, 25 + 6 * k, 27 + 6 * k), k == c.ticked ? "[X]" : "[ ]") << c.stored << " box " << k;
    Keys(std::string(c.script) + "o");
    Ratings();
    EXPECT_EQ(config::ReadConfigKey("..\\zab.cnf", "WinningStreakImportance"), c.written)
        << c.stored << " " << c.script;
  }
}

TEST_F(RatingsTest, KeysComeFromTheirOwnFilesAndCancelWritesNothing) {
  const std::string circuit = Lines({"AddPointsForWin=7", "AwardPointsForEliminationMatches=1",
                                     "IgnoreTitlesInGlobalRatings=1"});
  // AddPointsForWin is in both files with different values, so the 7 on the screen shows that the
  // circuit's file was read.
  const std::string main = Lines({"DrawsEndStreak=1", "AddPointsForWin=9"});
  SetCircuitConfig(circuit);
  SetMainConfig(main);
  RunUntilIdle(Ratings, "");
  EXPECT_EQ(Cells(5, 55, 59), "7    ");
  EXPECT_EQ(Cells(3, 55, 57), "[ ]") << "IgnoreTitlesInGlobalRatings lives in ..\\zab.cnf";
  EXPECT_EQ(Cells(12, 55, 57), "[X]");
  EXPECT_EQ(Cells(14, 55, 57), "[X]");
  Keys("ike{Alt+C}");
  Ratings();
  EXPECT_EQ(CircuitConfig(), circuit);
  EXPECT_EQ(MainConfig(), main);
}

TEST_F(RatingsTest, CommentsReadAndWriteTheirThreeSwitches) {
  const std::string circuit = Lines({"IgnoreCommentaryInResults=1", "DisableEndCommentary=2"});
  SetCircuitConfig(circuit);
  SetMainConfig("");
  RunUntilIdle(Comments, "");
  EXPECT_EQ(Cells(7, 55, 57), "[ ]");
  EXPECT_EQ(Cells(9, 55, 57), "[X]");
  // A stored 2 has a mark of its own, and the script below that flips the other two switches
  // leaves it at 2.
  EXPECT_EQ(Cells(11, 55, 57), "[■]");
  Keys("edi{Alt+C}");
  Comments();
  EXPECT_EQ(CircuitConfig(), circuit) << "Cancel";
  Keys("edio");
  Comments();
  // The two keys already there keep their lines, and the one that was absent is appended.
  EXPECT_EQ(CircuitConfig(), Lines({"IgnoreCommentaryInResults=0", "DisableEndCommentary=2",
                                    "CommentaryBetweenMatches=1"}));
  EXPECT_EQ(MainConfig(), "");
}

}  // namespace
}  // namespace booktune::settings
