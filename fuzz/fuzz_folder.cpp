/*
 * Gives the fuzz targets a scratch tree on disk and cuts an input into texts. The first
 * FreshCircuitFolder call builds the tree, moves the process into it and registers its removal at
 * exit; later calls reuse it. PutFile and HasFile resolve relative names against the current
 * directory, so that call must come first.
 */
#include "fuzz_folder.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "shell/program_state.h"

namespace booktune::fuzzing {

namespace {

// RemoveFolders needs this copy: the static in FreshCircuitFolder is complete only after the
// handler is registered, so it is destroyed before the handler runs.
std::filesystem::path g_root;

void RemoveFolders() {
  std::error_code ignored;
  std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
  std::filesystem::remove_all(g_root, ignored);
}

// The files of every input are written, flushed and renamed many thousand times a minute: in
// a memory-backed folder where there is one, so that flushes to disk do not set the pace.
std::filesystem::path ScratchBase() {
  if (const char* chosen = std::getenv("FUZZ_SCRATCH")) return chosen;
  std::error_code error;
  if (std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK | X_OK) == 0)
    return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

std::filesystem::path MakeFolders() {
  std::string pattern = (ScratchBase() / "booktune-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  std::filesystem::path circuit = std::filesystem::path(pattern) / "main" / "circuit";
  std::filesystem::create_directories(circuit);
  std::filesystem::current_path(circuit);
  g_root = pattern;
  std::atexit(RemoveFolders);
  return g_root;
}

void Empty(const std::filesystem::path& folder, const std::filesystem::path& keep) {
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path() != keep) std::filesystem::remove_all(entry.path());
}

}  // namespace

// With count 3, "a", NUL, "b" gives "a", "b", "" and present 2; an empty input still counts as
// reaching part 1.
Parts SplitInput(const uint8_t* data, size_t size, size_t count) {
  Parts parts;
  parts.texts.assign(count, "");
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (size_t k = 0; k < count; ++k) {
    parts.present = k + 1;
    size_t cut = k + 1 < count ? rest.find(kPartSeparator) : std::string_view::npos;
    parts.texts[k] = std::string(rest.substr(0, cut));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return parts;
}

void FreshCircuitFolder() {
  static const std::filesystem::path root = MakeFolders();
  std::filesystem::path main = root / "main";
  std::filesystem::path circuit = main / "circuit";
  Empty(circuit, {});
  // circuit itself stays because it is the current directory.
  Empty(main, circuit);
  shell::ResetProgramState();
}

void PutFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

bool HasFile(const std::string& name) { return std::filesystem::exists(name); }

}  // namespace booktune::fuzzing
