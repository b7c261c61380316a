/*
 * Tests the shared settings dialog with a small layout and key table made for the purpose. An
 * entry of the table ties a control to a key and a file, and may add a default, a fallback file, a
 * transform or its own read and write functions. The dialog fills the controls from the table,
 * shows them, runs the action when a button other than OK or the cancel key closes it, and writes
 * the keys at the end unless it was cancelled. Values pass between these steps through the shared
 * ui::DialogValues(), indexed by control number. The last test checks the number rules behind the
 * transforms.
 */
#include "settings/settings_dialog.h"

#include <vector>

#include "platform/text_rules.h"
#include "settings/settings_test.h"
#include "support/table_case.h"
#include "ui/dialog.h"

namespace booktune::settings {
namespace {

// Field 1 (width 8), boxes 2 and 3, field 4 (width 8); buttons Cancel ("c"), Extra ("x") and OK.
constexpr std::string_view kLayout =
    "10,70,3,16,7,\"ocx\",\"\",ringnote.hlp\n"
    "5,12,\"&Name\",8,\"\",-1\n"
    "7,12,\"&Flag\",-2,\"\",-1\n"
    "8,12,\"&Yes\",-2,\"\",-1\n"
    "9,12,\"&Town\",8,\"\",-1\n"
    "14,30,\"&Cancel\",-1,\"\",-1\n"
    "14,42,\"E&xtra\",-1,\"\",-1\n"
    "14,55,\"&OK\",-1,\"\",-1\n";

// Control 4 shows "<" + stored + ">" and stores the shown text without the brackets.
void ReadBracketed(const SettingsKey& entry) {
  // An empty stored value shows as "<>", so the brackets tell that this function did the filling.
  ui::DialogValues()[size_t(entry.control)] = "<" + ReadEntry(entry) + ">";
}
void WriteUnbracketed(const SettingsKey& entry, config::ConfigChange& change) {
  std::string shown = ui::DialogValues()[size_t(entry.control)];
  // The size check keeps a lone "<" or ">" from being cut. "<>" becomes an empty text, and a text
  // typed without brackets, such as "Hull", is stored as it is.
  if (shown.size() >= 2 && shown.front() == '<' && shown.back() == '>')
    shown = shown.substr(1, shown.size() - 2);
  WriteEntry(entry, shown, change);
}

// The order of the entries is the order in which keys are written. Name tries the circuit's file,
// then the main one, then "Bob". Flag belongs to the main file, and Flag_NoDQ is turned round both
// on reading and on writing. The table is static, so the returned reference stays valid.
const std::vector<SettingsKey>& Keys4() {
  static const std::vector<SettingsKey> keys = {
      {.control = 1, .key = "Name", .defaultValue = "Bob", .fallbackFile = std::string(kMainConfig)},
      {.control = 2, .file = std::string(kMainConfig), .key = "Flag"},
      {.control = 3, .key = "Flag_NoDQ", .fromStored = InvertedSwitch, .toStored = InvertedSwitch},
      {.control = 4, .key = "Town", .read = ReadBracketed, .write = WriteUnbracketed},
  };
  return keys;
}

// Counts the runs of Extra for all tests of the fixture, which is why SetUp sets it back to 0.
int actions = 0;
// Receives the letter of the button that closed the dialog and changes control 1, so a test can
// see whether the value reaches the dialog shown next.
void Extra(char key) {
  ++actions;
  EXPECT_EQ(key, 'x');
  ui::DialogValues()[1] = "Ann";
}

class SettingsDialogTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    actions = 0;
  }
  void Run(std::string_view script, std::string_view cancelKey = "c") {
    Keys(script);
    SettingsDialog({.layout = kLayout, .keys = Keys4(), .cancelKey = cancelKey, .action = Extra});
  }
};

TEST_F(SettingsDialogTest, FillsInTableOrderWithFallbackDefaultsAndTransforms) {
  SetCircuitConfig(Lines({"Town=Leeds", "Flag_NoDQ=1"}));
  SetMainConfig(Lines({"Name=Main", "Flag=1"}));
  // Both scripts are empty, so the dialog is still open and waiting when its cells are read.
  RunUntilIdle([&] { Run(""); }, "");
  EXPECT_EQ(Cells(5, 12, 24), "Name Main    ") << "from the main folder's file";
  EXPECT_EQ(Cells(7, 17, 19), "[X]");
  EXPECT_EQ(Cells(8, 16, 18), "[ ]") << "a stored 1 of an inverted switch shows unticked";
  EXPECT_EQ(Cells(9, 12, 24), "Town <Leeds> ");
}

TEST_F(SettingsDialogTest, OkWritesEveryKeyInTableOrderToItsOwnFile) {
  SetCircuitConfig("");
  SetMainConfig("");
  Run("o");
  // An absent Flag_NoDQ reads as empty, which is inverted to "1" and shown ticked. On OK the "1"
  // is inverted back to empty, so an untouched switch does not change its meaning.
  EXPECT_EQ(CircuitConfig(), Lines({"Name=Bob", "Flag_NoDQ=", "Town="}))
      << "a default, an absent inverted switch shown ticked and stored empty, brackets removed";
  EXPECT_EQ(MainConfig(), Lines({"Flag="}));
}

