/*
 * Gives each test a private folder tree to work in, with helpers to write, read and list files and
 * to obtain process ids that are surely ended or surely running. SetUp makes the tree and enters
 * its circuit folder, so relative names in tests land there; TearDown leaves it before removing
 * it. The process helpers have one version for Windows, built on a suspended copy of the test
 * program, and one for POSIX.
 */
#include "support/folder_test.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "platform/file_error.h"
#include "platform/platform_state.h"

namespace booktune::testing {

namespace fs = std::filesystem;

void FolderTest::SetUp() {
  previous_ = fs::current_path();
  root_ = MakeTemporaryFolder();
  main_ = root_ / "main";
  circuit_ = main_ / "circuit";
  fs::create_directories(circuit_);
  fs::current_path(circuit_);
  platform::ResetPlatformState();
}

void FolderTest::TearDown() {
  // Leave the tree first: Windows will not remove a folder that is the current directory of a
  // process.
  fs::current_path(previous_);
  RemoveFolder(root_);
}

// Other failures, such as a temporary folder that can't be written to, throw from
// create_directory, so the loop repeats only for a taken name.
fs::path MakeTemporaryFolder() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const fs::path base = fs::temp_directory_path();
  for (;;) {
    std::ostringstream name;
    name << "booktune-test-" << std::hex << random();
    // create_directory answers false when the name is taken: draw another.
    if (fs::path folder = base / name.str(); fs::create_directory(folder)) return folder;
  }
}

void RemoveFolder(const fs::path& folder) {
  std::error_code ignored;
  // symlink_status looks at the name itself, so a link to a folder is not taken for one and
  // nothing behind it is touched.
  if (!fs::is_directory(fs::symlink_status(folder, ignored))) return;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
  // The iterator gives a folder before it goes into it, so its permission is back in time.
  for (auto it = fs::recursive_directory_iterator(folder, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored)) {
    // Setting permissions would follow the link and change its target, which may lie outside the
    // tree.
    if (it->is_symlink(ignored)) continue;
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(folder, ignored);
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A missing file reads as an empty string, so a test that must tell the two apart has to check
// existence as well.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Exceptions of other types pass through to the caller.
int FileErrorNumberOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const platform::FileError& error) {
    return error.Number();
  }
  return 0;
}

#ifdef _WIN32

namespace {

// This test program again, started suspended: it runs no test and holds its id until it is
// ended.
PROCESS_INFORMATION StartSuspendedCopy() {
  std::wstring program(32768, L'\0');
  // The call returns the length it wrote, which cuts the buffer down to the path itself.
  program.resize(::GetModuleFileNameW(nullptr, program.data(), DWORD(program.size())));
  // The quotes keep a path with spaces in one piece. The line lives in a string of its own because
  // CreateProcessW may write to that buffer.
  std::wstring line = L"\"" + program + L"\" --gtest_list_tests";
  STARTUPINFOW start = {};
  start.cb = sizeof start;
  PROCESS_INFORMATION process = {};
  if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        nullptr, &start, &process))
    ADD_FAILURE() << "no process started: " << ::GetLastError();
  return process;
}

void EndProcess(PROCESS_INFORMATION& process) {
  // The handle is null when the start failed; there is nothing to end then.
  if (process.hProcess == nullptr) return;
  ::TerminateProcess(process.hProcess, 0);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
}

}  // namespace

unsigned long EndedProcessId() {
  PROCESS_INFORMATION process = StartSuspendedCopy();
  EndProcess(process);  // its id now belongs to no process
  return process.dwProcessId;
}

RunningProcess::RunningProcess() {
  // The open process handle keeps Windows from giving the id to another process while the object
  // lives.
  const PROCESS_INFORMATION process = StartSuspendedCopy();
  id_ = process.dwProcessId;
  process_ = process.hProcess;
  thread_ = process.hThread;
}

RunningProcess::~RunningProcess() {
  PROCESS_INFORMATION process = {};
  process.hProcess = process_;
  process.hThread = thread_;
  EndProcess(process);
}

#else

unsigned long EndedProcessId() {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and stream flushing that the child inherited from the test
  // program.
  if (child == 0) ::_exit(0);
  EXPECT_GT(child, 0);
  ::waitpid(child, nullptr, 0);  // its process id now belongs to no process
  return static_cast<unsigned long>(child);
}

// The test program's parent (the test runner, a shell) runs as long as the test does.
RunningProcess::RunningProcess() : id_(static_cast<unsigned long>(::getppid())) {}

// The parent process was not started here, so there is nothing to end.
RunningProcess::~RunningProcess() = default;

#endif

}  // namespace booktune::testing
