/*
 * Runs the push editor with scripted keys and checks its list, its input box and the records of
 * the database afterwards. The first key is n to pick one wrestler or y for a list with marks,
 * where a confirmation follows the new value. A push from 1 to 100 goes into the record's second
 * line, and the database as it was before is kept as circdb.old.
 */
#include "circuit/push_editor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "circuit/wrestler_editor_fixture.h"
#include "platform/file_error.h"
#include "terminal/scripted_console.h"
#include "support/table_case.h"

namespace booktune::circuit {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

class PushEditorTest : public testing::OneEditorTest<PushEditor> {
 protected:
  // The text in the input box's field (row 13, from column 40).
  std::string Field() const { return Cells(13, 40, 43); }
};

TEST_F(PushEditorTest, TheListShowsThePushRightAlignedBeforeTheName) {
  // Record 5 is Lev: the table goes by record number, the rows by name.
  Circuit().WrestlerPush[5] = 1234;  // wider than its column: shown whole
  RunUntilIdle("n");
  EXPECT_EQ(Cells(2, 12, 22), "   65 Arv  ");
  EXPECT_EQ(Cells(3, 12, 22), "    3 Brom ");
  EXPECT_EQ(Cells(4, 12, 22), "  1234 Lev ");
  EXPECT_EQ(Cells(5, 12, 22), "   80 Strix");
}

TEST_F(PushEditorTest, APushOutOfRangeBringsThePromptBackWithTheOldValue) {
  RunUntilIdle("n" + testing::WrestlerEditorTest::Pick(4));
  EXPECT_NE(Console().ScreenText().find("To which value would you like to change the push ?"), std::string::npos)
      << Console().ScreenText();
  EXPECT_NE(Console().ScreenText().find(" Change Push "), std::string::npos);
  EXPECT_EQ(Field(), "80█ ");
  // Text without a number is rejected like a number out of range. The box returns with the stored
  // 80, so what was typed is lost, unlike in the heat editor.
  for (const char* typed : {"0", "101", "-3", "abc"}) {
    RunUntilIdle("n" + Pick(4) + "{Ctrl+Backspace}" + typed + "{Enter}");
    EXPECT_EQ(Field(), "80█ ") << typed;
    EXPECT_TRUE(DatabaseUnchanged()) << typed;
  }
  Run("n" + Pick(4) + "{Ctrl+Backspace}0{Enter}{Ctrl+Backspace}101{Enter}{Ctrl+Backspace}55{Enter}");
  EXPECT_EQ(RecordLine(1, 2), "55");
  EXPECT_EQ(Circuit().WrestlerPush[1], 55);
  EXPECT_EQ(ReadFile("circdb.old"), database_);
}

TEST_F(PushEditorTest, TheRangeEndsAreAccepted) {
  // A fraction is rounded before it is stored, 7.5 to 8, and a leading blank is dropped.
  const std::vector<testing::TestCase<std::string_view, std::string_view>> cases = {
      {"1", "1"}, {"100", "100"}, {"7.5", "8"}, {" 42", "42"}};
  testing::ForEachCase(cases, [&](std::string_view typed, std::string_view line2) {
    Fresh();
    Run("n" + Pick(2) + "{Ctrl+Backspace}" + std::string(typed) + "{Enter}");
    EXPECT_EQ(RecordLine(4, 2), line2);
    EXPECT_EQ(RecordLine(4, 3), "12");
  });
}

TEST_F(PushEditorTest, NothingIsWrittenWithoutAChange) {
  // An empty entry gives up the edit, even after a rejected one, instead of being rejected itself.
  ExpectNoChange(&CircuitTables::WrestlerPush,
                 {
                     {"the cancel entry", "n{Enter}"},
                     {"nothing marked", "y{Enter}"},
                     {"an empty entry", "n" + Pick(4) + "{Ctrl+Backspace}{Enter}"},
                     {"blanks only", "n" + Pick(4) + "{Ctrl+Backspace}  {Enter}"},
                     {"an empty entry after a rejected one",
                      "n" + Pick(4) + "{Ctrl+Backspace}0{Enter}{Ctrl+Backspace}{Enter}"},
                     {"the same push", "n" + Pick(4) + "{Enter}"},
                     {"the same push typed anew", "n" + Pick(4) + "{Ctrl+Backspace}80{Enter}"},
                     {"No to the confirmation", "y{Home}{Right}{Right}{Enter}50{Enter}n"},
                 });
}

// {Right} marks a name and moves on to the next, so the {Down} behind it skips one: Arv marked,
// Brom skipped, Lev marked, Strix skipped, Vanta marked.
TEST_F(PushEditorTest, SeveralWrestlersGetTheSamePushEvenThoseThatHadIt) {
  // Arv (65), Lev (40) and Vanta (70) marked; the field starts empty.
  RunUntilIdle("y{Home}{Right}{Down}{Right}{Down}{Right}{Enter}");
  EXPECT_EQ(Field(), "█   ");
  Run("y{Home}{Right}{Down}{Right}{Down}{Right}{Enter}70{Enter}y");
  EXPECT_EQ(RecordLine(2, 2), "70");
  EXPECT_EQ(RecordLine(5, 2), "70");
  EXPECT_EQ(RecordLine(3, 2), "70");
  EXPECT_EQ(RecordLine(1, 2), "80");
  EXPECT_EQ(RecordLine(4, 2), "3");
  EXPECT_EQ(ReadFile("circdb.old"), database_);
}

TEST_F(PushEditorTest, ADatabaseThatCannotBeReplacedEndsWithTheErrorAndStaysWhole) {
  // A folder under that name makes the write fail before circdb.dat is moved aside, so the current
  // database keeps its bytes and no backup appears.
  fs::create_directory("circdb.new");  // the new database cannot be made
  Keys("n" + Pick(4) + "{Ctrl+Backspace}55{Enter}");
  EXPECT_THROW(PushEditor(), platform::FileError);
  EXPECT_EQ(ReadFile("circdb.dat"), database_);
  EXPECT_FALSE(fs::exists("circdb.old"));
}

}  // namespace
}  // namespace booktune::circuit
