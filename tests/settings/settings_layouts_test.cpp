// The layouts of the settings dialogs parse, with the controls where their dialogs' rules
// expect them.
#include <gtest/gtest.h>

#include "settings/advanced_options1.h"
#include "settings/advanced_options2.h"
#include "settings/comments.h"
#include "settings/dq_options.h"
#include "settings/match_options1.h"
#include "settings/match_options2.h"
#include "settings/match_times.h"
#include "settings/ratings.h"
#include "settings/referee_options.h"
#include "ui/dialog.h"

namespace booktune::settings {
namespace {

// A positive `kind` stands for the whole range above zero, so asking for 1 also counts controls of
// kind 2 or 5. Zero and negative kinds must match exactly.
int CountKind(const ui::DialogLayout& layout, int kind) {
  int n = 0;
  for (const auto& control : layout.controls) n += (kind > 0 ? control.kind > 0 : control.kind == kind);
  return n;
}

// In each row the fields, boxes, buttons and labels add up to `controls`, for example 11 + 2 + 1 +
// 12 = 26 for Match Times. When all the counts hold, no control of another kind can be hiding in
// the layout.
TEST(SettingsLayouts, ParseWithTheirControls) {
  const struct {
    const char* name;
    std::string_view records;
    size_t controls;
    const char* exitKeys;
    int fields, boxes, buttons, labels;
  } cases[] = {
      {"Match Times", kMatchTimesLayout, 26, "o", 11, 2, 1, 12},
      {"DQ Options", kDqOptionsLayout, 32, "ol", 18, 9, 2, 3},
      {"Referee Options", kRefereeOptionsLayout, 21, "oc", 6, 1, 2, 12},
      {"Match Options 1", kMatchOptions1Layout, 59, "oc", 0, 45, 2, 12},
      {"Match Options 2", kMatchOptions2Layout, 42, "oc", 0, 28, 2, 12},
      {"Advanced Options 1", kAdvancedOptions1Layout, 30, "ocet", 13, 13, 4, 0},
      {"Advanced Options 2", kAdvancedOptions2Layout, 9, "oc", 0, 7, 2, 0},
      {"Ratings", kRatingsLayout, 15, "oc", 3, 9, 2, 1},
      {"Comments", kCommentsLayout, 5, "oc", 0, 3, 2, 0},
  };
  for (const auto& c : cases) {
    ui::DialogLayout layout = ui::ParseDialogLayout(c.records);
    EXPECT_EQ(layout.controls.size(), c.controls) << c.name;
    // The expected keys hold one letter per button, as "ocet" does for the four of Advanced
    // Options 1, so a change to the buttons touches both columns of the table.
    EXPECT_EQ(layout.exitKeys, c.exitKeys) << c.name;
    EXPECT_EQ(CountKind(layout, 1), c.fields) << c.name;
    EXPECT_EQ(CountKind(layout, -2), c.boxes) << c.name;
    EXPECT_EQ(CountKind(layout, -1), c.buttons) << c.name;
    EXPECT_EQ(CountKind(layout, -3), c.labels) << c.name;
    // Focusable controls first: the dialogs' value numbers are their record numbers.
    for (int i = 0; i < c.fields + c.boxes; ++i)
      EXPECT_TRUE(layout.controls[size_t(i)].kind > 0 || layout.controls[size_t(i)].kind == -2)
          << c.name << " " << i + 1;
  }
}

TEST(SettingsLayouts, BookingRowsAreApplyOffAndOnBoxesUnderTheirHeadings) {
  for (std::string_view records : {kMatchOptions1Layout, kMatchOptions2Layout}) {
    ui::DialogLayout layout = ui::ParseDialogLayout(records);
    // The size tells the two layouts apart: 59 controls mean 15 rows, which use all 45 boxes, and
    // the other layout has 9 rows, which use 27 of its 28.
    const int rows = layout.controls.size() == 59 ? 15 : 9;
    for (int r = 1; r <= rows; ++r) {
      // Three records make a row, and the vector counts from zero: row 2 is at indexes 3, 4 and 5.
      const auto& apply = layout.controls[size_t(3 * r - 3)];
      const auto& off = layout.controls[size_t(3 * r - 2)];
      const auto& on = layout.controls[size_t(3 * r - 1)];
      EXPECT_NE(apply.label, "") << r;
      EXPECT_EQ(off.label, "") << r;
      EXPECT_EQ(on.label, "") << r;
      EXPECT_EQ(off.row, apply.row) << r;
      EXPECT_EQ(on.row, apply.row) << r;
      EXPECT_EQ(off.column, 38) << r;
      EXPECT_EQ(on.column, 46) << r;
    }
    // Each row's off and on boxes form a group that keeps one ticked.
    auto groups = ui::ParseCheckBoxGroups(layout.groups);
    for (int r = 1; r <= rows; ++r) {
      // An assertion, since the next lines index `groups`; too few groups end the whole test, the
      // second layout included.
      ASSERT_GE(groups.size(), size_t(r));
      // Members are record numbers counted from one, not vector indexes: row 2 gives {5, 6}, the
      // controls at indexes 4 and 5 above. The row's apply box, record 4, must stay out of the
      // group.
      EXPECT_EQ(groups[size_t(r - 1)].members, (std::vector<int>{3 * r - 1, 3 * r})) << r;
      EXPECT_TRUE(groups[size_t(r - 1)].keepOne) << r;
    }
  }
}

TEST(SettingsLayouts, SpotStemsAndAttackKeys) {
  EXPECT_EQ(DqSpotStem(1), "OutsideInterference_Tripping");
  EXPECT_EQ(DqSpotStem(4), "HoldingRopes");
  EXPECT_EQ(DqSpotStem(9), "ThrowingWrestlerOverTopRope");
  const char* const attack[] = {"AttackFaceFace", "AttackHeelFace", "AttackNeutralFace",
                                "AttackFaceHeel", "AttackHeelHeel", "AttackNeutralHeel"};
  // The keys count from one and their first word changes fastest: 2 is AttackHeelFace, 5 is
  // AttackHeelHeel.
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(AttackKey(c), attack[c - 1]) << c;
}

}  // namespace
}  // namespace booktune::settings
