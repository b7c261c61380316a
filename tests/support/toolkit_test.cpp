#include "support/toolkit_test.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "terminal/console.h"
#include "terminal/cp437.h"
#include "platform/file_error.h"
#include "shell/program_state.h"

namespace booktune::testing {

void ToolkitTest::SetUp() {
  previous_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "booktune-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  ASSERT_NE(made, nullptr);
  root_ = made;
  main_ = root_ / "main";
  circuit_ = main_ / "circuit";
  std::filesystem::create_directories(circuit_);
  std::filesystem::current_path(circuit_);
  shell::ResetProgramState();
  Keys("");
}

void ToolkitTest::TearDown() {
  terminal::SetActiveConsole(nullptr);
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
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
  console_ = std::move(next);
  terminal::SetActiveConsole(console_.get());
  return *console_;
}

std::string ToolkitTest::Row(int r) const { return console_->RowText(r); }

std::string ToolkitTest::Cells(int r, int from, int to) const {
  return terminal::Cp437ToUtf8(console_->Screen().RowChars(r).substr(from - 1, to - from + 1));
}

int ToolkitTest::Attr(int r, int c) const { return console_->Screen().AttrAt(r, c); }

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

int FileErrorNumberOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const platform::FileError& error) {
    return error.Number();
  }
  return 0;
}

}  // namespace booktune::testing
