// A small program of the toolkit on the real terminal console: a framed window with a
// shadow on the blue screen, then it waits.
//
//   toolkit_demo            ends with status 0 on any key, 3 on a left click inside the window
//   toolkit_demo --echo     shows the key code of every key on row 20; "q" ends it
//   toolkit_demo --help-pointer   as the first, with the pointer shape "?" shown
//   toolkit_demo --fail     a key raises an error, reported after the console is gone (status 1)
#include <memory>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "terminal/terminal_console.h"
#include "ui/screen.h"
#include "ui/window.h"

using namespace booktune;

namespace {

constexpr int kLeft = 20, kRight = 60, kTop = 8, kHeight = 7;

void DrawDemo(const char* line) {
  ui::SetColours(ui::kYellow, ui::kBlue);
  ui::ClearScreen();
  ui::DrawWindow({.left = kLeft, .right = kRight, .top = kTop, .height = kHeight},
                 std::string("Toolkit demo||") + line,
                 {.shadow = ui::Shadow::kCast, .title = "Demo"});
  ui::SetColours(ui::kYellow, ui::kBlue);
  ui::ShowPointer();
}

int WaitForKeyOrClick() {
  for (;;) {
    if (!ui::Con().PollKey().empty()) return 0;
    if (ui::ClickedInside(kTop, kLeft, kTop + kHeight - 1, kRight)) return 3;
  }
}

int EchoKeys() {
  for (;;) {
    std::string key = ui::Con().PollKey();
    if (key.empty()) continue;
    ui::HidePointer();
    ui::SetColours(ui::kYellow, ui::kBlue);
    ui::Locate(20, 1);
    ui::Print("Key code: " + std::to_string(ui::KeyCode(key)) + "          ");
    ui::ShowPointer();
    if (key == "q") return 0;
  }
}

int Run(const std::string& mode) {
  std::unique_ptr<terminal::Console> console = terminal::OpenTerminalConsole();
  terminal::SetActiveConsole(console.get());
  ui::InitScreen();
  DrawDemo(mode == "--echo" ? "Type keys; q ends." : "Press any key.");
  if (mode == "--help-pointer") ui::SetPointerShape('?');
  int status = mode == "--echo" ? EchoKeys() : WaitForKeyOrClick();
  if (mode == "--fail") throw std::runtime_error("Demo error 61: disk full");
  terminal::SetActiveConsole(nullptr);
  console->Shutdown();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc > 1 ? argv[1] : "");
  } catch (const std::exception& error) {
    // The console is gone by now: the report goes to the restored terminal.
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
