// The fixture every test of the files starts from: a fresh temporary simulation folder
// (main/ with a circuit folder main/circuit/ as the current directory, so that "..\" names
// reach main/) and the platform's state reset. It needs nothing above the platform, so the
// platform's tests build on every machine with it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace booktune::testing {

class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const std::filesystem::path& MainFolder() const { return main_; }
  const std::filesystem::path& CircuitFolder() const { return circuit_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path root_;
  std::filesystem::path main_;
  std::filesystem::path circuit_;
};

// A new empty folder of its own under the system's temporary folder.
std::filesystem::path MakeTemporaryFolder();
// Removes a folder with everything in it, read-only files and folders included (a test may
// have taken the write permission away); links are removed, never followed.
void RemoveFolder(const std::filesystem::path& folder);

// File helpers (paths of the machine, relative to the current directory or absolute).
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& path);
// Names in a folder, sorted, hidden ones included.
std::vector<std::string> FolderNames(const std::filesystem::path& folder = ".");

// The DOS error number of the FileError that the action throws; 0 when it throws none.
int FileErrorNumberOf(const std::function<void()>& action);

// The id of a process that has ended, as the hidden temporaries of a killed run carry one.
unsigned long EndedProcessId();
// A process of another id that runs while this object lives.
class RunningProcess {
 public:
  RunningProcess();
  ~RunningProcess();
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;
  unsigned long Id() const { return id_; }

 private:
  unsigned long id_ = 0;
#ifdef _WIN32
  void* process_ = nullptr;  // the process and its first thread
  void* thread_ = nullptr;
#endif
};

}  // namespace booktune::testing
