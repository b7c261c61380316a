// What the Windows tests of the platform share: the folder fixture of every platform test
// (a fresh simulation folder as the current directory, removed afterwards with its read-only
// files), and short names for its file helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/folder_test.h"

namespace booktune::platform {

class WindowsFolderTest : public testing::FolderTest {
 protected:
  static void Write(const std::string& path, const std::string& bytes) { testing::WriteFile(path, bytes); }
  static void Touch(const std::filesystem::path& path) { testing::WriteFile(path, "x"); }
  static std::string Read(const std::string& path) { return testing::ReadFile(path); }
  // The DOS error number the action throws, or 0.
  static int NumberOf(const std::function<void()>& action) { return testing::FileErrorNumberOf(action); }
};

}  // namespace booktune::platform
