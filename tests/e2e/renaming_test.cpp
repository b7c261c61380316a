// Title renaming and the key browser, run as a person would in an emulated xterm.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "config/config_store.h"
#include "e2e/program_harness.h"
#include "platform/text_file.h"
#include "support/toolkit_test.h"

namespace booktune::e2e {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// Line `n` (from 0) of a text file, held by its first `keep` bytes.
std::string LineStartOf(const fs::path& file, int n, size_t keep = 200) {
  platform::TextReader in(file.string());
  for (int i = 0; i < n; ++i) in.SkipRequiredLine();
  return in.ReadRequiredLine(keep);
}

class RenamingRunTest : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    made_ = GenerateTestCircuit(MainFolder(), 45, 30);
    run_ = StartProgram(made_.circuitFolder);
    ASSERT_TRUE(AtMainMenu(*run_));
  }

  std::string File(const std::string& name) const {
    return testing::ReadFile(made_.circuitFolder / name);
  }

  void EndThroughOk() {
    ASSERT_TRUE(AtMainMenu(*run_));
    run_->Send("o");
    EXPECT_EQ(run_->WaitForExit().ShellStatus(), 0);
  }

  tools::GeneratedCircuit made_;
  std::unique_ptr<TerminalRun> run_;
};

TEST_F(RenamingRunTest, ATitleIsRenamedOnAllCards) {
  const std::string oldName = made_.titleNames[0];
  const std::string before =
      File("cardra.001") + File("cardra.002") + File("cardta.001") + File("cardta.002");
  ASSERT_NE(before.find(oldName + ".)"), std::string::npos) << "the generated cards name no title";

  run_->Send("r");
  ASSERT_TRUE(run_->WaitForText("Please Select A Title")) << run_->ScreenText();
  run_->Send(keys::kHome);
  run_->Send(keys::kEnter);
  ASSERT_TRUE(run_->WaitForText("Change Title's Name")) << run_->ScreenText();
  run_->Send(keys::kCtrlBackspace);
  run_->Send("Big Iron Belt");
  run_->Send(keys::kEnter);
  ASSERT_TRUE(run_->WaitForText("Would you like the title to be renamed on all cards ?"))
      << run_->ScreenText();
  run_->Send(keys::kEnter);
  ASSERT_TRUE(run_->WaitForText("Title was renamed.")) << run_->ScreenText();
  run_->Send(keys::kEnter);
  EndThroughOk();

  EXPECT_EQ(platform::ReadTextLines((made_.circuitFolder / "card.ttl").string())[2],
            "Big Iron Belt");
  EXPECT_EQ(File("cardo.ttl").find("Big Iron Belt"), std::string::npos);
  EXPECT_EQ(File("cardrao.001") + File("cardrao.002") + File("cardtao.001") + File("cardtao.002"),
            before);
  const std::string after =
      File("cardra.001") + File("cardra.002") + File("cardta.001") + File("cardta.002");
  EXPECT_EQ(after.find(oldName), std::string::npos);
  EXPECT_NE(after.find("Big Iron Belt.)"), std::string::npos);
  EXPECT_FALSE(fs::exists(made_.circuitFolder / "cardran.001"));
}

// card.inf says 3 cards while the card files hold 45: the start-up check flags the
// database, and renaming a title twice leaves every card file as it was (before, the second
// renaming deleted the results of cards 31 to 45).
TEST_F(RenamingRunTest, ACardDatabaseTheCheckFlaggedKeepsEveryCardFile) {
  EndThroughOk();
  testing::WriteFile(made_.circuitFolder / "card.inf", " 3\r\n");
  std::map<std::string, std::string> cardFiles;
  for (const auto& entry : fs::directory_iterator(made_.circuitFolder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("card", 0) == 0 && name.size() == 10 && name[5] == 'a' && name[6] == '.')
      cardFiles[name] = File(name);
  }
  ASSERT_EQ(cardFiles.size(), 10u);
  for (const char* name : {"Big Gold Belt", "Small Gold Belt"}) {
    testing::WriteFile(made_.circuitFolder / "keys.txt",
                       std::string("r{Home}{Enter}{Ctrl+Backspace}") + name + "{Enter}{Enter}q{Enter}o");
    auto run = StartProgram(made_.circuitFolder, {"--keys", "keys.txt", "zab7", "save", "1"});
    EXPECT_EQ(run->WaitForExit().ShellStatus(), 0) << run->Output();
    EXPECT_EQ(platform::ReadTextLines((made_.circuitFolder / "card.ttl").string())[2], name);
  }
  for (const auto& [name, bytes] : cardFiles) EXPECT_TRUE(File(name) == bytes) << name;
  EXPECT_FALSE(fs::exists(made_.circuitFolder / "cardrao.002"));
}

