// The fixture of the button tests: a blank screen in the screen colours and helpers to
// look at boxes while they wait for input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "terminal/scripted_console.h"
#include "terminal/text_screen.h"
#include "support/toolkit_test.h"
#include "ui/buttons.h"
#include "ui/screen.h"

namespace booktune::ui {

class ButtonsTest : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    SetColours(kYellow, kBlue);
    ClearScreen();
  }

  // Runs a box until the key script is used up, so that the box is still on the screen.
  void RunUntilScriptEnds(const std::function<void()>& box) {
    EXPECT_THROW(box(), terminal::ScriptExhausted);
  }

  std::string ScreenBytes() {
    const std::uint8_t* bytes = Console().Screen().Bytes();
    return std::string(reinterpret_cast<const char*>(bytes), terminal::TextScreen::kBytes);
  }

  // A screen full of different characters and colours, to see that a box gives it back.
  void FillScreenWithPattern() {
    terminal::TextScreen& screen = Console().Screen();
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        screen.SetCell(r, c, std::uint8_t(33 + (r * 7 + c) % 90), std::uint8_t((r * 13 + c * 3) % 256));
      }
    }
  }
};

inline void AddThreeButtons() {
  AddButton(10, 10, "&Red", "r", 114, AltKeyCode('r'), kNoHelpContext);
  AddButton(10, 20, "&Green", "g", 103, AltKeyCode('g'), kNoHelpContext);
  AddButton(10, 30, "&Blue", "b", 98, AltKeyCode('b'), kNoHelpContext);
}

}  // namespace booktune::ui
