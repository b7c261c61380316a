#include "terminal/internal/input_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/keys.h"

namespace booktune::terminal {
namespace {

MouseEvent Press(int row, int column) { return {MouseEvent::Kind::kPress, MouseButton::kLeft, row, column}; }
MouseEvent Release(int row, int column) { return {MouseEvent::Kind::kRelease, MouseButton::kLeft, row, column}; }

// A quick click read together with a key: the first poll sees the press, the second the
// release and the key, the third nothing.
TEST(InputQueue, OnePollAppliesOneMouseEventAndGivesTheKeyAfterIt) {
  InputQueue queue;
  MouseDriver mouse;
  queue.PushMouse(Press(3, 4));
  queue.PushMouse(Release(3, 4));
  queue.PushKey("a");
  queue.PushKey("b");
  std::string key;
  ASSERT_TRUE(queue.Take(mouse, key));
  EXPECT_EQ(key, "");
  EXPECT_TRUE(mouse.Down(MouseButton::kLeft));
  ASSERT_TRUE(queue.Take(mouse, key));
  EXPECT_EQ(key, "a");
  EXPECT_FALSE(mouse.Down(MouseButton::kLeft));
  ASSERT_TRUE(queue.Take(mouse, key));
  EXPECT_EQ(key, "b");
  EXPECT_FALSE(queue.Take(mouse, key));
  EXPECT_EQ(mouse.TakePress(MouseButton::kLeft).count, 1);
}

// Waiting for the release takes the mouse events only: the keys stay for the polls after.
TEST(InputQueue, ApplyingTheNextMouseEventLeavesTheKeys) {
  InputQueue queue;
  MouseDriver mouse;
  mouse.Apply(Press(1, 1));
  queue.PushKey("x");
  queue.PushMouse(Release(2, 2));
  EXPECT_TRUE(queue.ApplyNextMouse(mouse));
  EXPECT_FALSE(mouse.AnyDown());
  EXPECT_FALSE(queue.ApplyNextMouse(mouse));
  std::string key;
  ASSERT_TRUE(queue.Take(mouse, key));
  EXPECT_EQ(key, "x");
}

TEST(InputQueue, DroppingSaysWhetherCtrlCWasAmongTheInput) {
  InputQueue queue;
  queue.PushKey("a");
  queue.PushMouse(Press(1, 1));
  EXPECT_FALSE(queue.DropAllButSeeCtrlC());
  EXPECT_TRUE(queue.Empty());
  queue.PushKey("a");
  queue.PushKey(keys::kCtrlC);
  queue.PushKey("b");
  EXPECT_TRUE(queue.DropAllButSeeCtrlC());
  EXPECT_TRUE(queue.Empty());
}

TEST(InputQueue, AfterAWaitTheButtonsCountAsUp) {
  MouseDriver mouse;
  mouse.Apply(Press(5, 6));
  mouse.Apply({MouseEvent::Kind::kPress, MouseButton::kRight, 5, 6});
  ReleaseButtonsAfterWait(mouse);
  EXPECT_FALSE(mouse.AnyDown());
  EXPECT_EQ(mouse.Position().row, 5);
  EXPECT_EQ(mouse.TakePress(MouseButton::kLeft).count, 1);  // the press itself still counts
}

}  // namespace
}  // namespace booktune::terminal