TEST_F(RenamingRunTest, AKeyIsChangedInTheBrowser) {
  run_->Send("w");
  ASSERT_TRUE(run_->WaitForText("Please Select A Configuration Key")) << run_->ScreenText();
  // The generated keys sorted: BookingDefault comes first.
  EXPECT_NE(run_->RowText(2).find("BookingDefault"), std::string::npos) << run_->RowText(2);
  run_->Send(keys::kHome);
  run_->Send(keys::kEnter);
  ASSERT_TRUE(run_->WaitForText("Change Value")) << run_->ScreenText();
  run_->Send(keys::kCtrlBackspace);
  run_->Send("7");
  run_->Send(keys::kEnter);
  ASSERT_TRUE(run_->WaitForTextGone("Change Value")) << run_->ScreenText();
  ASSERT_TRUE(run_->WaitForText("Please Select A Configuration Key")) << run_->ScreenText();
  run_->WaitForQuiet();
  run_->Send(keys::kEnter);  // the list opens again on its cancel entry
  EndThroughOk();

  const std::string file = (made_.circuitFolder / "zab.cnf").string();
  EXPECT_EQ(config::ReadConfigKey(file, "BookingDefault"), "7");
  for (const std::string& line : platform::ReadTextLines(file))
    EXPECT_EQ(line.substr(0, 1), "_") << line;
}

// A line far longer than any name the formats hold costs the program no memory: what is
// used only by its start is read bounded, and what is copied is streamed.
class RenamingMemoryTest : public testing::ToolkitTest {
 protected:
  static constexpr long kLineBytes = 64L << 20;  // the long line, a hole in a sparse file
  static constexpr long kBudgetKiB = 32L * 1024;

  void SetUp() override {
    ToolkitTest::SetUp();
    made_ = GenerateTestCircuit(MainFolder(), 45, 30);
    ordinary_ = GenerateTestCircuit(MainFolder() / "ordinary", 45, 30);
  }

  fs::path Path(const std::string& name) const { return made_.circuitFolder / name; }

  // The file with kLineBytes NUL bytes put in after the first `offset` bytes, as a hole, so
  // that the long line costs no disk.
  static void PutHole(const fs::path& file, size_t offset) {
    const std::string bytes = testing::ReadFile(file);
    ASSERT_LE(offset, bytes.size());
    const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), offset), ssize_t(offset));
    ASSERT_EQ(::lseek(fd, kLineBytes, SEEK_CUR), off_t(offset) + kLineBytes);
    ASSERT_EQ(::write(fd, bytes.data() + offset, bytes.size() - offset),
              ssize_t(bytes.size() - offset));
    ::close(fd);
  }

  // Where the line of that number (from 0) starts.
  static size_t LineStart(const fs::path& file, int line) {
    const std::string bytes = testing::ReadFile(file);
    size_t at = 0;
    for (int i = 0; i < line; ++i) at = bytes.find('\n', at) + 1;
    return at;
  }

  // The program's own peak resident size in KiB over the key script in the circuit (made_
  // or the untouched ordinary_); it must end with status 0.
  static long PeakKiB(const tools::GeneratedCircuit& circuit, const std::string& script) {
    testing::WriteFile(circuit.circuitFolder / "keys.txt", script);
    auto run = StartProgram(circuit.circuitFolder, {"--keys", "keys.txt", "zab7", "save", "1"});
    ExitStatus status = run->WaitForExit(60000ms);
    EXPECT_EQ(status.ShellStatus(), 0) << run->Output();
    return status.peakResidentKiB;
  }

  // The run over the long line against the same run over the circuit as generated: under
  // the budget, and a sanitizer's own memory, which comes on top of the program's, no
  // excuse for more than the budget's half over the ordinary run.
  void ExpectNoCostOfTheLine(long ordinaryKiB, long longLineKiB) {
    EXPECT_LT(longLineKiB - ordinaryKiB, kBudgetKiB / 2)
        << "peak KiB " << longLineKiB << " against " << ordinaryKiB;
    if (!kSanitized) {
      EXPECT_LT(longLineKiB, kBudgetKiB) << "peak resident size in KiB";
    }
  }

  // A child's peak counts the memory it shared with this process until it started the
  // program, so the figure says something only while this process is small.
  bool TooBigToMeasure() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024) > 128L * 1024;
  }

  tools::GeneratedCircuit made_, ordinary_;
};

