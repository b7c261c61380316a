// The text browser and card deletion. Input: a text file, a line index left behind, the
// results card file and card.inf, split at NUL.
// - The browser indexes the text itself whatever index it finds: after the moving keys and
//   a search that finds nothing, End shows the largest top that the text's own line count gives, with that
//   line on the first row; the index is gone afterwards.
// - A circuit the card check accepts loses exactly card 1 by a deletion: its preview is
//   card 1's record, every family keeps the other records in order and nothing else,
//   card.ovv loses its first line, card.inf counts one card less, and the old files are
//   the backups byte for byte. A circuit the check refuses is left as it was.
// The folder lies in memory where it can (flushes cost nothing there), and the fixtures
// stay within one card file of 30 cards.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "circuit/card_deletion.h"
#include "circuit/circuit_data.h"
#include "circuit/number_lines.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "lists/text_browser.h"
#include "terminal/scripted_console.h"
#include "platform/text_rules.h"
#include "shell/card_check.h"
#include "ui/program_flow.h"

namespace {

using namespace booktune;

constexpr int kMostCards = 30;
constexpr int kTextRows = 22;
const char* const kFamilies[] = {"cardsa", "cardra", "cardfa", "cardca", "cardta"};

std::string Contents(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a DOS text: split at LF, one CR before it dropped, ended by the end or by
// the first Ctrl+Z; a last line without an end counts.
std::vector<std::string> DosLines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  return lines;
}

// The complete records of a card file: the number line's value and the content lines.
struct Record {
  std::int32_t length;
  std::vector<std::string> lines;
  bool operator==(const Record&) const = default;
};
struct Records {
  std::vector<Record> complete;
  bool endsWithThem = true;  // nothing stands after the last complete record
};
Records ReadRecords(std::string_view bytes) {
  const std::vector<std::string> lines = DosLines(bytes);
  Records records;
  size_t i = 0;
  while (i < lines.size()) {
    Record r{platform::Val(lines[i]), {}};
    const size_t content = size_t(std::max(r.length, 0));
    if (lines.size() - i - 1 < content) break;
    r.lines.assign(lines.begin() + long(i) + 1, lines.begin() + long(i + 1 + content));
    records.complete.push_back(std::move(r));
    i += 1 + content;
  }
  records.endsWithThem = i == lines.size();
  return records;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A scripted console that stops the run as soon as its script is used up, instead of after
// the idle polls that a test allows.
struct ScriptDone {};
class ShortConsole : public terminal::ScriptedConsole {
 public:
  using ScriptedConsole::ScriptedConsole;
  std::string PollKey() override {
    if (Pending() == 0) throw ScriptDone();
    return ScriptedConsole::PollKey();
  }
};

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

// The browser, in one call: the keys that move, a search that finds nothing (it reads every
// line), then End. Its index is its own, whatever was left behind: End shows the largest
// top that the text's own lines give, and that line on the first row.
void CheckBrowser(const std::string& text, const std::string& leftIndex) {
  fuzzing::PutFile("notes.txt", text);
  if (!leftIndex.empty()) fuzzing::PutFile("browse.ixf", leftIndex);
  const std::vector<std::string> lines = DosLines(text);
  const long long largestTop = std::max(1LL, static_cast<long long>(lines.size()) - kTextRows + 1);

  std::string script = "{Down}{PgDn}{WheelUp 3 3}{Home}";
  const std::string lower = Lower(text);
  for (const char* missing : {"qzx", "xqz", "zxq", "jqv"})
    if (lower.find(missing) == std::string::npos) {
      lists::Browser().searchText = missing;  // "n" searches for it without a prompt
      script += "n{Enter}";
      break;
    }
  script += "{End}";

  ShortConsole console(script, false);
  terminal::SetActiveConsole(&console);
  bool waiting = false;
  try {
    lists::BrowseText("notes.txt", 1, 24, "q");
  } catch (const ScriptDone&) {
    waiting = true;
  }
  terminal::SetActiveConsole(nullptr);
  FUZZ_CHECK(waiting);
  FUZZ_CHECK(!fuzzing::HasFile("browse.ixf"));
  std::string expected = std::to_string(largestTop);
  expected = std::string(expected.size() < 5 ? 5 - expected.size() : 0, ' ') + expected;
  FUZZ_CHECK(console.Screen().RowChars(24).substr(59, expected.size() * 2 + 1) == expected + "/" + expected);
  // A short line of plain characters stands on the first row as it is.
  if (!lines.empty()) {
    std::string line = lines[size_t(largestTop - 1)];
    while (!line.empty() && line.back() == ' ') line.pop_back();
    const bool plain = std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
    if (plain && line.size() <= 80) FUZZ_CHECK(console.Screen().RowChars(2).substr(0, line.size()) == line);
  }
}

// Card 1 of a circuit whose results file and card.inf are the input, the other families
// one-line records of their own.
void CheckDeletion(const std::string& results, const std::string& cardInfo) {
  fuzzing::PutFile("card.inf", cardInfo);
  const int cards = platform::Val(DosLines(cardInfo).empty() ? "" : DosLines(cardInfo)[0]);
  if (cards < 1 || cards > kMostCards) return;
  std::vector<std::string> names;
  std::string others;
  for (int k = 1; k <= cards; ++k) {
    names.push_back("Card " + std::to_string(k));
    others += " 1\r\nline of card " + std::to_string(k) + "\r\n";
  }
  fuzzing::PutFile("card.ovv", Joined(names));
  for (const char* family : kFamilies)
    fuzzing::PutFile(std::string(family) + ".001", family == std::string("cardra") ? results : others);

  circuit::ResetCircuitState();
  circuit::LoadCardList();
  FUZZ_CHECK(circuit::Circuit().CardCount == cards);
  const bool refused = shell::CheckCardFiles() != 0;
  circuit::Circuit().CardDatabaseCorrupt = refused ? 1 : 0;
  std::vector<std::string> before;
  for (const char* family : kFamilies) before.push_back(Contents(std::string(family) + ".001"));

  // Refused: the message, the report until q. Accepted: card 1, its preview until q, Yes.
  terminal::ScriptedConsole console(refused ? "{Enter}q" : "{Home}{Enter}yqy{Enter}", false);
  terminal::SetActiveConsole(&console);
  bool restarted = false;
  try {
    circuit::DeleteCard();
  } catch (const ui::RestartProgram&) {
    restarted = true;
  }
  terminal::SetActiveConsole(nullptr);
  FUZZ_CHECK(restarted == !refused);
  if (refused) {
    for (size_t f = 0; f < std::size(kFamilies); ++f)
      FUZZ_CHECK(Contents(std::string(kFamilies[f]) + ".001") == before[f]);
    FUZZ_CHECK(Contents("card.ovv") == Joined(names) && Contents("card.inf") == cardInfo);
    FUZZ_CHECK(!fuzzing::HasFile("cardo.inf"));
    return;
  }

  const Records oldResults = ReadRecords(results);
  FUZZ_CHECK(static_cast<int>(oldResults.complete.size()) >= cards);  // what the check let through
  // The preview went along with the results files ("ren card?a.* card?ao.*").
  FUZZ_CHECK(Contents("cardrao.out") == Joined(oldResults.complete[0].lines));
  for (size_t f = 0; f < std::size(kFamilies); ++f) {
    const std::string name = std::string(kFamilies[f]) + ".001";
    std::vector<Record> kept = ReadRecords(before[f]).complete;
    kept.resize(size_t(cards));
    kept.erase(kept.begin());
    const Records now = ReadRecords(Contents(name));
    FUZZ_CHECK(now.complete == kept);
    FUZZ_CHECK(now.endsWithThem);
    FUZZ_CHECK(cards > 1 || !fuzzing::HasFile(name));
    FUZZ_CHECK(Contents(std::string(kFamilies[f]) + "o.001") == before[f]);
  }
  names.erase(names.begin());
  FUZZ_CHECK(Contents("card.ovv") == Joined(names));
  FUZZ_CHECK(platform::Val(DosLines(Contents("card.inf")).at(0)) == cards - 1);
  FUZZ_CHECK(Contents("cardo.inf") == cardInfo);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The deletion flushes every file it writes; in a folder in memory that costs nothing.
  if (getenv("TMPDIR") == nullptr && access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Parts parts = fuzzing::SplitInput(data, size, 4);
  fuzzing::FreshCircuitFolder();
  CheckBrowser(parts.texts[0], parts.texts[1]);
  CheckDeletion(parts.texts[2], parts.texts[3]);
  return 0;
}
