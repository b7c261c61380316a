#include "platform/program_arguments.h"

#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include "platform/windows/win32.h"

namespace booktune::platform {

// The words as the C run-time splits a command line (blanks; quotes hold a word together),
// from the wide command line, so that a folder or file name keeps every character CP437
// can spell.
std::vector<std::string> ProgramArguments(int, char**) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> words;
  if (wide == nullptr) return words;
  for (int i = 1; i < count; ++i) words.push_back(NarrowName(wide[i]));
  ::LocalFree(wide);
  return words;
}

}  // namespace booktune::platform
