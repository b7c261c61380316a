/*
 * Gives component tests a scripted console on top of the temporary folder, and reads its screen
 * back as text. SetUp resets the shared program state before Keys installs a console, and TearDown
 * uninstalls it before the folder goes.
 */
#include "support/toolkit_test.h"

#include <algorithm>

#include "terminal/console.h"
#include "terminal/cp437.h"
#include "shell/program_state.h"

namespace booktune::testing {

void ToolkitTest::SetUp() {
  FolderTest::SetUp();
  shell::ResetProgramState();
  Keys("");
}

void ToolkitTest::TearDown() {
  terminal::SetActiveConsole(nullptr);
  FolderTest::TearDown();
}

terminal::ScriptedConsole& ToolkitTest::Keys(std::string_view script, bool mousePresent) {
  auto next = std::make_unique<terminal::ScriptedConsole>(script, mousePresent);
  if (console_) {
    // Keep what is on the screen: a test may draw, then script the keys.
    std::copy(console_->Screen().Bytes(), console_->Screen().Bytes() + terminal::TextScreen::kBytes,
              next->Screen().Bytes());
    next->Screen().SetColours(console_->Screen().Foreground(), console_->Screen().Background());
    next->Screen().Locate(console_->Screen().CursorRow(), console_->Screen().CursorColumn());
  }
  // The console before this one is destroyed here, so references from earlier Keys calls end and
  // the active pointer must be renewed at once.
  console_ = std::move(next);
  terminal::SetActiveConsole(console_.get());
  return *console_;
}

std::string ToolkitTest::Row(int r) const { return console_->RowText(r); }

std::string ToolkitTest::Cells(int r, int from, int to) const {
  // Columns count from 1: 3 to 5 becomes substr(2, 3).
  return terminal::Cp437ToUtf8(console_->Screen().RowChars(r).substr(from - 1, to - from + 1));
}

int ToolkitTest::Attr(int r, int c) const { return console_->Screen().AttrAt(r, c); }

}  // namespace booktune::testing