TEST_F(SettingsDialogTest, TheFallbackValueIsWrittenToTheCircuitsFile) {
  // A key that is present but empty falls back just as an absent one does.
  SetCircuitConfig("Name=\r\n");
  SetMainConfig("Name=Main\r\n");
  Run("fy{Alt+O}");
  // The "y" unticks the inverted switch, which is therefore stored as 1.
  EXPECT_EQ(CircuitConfig(), Lines({"Name=Main", "Flag_NoDQ=1", "Town="}));
  EXPECT_EQ(MainConfig(), Lines({"Name=Main", "Flag=1"}));
}

TEST_F(SettingsDialogTest, CancelWritesNothingEvenAfterAnAction) {
  const std::string circuit = Lines({"Name=Zed", "Town=York"});
  SetCircuitConfig(circuit);
  SetMainConfig("");
  Run("fxc");
  // The action has set the name to "Ann" and Flag was ticked, yet neither may reach a file after
  // the cancel.
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(CircuitConfig(), circuit);
  EXPECT_EQ(MainConfig(), "");
}

TEST_F(SettingsDialogTest, AnActionShowsTheDialogAgainWithTheEditsKept) {
  SetCircuitConfig("");
  SetMainConfig("");
  // Tick Flag, type a town, run the action (it sets the name), then OK.
  Run("ft{Home}{Ctrl+Delete}Hull{Enter}xo");
  EXPECT_EQ(actions, 1);
  // The controls are not filled again after the action: "Hull" and the tick on Flag were entered
  // before it and survive, and "Ann" from the action replaces "Bob".
  EXPECT_EQ(CircuitConfig(), Lines({"Name=Ann", "Flag_NoDQ=", "Town=Hull"}));
  EXPECT_EQ(MainConfig(), Lines({"Flag=1"}));
}

TEST_F(SettingsDialogTest, AnotherCancelKeyAndNoCancelAtAll) {
  SetCircuitConfig("");
  SetMainConfig("");
  Run("fx", "x");
  EXPECT_EQ(actions, 0) << "the cancel key never runs the action";
  EXPECT_EQ(CircuitConfig(), "");

  Keys("c");  // no cancel key and no action: every close writes
  SettingsDialog({.layout = kLayout, .keys = Keys4(), .cancelKey = ""});
  EXPECT_EQ(CircuitConfig(), Lines({"Name=Bob", "Flag_NoDQ=", "Town="}));
}

TEST_F(SettingsDialogTest, ClearsItsRangeBeforeTheFillAndPassesTheChangeHandler) {
  SetCircuitConfig("");
  SetMainConfig("");
  // Control 1 lies outside the range cleared below but is filled by its key. Control 60 is neither
  // cleared nor filled, so it must keep "old".
  for (int i = 1; i <= 60; ++i) ui::DialogValues()[size_t(i)] = "old";
  const std::vector<SettingsKey> keys = {{.control = 1, .key = "Name"}};
  std::vector<int> changed;
  Keys("fyo");
  // The handler runs once for each ticked box, with the control's number in changedControl;
  // closing with OK adds no call.
  SettingsDialog({.layout = kLayout, .keys = keys, .clearFrom = 2, .clearTo = 59,
                  .onChange = [&] { changed.push_back(ui::Dialog().changedControl); }});
  EXPECT_EQ(changed, (std::vector<int>{2, 3}));
  EXPECT_EQ(ui::DialogValues()[2], "1");
  EXPECT_EQ(ui::DialogValues()[4], "") << "cleared";
  EXPECT_EQ(ui::DialogValues()[60], "old") << "outside the range";
  // Controls 2 and 3 were ticked but have no entry in this table, so nothing is written for them.
  EXPECT_EQ(CircuitConfig(), "Name=\r\n");
}

TEST(SettingsValueRules, NumberRules) {
  using Readings = std::tuple<double, int, std::string_view>;  // decimal, whole, inverted
  // The inverted value is 1 minus the whole number, with 0 written as empty: "2" gives -1, "-1"
  // gives 2, and " 3.7x" is cut to 3 and gives -2. Reading stops at the first character that is
  // not part of a number.
  const std::vector<testing::TestCase<std::string_view, Readings>> cases = {
      {"", {0, 0, "1"}},    {"0", {0, 0, "1"}},     {"1", {1, 1, ""}},
      {"2", {2, 2, "-1"}},  {"-1", {-1, -1, "2"}},  {" 3.7x", {3.7, 3, "-2"}},
      {"N/A", {0, 0, "1"}}, {".5", {0.5, 0, "1"}},
  };
  testing::ForEachCase(cases, [](std::string_view text, const Readings& readings) {
    const auto& [numeric, whole, inverted] = readings;
    EXPECT_DOUBLE_EQ(platform::DecimalVal(text), numeric);
    EXPECT_EQ(platform::Val(text), whole);
    EXPECT_EQ(InvertedSwitch(text), inverted);
  });
  // Only an empty text takes the default; a stored "0" is a value and stays.
  EXPECT_EQ(DefaultIfEmpty("", "50"), "50");
  EXPECT_EQ(DefaultIfEmpty("0", "50"), "0");
  EXPECT_EQ(NumberOrEmpty(0), "");
  EXPECT_EQ(NumberOrEmpty(-3), "-3");
}

}  // namespace
}  // namespace booktune::settings
