// What the Windows tests of the platform share: a fresh folder of its own as the current
// directory for each test, removed afterwards (read-only files included), and small helpers
// for the files in it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/file_error.h"
#include "platform/platform_state.h"

namespace booktune::platform {

class WindowsFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlatformState();
    previous_ = std::filesystem::current_path();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("booktune-" + std::to_string(::GetCurrentProcessId()) + "-" + test->test_suite_name() + "-" +
             test->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    std::filesystem::current_path(root_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
      ::SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove_all(root_, ignored);
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static void Touch(const std::filesystem::path& path) { std::ofstream(path) << "x"; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The DOS error number the action throws, or 0.
  static int NumberOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const FileError& error) {
      return error.Number();
    }
    return 0;
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path root_;
};

}  // namespace booktune::platform
