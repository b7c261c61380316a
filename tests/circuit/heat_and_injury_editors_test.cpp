/*
 * Drives the heat and injury editors with scripted keys and checks the screen cells they draw and
 * the bytes they leave in card.wht and card.inj. Pick(n) chooses by place in the list sorted by
 * name, while the tables and files go by record number, so expected values must be mapped: Strix
 * is fourth in the list but record 1. RunUntilIdle serves the checks of a list or box still open,
 * Run those of a finished edit. Both editors write only for a change, and a write replaces the
 * lines before a Ctrl+Z but keeps the bytes from it on.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "circuit/heat_editor.h"
#include "circuit/injury_editor.h"
#include "circuit/wrestler_editor_fixture.h"
#include "terminal/scripted_console.h"

namespace booktune::circuit {
namespace {

using namespace std::string_literals;

using testing::CrLf;
using testing::HeatFile;
using testing::ReadFile;
using testing::WriteFile;

class HeatAndInjuryTest : public testing::WrestlerEditorTest {
 protected:
  // The input box's field (row 13 or 14 for a prompt of two lines, from column 40).
  std::string Field() const { return Cells(14, 40, 42); }
  std::string Screen() { return Console().ScreenText(); }
};

// ---------------------------------------------------------------------------------------
// Heat

TEST_F(HeatAndInjuryTest, TheHeatListShowsTheHeatRightAlignedToTwo) {
  // Record 2 is Arv, first in the list. His three digits push the name one cell to the right of
  // the others.
  Circuit().WrestlerHeat[2] = 123;  // wider than its column: shown whole
  RunUntilIdle(HeatEditor, "");
  EXPECT_EQ(Cells(2, 12, 21), "  123 Arv ");
  EXPECT_EQ(Cells(3, 12, 21), "   1 Brom ");
  EXPECT_EQ(Cells(5, 12, 21), "   4 Strix");
  EXPECT_EQ(Cells(6, 12, 21), "  10 Vanta");
}

TEST_F(HeatAndInjuryTest, ARejectedHeatIsShownAgainUntilOneFromOneToTen) {
  RunUntilIdle(HeatEditor, Pick(4));
  EXPECT_NE(Screen().find(" Change Wrestler Heat "), std::string::npos) << Screen();
  EXPECT_NE(Screen().find("What should this wrestler's base heat"), std::string::npos) << Screen();
  EXPECT_EQ(Field(), "4█ ");
  // A rejected entry comes back as typed, not as the old heat, with the cursor block behind it. An
  // empty field is rejected here as well, whereas in the injury editor it ends the injury.
  RunUntilIdle(HeatEditor, Pick(4) + "{Ctrl+Backspace}11{Enter}");
  EXPECT_EQ(Field(), "11█");
  RunUntilIdle(HeatEditor, Pick(4) + "{Ctrl+Backspace}{Enter}");
  EXPECT_EQ(Field(), "█  ");
  RunUntilIdle(HeatEditor, Pick(4) + "{Ctrl+Backspace}0{Enter}");
  EXPECT_EQ(Field(), "0█ ");
  EXPECT_EQ(ReadFile("card.wht"), testing::HeatFile({4, 6, 10, 1, 7}));

  // One call goes through two rejections, 11 and the empty field, before 9 is taken. Strix is
  // record 1, hence the first number of the file.
  Run(HeatEditor, Pick(4) + "{Ctrl+Backspace}11{Enter}{Ctrl+Backspace}{Enter}{Backspace}9{Enter}");
  EXPECT_EQ(ReadFile("card.wht"), testing::HeatFile({9, 6, 10, 1, 7}));
  EXPECT_EQ(Circuit().WrestlerHeat[1], 9);
}

TEST_F(HeatAndInjuryTest, TheHeatFileIsWrittenOnlyForAChange) {
  // As the simulation may have left it: no blanks, and a line more than there are records.
  const std::string asLeft = CrLf({"4", "6", "10", "1", "7", "3"});
  // A rewrite would lose the sixth line even if all numbers stayed equal, so comparing the bytes
  // proves that none took place. The real change further down, Arv's 6 to 1, does drop it.
  WriteFile("card.wht", asLeft);
  Run(HeatEditor, "{Enter}");
  Run(HeatEditor, Pick(5) + "{Enter}");
  Run(HeatEditor, Pick(5) + "{Ctrl+Backspace}10{Enter}");
  EXPECT_EQ(ReadFile("card.wht"), asLeft);
  Run(HeatEditor, Pick(1) + "{Ctrl+Backspace}1{Enter}");
  EXPECT_EQ(ReadFile("card.wht"), testing::HeatFile({4, 1, 10, 1, 7}));
  // No temporary is left behind (the screen save files aside).
  std::vector<std::string> names;
  for (const std::string& name : testing::FolderNames())
    if (name.rfind("tpcopy.", 0) != 0) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"card.inj", "card.wht", "circdb.dat"}));
}

// ---------------------------------------------------------------------------------------
// Injuries

TEST_F(HeatAndInjuryTest, TheInjuryListNamesTheCardsOfTheInjuredOnly) {
  // The row of an uninjured wrestler must be blank behind the name, so 54 cells are compared for
  // Arv: three letters and 51 blanks.
  RunUntilIdle(InjuryEditor, "");
  EXPECT_EQ(Cells(2, 14, 67), "Arv" + std::string(51, ' '));
  EXPECT_EQ(Cells(3, 14, 46), "Brom (out of action for 12 cards)");
  EXPECT_EQ(Cells(6, 14, 47), "Vanta (out of action for  3 cards)");
  EXPECT_EQ(InjuryListText(5), "Vanta (out of action for  3 cards)");
  Circuit().WrestlerInjury[1] = 250;  // wider than its column: shown whole
  EXPECT_EQ(InjuryListText(4), "Strix (out of action for 250 cards)");
}

// The file consists of pairs of lines, a wrestler and his number of cards. A rewrite puts the
// record number in place of a name and goes in ascending order: Strix, record 1, comes before
// Vanta, record 3, and Brom, record 4.
TEST_F(HeatAndInjuryTest, InjuryChangesRewriteTheFileByRecordNumbers) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> file;
  } cases[] = {
      // card.inj named Vanta by his name and Brom by his record number.
      {"0 ends Vanta's injury", Pick(5) + "{Ctrl+Backspace}0{Enter}", {" 4", " 12"}},
      {"an empty entry ends it too", Pick(5) + "{Ctrl+Backspace}{Enter}", {" 4", " 12"}},
      {"Strix injured", Pick(4) + "{Ctrl+Backspace}24{Enter}", {" 1", " 24", " 3", " 3", " 4", " 12"}},
      {"25 rejected", Pick(4) + "{Ctrl+Backspace}25{Enter}{Ctrl+Backspace}2{Enter}",
       {" 1", " 2", " 3", " 3", " 4", " 12"}},
      {"-1 rejected", Pick(2) + "{Ctrl+Backspace}-1{Enter}{Ctrl+Backspace}5{Enter}", {" 3", " 3", " 4", " 5"}},
  };
  // Fresh undoes the case before: the third one still expects Vanta's injury, which the first two
  // ended.
  for (const Case& c : cases) {
    Fresh();
    Run(InjuryEditor, c.script);
    EXPECT_EQ(ReadFile("card.inj"), CrLf(c.file)) << c.name;
  }
}

TEST_F(HeatAndInjuryTest, ARejectedInjuryIsShownAgain) {
  RunUntilIdle(InjuryEditor, Pick(5));
  EXPECT_NE(Screen().find(" Edit Injury "), std::string::npos) << Screen();
  EXPECT_EQ(Field(), "3█ ");
  RunUntilIdle(InjuryEditor, Pick(5) + "{Ctrl+Backspace}25{Enter}");
  EXPECT_EQ(Field(), "25█");
}

TEST_F(HeatAndInjuryTest, NobodyInjuredLeavesAnEmptyFileAndNoChangeNoWrite) {
  Run(InjuryEditor, Pick(5) + "{Enter}");  // unchanged
  Run(InjuryEditor, "{Enter}");            // the cancel entry
  // Vanta still standing there by name shows that nothing was written, for a rewrite would have
  // turned the name into 3.
  EXPECT_EQ(ReadFile("card.inj"), CrLf({"Vanta", " 3", " 4", " 12"}));
  Run(InjuryEditor, Pick(5) + "{Ctrl+Backspace}0{Enter}");
  Run(InjuryEditor, Pick(2) + "{Ctrl+Backspace}0{Enter}");
  EXPECT_EQ(ReadFile("card.inj"), "");
  EXPECT_TRUE(std::filesystem::exists("card.inj"));
}

TEST_F(HeatAndInjuryTest, WithoutAnInjuryFileTheFirstInjuryMakesIt) {
  std::filesystem::remove("card.inj");
  // Loading again takes the injuries of the removed file out of memory, so that the first write
  // lists Arv, record 2, alone.
  LoadWrestlerData();
  Run(InjuryEditor, Pick(1) + "{Ctrl+Backspace}0{Enter}");  // 0 for 0: no change
  EXPECT_FALSE(std::filesystem::exists("card.inj"));
  Run(InjuryEditor, Pick(1) + "{Ctrl+Backspace}6{Enter}");
  EXPECT_EQ(ReadFile("card.inj"), CrLf({" 2", " 6"}));
}

// ---------------------------------------------------------------------------------------
// Both files

TEST_F(HeatAndInjuryTest, WhatStandsAfterACtrlZIsCarriedAlongByARewrite) {
  // The s suffix keeps the NUL byte and the text behind it, where a plain C string would end. The
  // lines of 9 look like data, yet must be neither read nor altered.
  const std::string rest = "\x1a 9\r\n 9\r\nnot read \x1a\x00 by anyone"s;
  struct Case {
    const char* name;
    const char* file;
    std::string before;  // the file's text up to the Ctrl+Z
    Editor editor;
    std::string script;
    std::string after;
  } cases[] = {
      {"heat", "card.wht", HeatFile({4, 6, 10, 1, 7}), HeatEditor, Pick(1) + "{Ctrl+Backspace}9{Enter}",
       HeatFile({4, 9, 10, 1, 7})},
      {"heat with lines after the counted ones", "card.wht", HeatFile({4, 6, 10, 1, 7, 3}), HeatEditor,
       Pick(1) + "{Ctrl+Backspace}9{Enter}", HeatFile({4, 9, 10, 1, 7})},
      {"injuries", "card.inj", CrLf({"Vanta", " 3", " 4", " 12"}), InjuryEditor,
       Pick(5) + "{Ctrl+Backspace}0{Enter}", CrLf({" 4", " 12"})},
  };
  for (const Case& c : cases) {
    Fresh();
    WriteFile(c.file, c.before + rest);
    Run(c.editor, c.script);
    EXPECT_EQ(ReadFile(c.file), c.after + rest) << c.name;
  }
}

}  // namespace
}  // namespace booktune::circuit
