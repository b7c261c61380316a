/*
 * Checks how a booking default is coded, without opening a dialog. Bit 1 of the stored number says
 * whether the default is applied and bit 0 whether it is on. One function unpacks the number into
 * box texts and the other packs the boxes again, without needing the off box, which is the
 * opposite of the on box.
 */
#include "settings/booking_defaults.h"

#include <gtest/gtest.h>

namespace booktune::settings {
namespace {

TEST(BookingDefaults, AStoredValueShowsItsTwoBits) {
  // Text is read as a number and cut to a whole one before its bits are taken: 2.9 becomes 2,
  // binary 10, so applied and off. Text that is no number counts as 0.
  const struct {
    const char* stored;
    const char *apply, *off, *on;
  } cases[] = {
      {"", "", "1", ""},     // absent: not applied, off
      {"0", "", "1", ""},    {"1", "", "", "1"},   {"2", "1", "1", ""},
      {"3", "1", "", "1"},   {"5", "", "", "1"},   // 101: only the two low bits count
      {"6", "1", "1", ""},   {" 3 ", "1", "", "1"}, {"2.9", "1", "1", ""},
      {"x", "", "1", ""},    {"-1", "1", "", "1"}, // all bits set
  };
  for (const auto& c : cases) {
    BookingBoxes boxes = BookingBoxesFor(c.stored);
    EXPECT_EQ(boxes.apply, c.apply) << c.stored;
    EXPECT_EQ(boxes.off, c.off) << c.stored;
    EXPECT_EQ(boxes.on, c.on) << c.stored;
  }
}

TEST(BookingDefaults, TheBoxesGiveTwiceApplyPlusOn) {
  const struct {
    const char *apply, *on;
    std::int64_t value;
  } cases[] = {{"", "", 0}, {"0", "0", 0}, {"", "1", 1}, {"1", "", 2}, {"1", "1", 3}, {"1", "0", 2}};
  // An unticked box may be empty or "0"; both add nothing to the sum.
  for (const auto& c : cases) EXPECT_EQ(BookingValue(c.apply, c.on), c.value) << c.apply << "/" << c.on;
}

TEST(BookingDefaults, KeysAreNumberedWithoutLeadingZeros) {
  EXPECT_EQ(BookingDefaultKey(1), "BookingDefault1");
  EXPECT_EQ(BookingDefaultKey(24), "BookingDefault24");
}

}  // namespace
}  // namespace booktune::settings
