#include "circuit/contract_editor.h"

#include <gtest/gtest.h>

#include <climits>

#include "circuit/wrestler_editor_fixture.h"
#include "terminal/scripted_console.h"
#include "platform/text_rules.h"
#include "support/table_case.h"
#include "ui/dialog.h"

namespace booktune::circuit {
namespace {

using testing::ReadFile;

TEST(ContractStatusTextTest, NamedCodesFirstThenTheRanges) {
  // A named code wins over the range it lies in: 100 is "(available)", not "(100 cards)". INT_MIN
  // has no positive counterpart in an int, so its size must be worked out in a wider or unsigned
  // type.
  const std::vector<testing::TestCase<int, std::string_view>> cases = {
      {100, "(available)"},     {200, "(expired)"},         {999, "(quit)"},
      {300, "(last match)"},    {-5, "(blocked 5 cards)"},  {-1, "(blocked 1 cards)"},
      {0, "(0 cards)"},         {150, "(150 cards)"},       {12, "(12 cards)"},
      {INT_MIN, "(blocked 2147483648 cards)"}};
  testing::ForEachCase(cases, [&](int code, std::string_view text) {
    EXPECT_EQ(ContractStatusText(code), text);
  });
}

TEST(ContractLayoutTest, Parses) {
  ui::DialogLayout layout = ui::ParseDialogLayout(kContractLayout);
  EXPECT_EQ(layout.controls.size(), 10u);
  EXPECT_EQ(layout.exitKeys, "oc");
  EXPECT_EQ(ui::ParseCheckBoxGroups(layout.groups).size(), 2u);
}

class ContractDialogValuesTest : public testing::ToolkitTest {};

TEST_F(ContractDialogValuesTest, TheDialogOpensWithTheCodesValues) {
  struct Case {
    int code;
    const char* values;  // controls 1 to 7: the field, then the boxes, blank-separated
  } cases[] = {
      {12, "12 1 0 0 0 0 0"}, {0, "0 1 0 0 0 0 0"},    {-5, "5 0 1 0 0 0 0"},
      {100, " 0 0 1 0 0 0"},  {999, " 0 0 0 1 0 0"},   {200, " 0 0 0 0 1 0"},
      {300, " 0 0 0 0 0 1"},  {150, " 0 0 0 0 0 0"},
  };
  for (const Case& c : cases) {
    // The field shows a blocked code without its sign, -5 as 5 with the second box on. 150 shows
    // neither number nor box, and such a dialog reads back as 100, so the editor cannot rely on
    // the values alone to keep it.
    FillContractDialog(c.code);
    std::string values;
    // An empty field adds nothing before the first separator, which is why some expected strings
    // begin with a blank.
    for (int i = 1; i <= 7; ++i) values += (i > 1 ? " " : "") + ui::DialogValues()[size_t(i)];
    EXPECT_EQ(values, c.values) << c.code;
  }
}

TEST_F(ContractDialogValuesTest, TheNewCodeFromTheDialog) {
  struct Case {
    const char* values;  // field | hired blocked unsigned quit expired last
    int code;
  } cases[] = {
      {"100|1000000", 100},  // a contract for 100 cards is the unsigned status
      {"0|000000", 100},     // nothing chosen
      {"|000000", 100},
      {"|000100", 999},
      {"abc|000010", 200},   // no number: the boxes decide
      {"|000001", 300},
      {"|001100", 100},      // the first status box in the order of the rule wins
      {"5|000000", 5},       // neither Hired nor Blocked: hired
      {"5|010100", -5},      // the number wins over a status box
      {"2.5|100000", 2},     // the nearest whole number, halves to even
      {"3.5|010000", -4},
  };
  for (const Case& c : cases) {
    std::string text = c.values;
    size_t bar = text.find('|');
    ui::DialogValues()[1] = text.substr(0, bar);
    // Box i stands i - 1 characters after the bar, so control 2 takes the first digit and control
    // 7 the sixth.
    for (int i = 2; i <= 7; ++i) ui::DialogValues()[size_t(i)] = std::string(1, text[bar + size_t(i) - 1]);
    EXPECT_EQ(ContractCodeFromDialog(), c.code) << c.values;
  }
}

using ContractEditorTest = testing::OneEditorTest<ContractEditor>;

TEST_F(ContractEditorTest, TheListShowsEveryWrestlersStatus) {
  RunUntilIdle("n");
  // Rows follow the names while the codes are stored by record: Arv is first in the list but
  // record 2 in the database.
  EXPECT_NE(Row(2).find("  Arv (blocked 5 cards)"), std::string::npos) << Row(2);
  EXPECT_NE(Row(3).find("  Brom (12 cards)"), std::string::npos) << Row(3);
  EXPECT_NE(Row(4).find("  Lev (quit)"), std::string::npos) << Row(4);
  EXPECT_NE(Row(5).find("  Strix (available)"), std::string::npos) << Row(5);
  EXPECT_NE(Row(6).find("  Vanta (150 cards)"), std::string::npos) << Row(6);
  EXPECT_NE(Row(1).find(" Please Select A Wrestler "), std::string::npos) << Row(1);
}

TEST_F(ContractEditorTest, AnUnsignedWrestlerOpensWithTheUnsignedBoxOnAndNoNumber) {
  RunUntilIdle("n" + Pick(4));
  EXPECT_EQ(Cells(7, 49, 55), "For    ") << Row(7);
  EXPECT_EQ(Cells(7, 23, 31), "Hired [ ]");
  EXPECT_EQ(Cells(7, 34, 44), "Blocked [ ]");
  EXPECT_EQ(Cells(10, 35, 53), "Status Unsigned [X]");
  EXPECT_EQ(Cells(11, 39, 53), "Status Quit [ ]");
  EXPECT_EQ(Cells(7, 57, 61), "Cards");
}

TEST_F(ContractEditorTest, ABlockedCodeConfirmedUnchangedWritesNothing) {
  RunUntilIdle("n" + Pick(1));
  EXPECT_EQ(Cells(7, 53, 55), "5  ") << Row(7);
  EXPECT_EQ(Cells(7, 34, 44), "Blocked [X]");
  // 5 with Blocked on reads back as -5, the stored code, so OK has nothing to write.
  Run("n" + Pick(1) + "o");
  EXPECT_TRUE(DatabaseUnchanged());
}

TEST_F(ContractEditorTest, ACodeTheBoxesCannotShowIsKeptByADialogLeftAsItOpened) {
  // Vanta (record 3, sorted 5) has 150: the dialog opens with every box unchecked.
  struct Case {
    const char* name;
    int code;  // Vanta's code in the tables when the editor runs
    std::string dialogKeys;
  } cases[] = {
      {"150, OK at once", 150, "o"},
      {"150, a box checked and unchecked again", 150, "qqo"},
      {"0 cards", 0, "o"},
      {"above every status", 2147483647, "o"},
  };
  for (const Case& c : cases) {
    Fresh();
    // Only the tables get this code; circdb.dat still holds 150. An editor that wrote although
    // nothing was changed would give itself away in the file or in the table.
    Circuit().WrestlerContract[3] = c.code;
    Run("n" + Pick(5) + c.dialogKeys);
    EXPECT_TRUE(DatabaseUnchanged()) << c.name;
    EXPECT_EQ(Circuit().WrestlerContract[3], c.code) << c.name;
  }
  // A change made in that dialog is stored as before.
  Fresh();
  // One press of q leaves Quit on, where the two presses above cancel each other.
  Run("n" + Pick(5) + "qo");
  EXPECT_EQ(RecordLine(3, 3), "999");
}

TEST_F(ContractEditorTest, SingleChangesWriteLineThreeOfThatRecordOnly) {
  // Position is the place in the sorted list and record the place in the file. Lev starts as 999
  // with Quit on, so q clears that box and a 7 alone then means hired for 7 cards. Last Match
  // needs the field emptied first, because a number wins over a status box.
  struct Case {
    const char* name;
    int position;
    std::string dialogKeys;
    int record;
    const char* line3;
  } cases[] = {
      {"100 with Hired", 2, "f{Ctrl+Backspace}100{Enter}o", 4, "100"},
      {"0 with nothing chosen", 3, "qf0{Enter}o", 5, "100"},
      {"a number without Hired or Blocked", 3, "qf7{Enter}o", 5, "7"},
      {"Blocked", 2, "bo", 4, "-12"},
      {"Status Expired", 4, "eo", 1, "200"},
      {"Last Match over a number", 1, "f{Ctrl+Backspace}{Enter}lo", 2, "300"},
  };
  for (const Case& c : cases) {
    Fresh();
    Run("n" + Pick(c.position) + c.dialogKeys);
    EXPECT_EQ(RecordLine(c.record, 3), c.line3) << c.name;
    // The backup must hold the bytes from before the write.
    EXPECT_EQ(ReadFile("circdb.old"), database_) << c.name;
    EXPECT_EQ(Circuit().WrestlerContract[size_t(c.record)], platform::Val(c.line3)) << c.name;
    // Nothing else of the database changed.
    std::string expected = database_;
    std::string written = ReadFile("circdb.dat");
    for (int r = 1; r <= 5; ++r) {
      for (int k = 1; k <= 18; ++k) {
        if (k == 3 && r == c.record) continue;
        std::string old = testing::WrestlerRecordLines(Wrestlers()[size_t(r - 1)].name, "", "")[size_t(k - 1)];
        if (k == 2) old = std::to_string(Wrestlers()[size_t(r - 1)].push);
        if (k == 3) old = std::to_string(Wrestlers()[size_t(r - 1)].contract);
        EXPECT_EQ(RecordLine(r, k), old) << c.name << " record " << r << " line " << k;
      }
    }
  }
}

TEST_F(ContractEditorTest, ANumberOutsideZeroToHundredIsEditedAgainAtOnce) {
  struct Case {
    const char* typed;
  } cases[] = {{"150"}, {"-1"}, {"101"}};
  for (const Case& c : cases) {
    Fresh();
    // The field is edited again at the first poll without a key.
    Keys("n" + Pick(2) + "f{Ctrl+Backspace}" + c.typed + "{Enter}{Wait 20}{Ctrl+Backspace}40{Enter}o");
    ContractEditor();
    EXPECT_EQ(Console().BeepCount(), 1) << c.typed;
    EXPECT_EQ(RecordLine(4, 3), "40") << c.typed;
  }
}

TEST_F(ContractEditorTest, TheRejectedNumberKeepsTheButtonsAway) {
  // O while the field is edited again is typed into it, not taken as OK.
  Keys("n" + Pick(2) + "f{Ctrl+Backspace}150{Enter}{Wait 20}o{Enter}");
  // The second Enter is refused like the first, hence two beeps. The keys then run out with the
  // dialog still open, which ends the editor before any write.
  EXPECT_THROW(ContractEditor(), terminal::ScriptExhausted);
  EXPECT_EQ(Console().BeepCount(), 2);
  EXPECT_TRUE(DatabaseUnchanged());
}

TEST_F(ContractEditorTest, CancelPathsLeaveTheDatabaseAlone) {
  ExpectNoChange(&CircuitTables::WrestlerContract,
                 {
                     {"the cancel entry", "n{Enter}"},
                     {"nothing marked", "y{Enter}"},
                     {"Cancel in the dialog", "n" + Pick(2) + "f{Ctrl+Backspace}50{Enter}c"},
                     {"No to the confirmation", "y{Home}{Right}{Right}{Enter}qon"},
                 });
}

TEST_F(ContractEditorTest, SeveralWrestlersGetTheSameCodeAfterTheConfirmation) {
  // Arv, Brom and Lev marked; Lev has quit already and is written all the same. The dialog
  // opens as for an unsigned wrestler.
  RunUntilIdle("y{Home}{Right}{Right}{Right}{Enter}");
  EXPECT_EQ(Cells(10, 35, 53), "Status Unsigned [X]");
  EXPECT_EQ(Cells(7, 53, 55), "   ");
  // Each {Right} after {Home} marks one wrestler and moves on, so three of them mark positions 1
  // to 3.
  Run("y{Home}{Right}{Right}{Right}{Enter}qoy");
  EXPECT_EQ(RecordLine(2, 3), "999");
  EXPECT_EQ(RecordLine(4, 3), "999");
  EXPECT_EQ(RecordLine(5, 3), "999");
  EXPECT_EQ(RecordLine(1, 3), "100");
  EXPECT_EQ(RecordLine(3, 3), "150");
  EXPECT_EQ(ReadFile("circdb.old"), database_);
}

TEST_F(ContractEditorTest, AllMarkedWithTheSameCodeIsStillWritten) {
  Run("y{Home}{Down}{Down}{Right}{Enter}qoy");
  EXPECT_EQ(RecordLine(5, 3), "999");
  // The code was 999 before as well, so only the backup proves that a write took place. A single
  // wrestler left unchanged is not written.
  EXPECT_EQ(ReadFile("circdb.old"), database_);
}

}  // namespace
}  // namespace booktune::circuit
