// Key scripts: keys and mouse actions written as text, for the scripted console.
//
//   plain text      typed as it stands (UTF-8 becomes CP437); CR and LF are skipped, so a
//                   script file may be laid out on several lines
//   {Enter} {Tab} {Esc} {Shift+Tab} {Backspace} {Ctrl+Backspace} {Ctrl+Enter} {Ctrl+C}
//   {Home} {End} {Up} {Down} {Left} {Right} {PgUp} {PgDn} {Delete}
//   {Ctrl+Left} {Ctrl+Right} {Ctrl+Delete} {Space} {LBrace} {RBrace}
//   {Alt+E} {Alt+7}  Alt plus a letter or digit
//   {Code 27}        the one-character key with that code
//   {Scan 59}        the extended key with that scan code
//   {Click 5 38}     left press and release on row 5, column 38
//   {RightClick 5 38}
//   {Press 5 38} {Release} {RightPress 5 38} {RightRelease}   press/release separately
//   {Move 5 38}      pointer moves there
//   {WheelUp 5 38} {WheelDown 5 38}   one step of the wheel with the pointer there
//   {Wait 500}       no input for 500 ms (the scripted clock runs on)
//
// Names are case-blind; numbers may be separated by blanks or commas.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/console.h"

namespace booktune::terminal {

struct ScriptEvent {
  enum class Kind { kKey, kMouse, kWait } kind = Kind::kKey;
  std::string key;       // kKey: the DOS key string
  MouseEvent mouse;      // kMouse
  int milliseconds = 0;  // kWait
};

class KeyScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws KeyScriptError naming the offending part.
std::vector<ScriptEvent> ParseKeyScript(std::string_view script);

}  // namespace booktune::terminal
