/*
 * Checks that key scripts are parsed into DOS key strings and that a scripted console plays them
 * back step by step. The first two tests call ParseKeyScript alone; the others build a
 * ScriptedConsole, drive it with PollKey and read the mouse state through Mouse(). A poll that
 * applies a mouse event returns an empty string, so the tests count polls to stop at a known point
 * between two events.
 */
#include <gtest/gtest.h>

#include "terminal/keys.h"
#include "terminal/scripted_console.h"
#include "support/table_case.h"

namespace booktune::terminal {
namespace {

TEST(KeyScript, ParsesTextNamedKeysAndMouse) {
  const std::vector<testing::TestCase<std::string_view, std::vector<std::string>>> cases = {
      {"ab", {"a", "b"}},
      {"{Enter}{tab}{ESC}", {"\r", "\t", "\x1b"}},
      {"{Shift+Tab}{PgUp}{PgDn}", {keys::kShiftTab, keys::kPgUp, keys::kPgDn}},
      {"{Alt+E}{Alt+0}", {std::string("\0\x12", 2), std::string("\0\x81", 2)}},
      {"{Code 27}{Scan 59}", {"\x1b", std::string("\0;", 2)}},
      {"x\r\ny", {"x", "y"}},
      {"{LBrace}{RBrace}{Space}", {"{", "}", " "}},
      {"\xE2\x96\xA0", {"\xFE"}},  // ■ is CP437 254
  };
  testing::ForEachCase(cases, [&](std::string_view script, const std::vector<std::string>& keys) {
    std::vector<std::string> got;
    for (const ScriptEvent& e : ParseKeyScript(script)) {
      // A failed ASSERT leaves only this lambda, so the comparison below is skipped for that
      // script.
      ASSERT_EQ(e.kind, ScriptEvent::Kind::kKey);
      got.push_back(e.key);
    }
    EXPECT_EQ(got, keys);
  });
}

TEST(KeyScript, RejectsBadScripts) {
  // Rows run from 1 to 25 and columns from 1 to 80, so 26, 0 and 81 are refused; 300 does not fit
  // in a byte.
  for (const char* bad : {"{Nope}", "{Click 1}", "{WheelDown 3}", "{Alt+?}", "{Enter", "{Code 300}", "{Wait x}",
                          "{Click 26 1}", "{Click 0 5}", "{Move 5 81}", "{RightPress 3 0}", "{Release 30 2}",
                          "{WheelUp 0 0}"}) {
    EXPECT_THROW(ParseKeyScript(bad), KeyScriptError) << bad;
  }
}

TEST(ScriptedConsole, QuickClickIsSeenDownOnTheNextPoll) {
  ScriptedConsole console("{Click 5 38}x");
  EXPECT_EQ(console.PollKey(), "");  // press applied
  EXPECT_TRUE(console.Mouse().Down(MouseButton::kLeft));
  ButtonPress press = console.Mouse().TakePress(MouseButton::kLeft);
  EXPECT_EQ(press.row, 5);
  EXPECT_EQ(press.column, 38);
  EXPECT_EQ(press.count, 1);
  EXPECT_EQ(console.PollKey(), "");  // release applied
  EXPECT_FALSE(console.Mouse().Down(MouseButton::kLeft));
  EXPECT_EQ(console.PollKey(), "x");
}

TEST(ScriptedConsole, WheelStepsAddUpUntilTaken) {
  ScriptedConsole console("{WheelDown 7 20}{WheelDown 7 21}{WheelUp 3 4}{WheelDown 9 9}x");
  // Three polls apply +1, +1 and -1, which leaves 1 to take; the fourth wheel event stays in the
  // script until the next poll.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(console.PollKey(), "");
  EXPECT_EQ(console.Mouse().TakeWheel(), 1);
  EXPECT_EQ(console.Mouse().Position().row, 3);
  EXPECT_EQ(console.Mouse().TakeWheel(), 0);
  EXPECT_EQ(console.PollKey(), "");
  EXPECT_EQ(console.Mouse().TakeWheel(), 1);
  EXPECT_FALSE(console.Mouse().AnyDown());
  EXPECT_EQ(console.Mouse().TakePress(MouseButton::kLeft).count, 0);
  EXPECT_EQ(console.PollKey(), "x");
}

TEST(ScriptedConsole, WaitLetsTheClockRun) {
  ScriptedConsole console("{Wait 100}k");
  double start = console.Clock();
  std::string key;
  while ((key = console.PollKey()).empty()) {
  }
  EXPECT_EQ(key, "k");
  // The script gives milliseconds and the clock runs in seconds: 100 becomes 0.1.
  EXPECT_GE(console.Clock() - start, 0.1);
}

TEST(ScriptedConsole, StopsWhenTheScriptIsUsedUp) {
  ScriptedConsole console("a");
  EXPECT_EQ(console.PollKey(), "a");
  EXPECT_THROW(
      {
        for (;;) console.PollKey();
      },
      ScriptExhausted);
}

TEST(ScriptedConsole, WithoutAMouseClicksChangeNothing) {
  ScriptedConsole console("{Press 3 3}", /*mousePresent=*/false);
  console.PollKey();
  EXPECT_FALSE(console.Mouse().Down(MouseButton::kLeft));
}

TEST(ScriptedConsole, WaitForReleaseConsumesTheRelease) {
  ScriptedConsole console("{Press 2 2}{Wait 50}{Release}z");
  console.PollKey();
  console.WaitForRelease();
  EXPECT_FALSE(console.Mouse().AnyDown());
  // The key comes on the very next poll, so the wait and the release were both used up by
  // WaitForRelease.
  EXPECT_EQ(console.PollKey(), "z");
}

}  // namespace
}  // namespace booktune::terminal
