#include "support/folder_test.h"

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
  fs::current_path(previous_);
  RemoveFolder(root_);
}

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
  if (!fs::is_directory(fs::symlink_status(folder, ignored))) return;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
  // The iterator gives a folder before it goes into it, so its permission is back in time.
  for (auto it = fs::recursive_directory_iterator(folder, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored)) {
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

int FileErrorNumberOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const platform::FileError& error) {
    return error.Number();
  }
  return 0;
}

}  // namespace booktune::testing
