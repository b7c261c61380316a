// Every file the program makes under a fixed name of its own replaces whatever stands under
// that name: a symbolic link or a second hard link planted there is never written through.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../../tools/circuit_generation.h"
#include "platform/file_error.h"
#include "terminal/scripted_console.h"
#include "shell/main_menu.h"
#include "support/toolkit_test.h"

namespace booktune::shell {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

// One menu entry run by keys, and the names of its own that it writes (relative to the
// circuit folder).
struct Operation {
  std::string what;
  std::string keys;  // from the main menu back to it
  std::vector<std::string> writes;
};

// Chunks 1 and 2 of every family in one copy ("an", "ao").
std::vector<std::string> CardFiles(std::string_view families, std::string_view copy) {
  std::vector<std::string> names;
  for (char family : families)
    for (const char* chunk : {"001", "002"})
      names.push_back(std::string("card") + family + std::string(copy) + "." + chunk);
  return names;
}

std::vector<std::string> Joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<Operation> Operations() {
  return {
      {"start-up", "", {"ringnote.txt", "../ringnote.hlp", "tpcopy.9"}},
      {"push", "pn{Home}{Enter}{Ctrl+Backspace}42{Enter}", {"circdb.new", "circdb.old", "tpcopy.8"}},
      {"queue", "qe{Home}{Enter}4{Ctrl+Backspace}Ric Flair{Enter}oyo", {"cardfdw.new"}},
      {"settings and the file dialog", "vec{Alt+O}",
       {"temptemp.cnf", "../temptemp.cnf", "files.dat", "files.idx", "dirs.dat", "dirs.idx",
        "tpcopy.5"}},
      {"title renaming", "r{Home}{Enter}{Ctrl+Backspace}Big Gold Belt{Enter}{Enter}{Enter}",
       Joined({{"cardn.ttl", "cardo.ttl"}, CardFiles("rt", "an"), CardFiles("rt", "ao")})},
      {"card deletion", "d{Home}{Enter}{Enter}qy{Enter}",
       Joined({{"cardra.out", "cardrao.out", "browse.ixf", "tpcopy.10", "cardn.inf", "cardn.ovv",
                "cardo.inf", "cardo.ovv"},
               CardFiles("srcft", "an"), CardFiles("srcft", "ao")})},
  };
}

// Screen save slots any operation may use: planted everywhere, checked for what they name.
const std::vector<std::string> kSaveFiles = {"tpcopy.5",  "tpcopy.8",  "tpcopy.9",
                                             "tpcopy.10", "tpcopy.11", "tpcopy.15"};

struct LinkKind {
  std::string what;
  // Makes `name` a link to `outside` (which holds `text` unless the link dangles).
  std::function<void(const fs::path& name, const fs::path& outside)> plant;
  bool dangling = false;
};

std::vector<LinkKind> LinkKinds() {
  return {
      {"symbolic link", [](const fs::path& name, const fs::path& outside) { fs::create_symlink(fs::absolute(outside), name); }},
      {"hard link", [](const fs::path& name, const fs::path& outside) { fs::create_hard_link(outside, name); }},
      {"dangling link",
       [](const fs::path& name, const fs::path& outside) {
         fs::remove(outside);
         fs::create_symlink(fs::absolute(outside), name);
       },
       true},
  };
}

class OwnNamesTest : public testing::ToolkitTest {
 protected:
  // A fresh circuit of 45 cards (two chunks) in the test's folders.
  void Generate() {
    for (const auto& entry : fs::directory_iterator(MainFolder()))
      if (entry.path().filename() != CircuitFolder().filename()) fs::remove_all(entry.path());
    for (const auto& entry : fs::directory_iterator(CircuitFolder())) fs::remove_all(entry.path());
    tools::CircuitOptions options;
    options.out = MainFolder();
    options.circuit = CircuitFolder().filename().string();
    options.cards = 45;
    options.wrestlers = 20;
    tools::GenerateCircuit(options);
    fs::create_directory(MainFolder() / "outside");
  }

  static fs::path OutsideFor(const std::string& name) {
    std::string flat = name;
    for (char& c : flat)
      if (c == '/' || c == '.') c = '_';
    return fs::path("..") / "outside" / flat;
  }
};

TEST_F(OwnNamesTest, ALinkUnderAnOwnNameIsReplacedAndWhatItNamedStaysAsItWas) {
  for (const LinkKind& kind : LinkKinds()) {
    for (const Operation& op : Operations()) {
      SCOPED_TRACE(op.what + ", " + kind.what);
      Generate();
      std::vector<std::string> planted = op.writes;
      for (const std::string& save : kSaveFiles)
        if (std::find(planted.begin(), planted.end(), save) == planted.end()) planted.push_back(save);
      for (const std::string& name : planted) {
        const fs::path outside = OutsideFor(name);
        WriteFile(outside, "precious " + name + "\r\n");
        fs::permissions(outside, fs::perms(0640));
        kind.plant(name, outside);
      }

      Keys(op.keys + "o");
      try {
        RunProgram("zab7 save 1");
      } catch (const platform::FileError& error) {
        ADD_FAILURE() << error.what() << "\n" << Row(10) << "\n" << Row(12);
        continue;
      }

      for (const std::string& name : planted) {
        const fs::path outside = OutsideFor(name);
        if (kind.dangling) {
          EXPECT_FALSE(fs::exists(outside)) << name << ": made where the link pointed";
        } else {
          EXPECT_EQ(ReadFile(outside), "precious " + name + "\r\n") << name;
          EXPECT_EQ(fs::status(outside).permissions() & fs::perms::all,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
              << name;
        }
      }
      for (const std::string& name : op.writes) {
        // Written and left as a file of its own, or written and renamed or removed since. The
        // history may keep a version by a link of its own; the planted file is never it.
        const fs::path outside = OutsideFor(name);
        const bool own = !fs::is_symlink(name) &&
                         (!fs::exists(name) || !fs::exists(outside) || !fs::equivalent(name, outside));
        EXPECT_TRUE(own) << name << " still links elsewhere";
      }
    }
  }
}

}  // namespace
}  // namespace booktune::shell