TEST_F(RenamingMemoryTest, ALongLineInTheTitleFile) {
  if (TooBigToMeasure()) GTEST_SKIP() << "this test process is too big; run the test alone";
  // The first title renamed, the cards left alone.
  const std::string script = "r{Home}{Enter}{Ctrl+Backspace}Big Gold Belt{Enter}n{Enter}{Alt+O}";
  const std::string titles = testing::ReadFile(Path("card.ttl"));
  const long ordinary = PeakKiB(ordinary_, script);
  // The second title's name, which the list shows and the rewrite copies.
  PutHole(Path("card.ttl"), LineStart(Path("card.ttl"), 5));
  ExpectNoCostOfTheLine(ordinary, PeakKiB(made_, script));
  EXPECT_EQ(fs::file_size(Path("card.ttl")),
            titles.size() + size_t(kLineBytes) - made_.titleNames[0].size() + 13);
  EXPECT_EQ(LineStartOf(Path("card.ttl"), 2), "Big Gold Belt");
}

TEST_F(RenamingMemoryTest, ALongHeaderLineOfAResultFile) {
  if (TooBigToMeasure()) GTEST_SKIP() << "this test process is too big; run the test alone";
  // The first title renamed on all cards.
  const std::string oldName = made_.titleNames[0];
  const std::string script = "r{Home}{Enter}{Ctrl+Backspace}Big Gold Belt{Enter}{Enter}{Enter}{Alt+O}";
  const long ordinary = PeakKiB(ordinary_, script);
  // The first match's header of card 1 (its third line) gets the long line and, after it,
  // the title's name, which the renaming must still find.
  const fs::path results = Path("cardra.001");
  const size_t headerEnd = LineStart(results, 3) - 2;
  std::string bytes = testing::ReadFile(results);
  bytes.insert(headerEnd, " " + oldName);
  testing::WriteFile(results, bytes);
  PutHole(results, headerEnd);
  const auto before = fs::file_size(results);
  ExpectNoCostOfTheLine(ordinary, PeakKiB(made_, script));
  EXPECT_EQ(fs::file_size(Path("cardrao.001")), before);
  std::ifstream renamed(results, std::ios::binary);
  renamed.seekg(std::streamoff(headerEnd + size_t(kLineBytes)));
  std::string after(200, '\0');
  renamed.read(after.data(), std::streamsize(after.size()));
  EXPECT_EQ(after.substr(0, 14), " Big Gold Belt") << after;
}

TEST_F(RenamingMemoryTest, ALongLineInTheListOfCircuits) {
  if (TooBigToMeasure()) GTEST_SKIP() << "this test process is too big; run the test alone";
  const fs::path circuits = MainFolder() / "card.lgs";
  const std::string script = "t{Ctrl+Backspace}Renamed Circuit{Enter}{Alt+O}";
  const std::string list = testing::ReadFile(circuits);
  const long ordinary = PeakKiB(ordinary_, script);
  // The first circuit's name: read before the folder's entry is found, copied afterwards.
  PutHole(circuits, 0);
  ExpectNoCostOfTheLine(ordinary, PeakKiB(made_, script));
  EXPECT_EQ(fs::file_size(circuits), list.size() + size_t(kLineBytes) - made_.circuitName.size() + 15);
  EXPECT_EQ(LineStartOf(circuits, 3), "Renamed Circuit");
  EXPECT_EQ(LineStartOf(circuits, 4), made_.circuitFolder.filename().string());
}

}  // namespace
}  // namespace booktune::e2e
