// The help file: built from its source with every entry at its offset, and holding the
// entry written for every help context that a layout of the program names.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "../../tools/circuit_generation.h"
#include "../../tools/help_file.h"
#include "terminal/scripted_console.h"
#include "platform/text_rules.h"
#include "circuit/contract_editor.h"
#include "circuit/queue_editor.h"
#include "settings/advanced_options1.h"
#include "settings/advanced_options2.h"
#include "settings/comments.h"
#include "settings/dq_options.h"
#include "settings/match_options1.h"
#include "settings/match_options2.h"
#include "settings/match_times.h"
#include "settings/ratings.h"
#include "settings/referee_options.h"
#include "support/toolkit_test.h"
#include "ui/dialog.h"
#include "ui/help.h"
#include "ui/window.h"

namespace booktune::tools {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// Parsing and placing run together, so a fault of either step reaches the caller from this one
// call.
std::string Build(std::string_view source) { return BuildHelpFile(ParseHelpSource(source)); }

TEST(HelpFileBuilder, PlacesEveryEntryAtItsOffset) {
  // An entry ends with a "**" line, and the space up to the next offset is filled with lines of
  // blanks. "One." with its line end takes 6 bytes and the mark 4, so the next entry can start at
  // 10. Offset 15 leaves 5 bytes, three blanks and a line end; offset 12 leaves 2, a line end
  // alone. Offset 11 leaves 1 byte, too little for a line, so a blank is added to the text itself.
  const struct {
    const char* name;
    std::string source;
    std::string file;
  } cases[] = {
      {"back to back", "@ 0 A\nOne.\n@ 10 B\nTwo.\n", "One.\r\n**\r\nTwo.\r\n**\r\n"},
      {"a fill line", "@ 0 A\nOne.\n@ 15 B\nTwo.\n", "One.\r\n**\r\n   \r\nTwo.\r\n**\r\n"},
      {"a line end alone", "@ 0 A\nOne.\n@ 12 B\nTwo.\n", "One.\r\n**\r\n\r\nTwo.\r\n**\r\n"},
      {"one byte over goes to the text", "@ 0 A\nOne.\n@ 11 B\nTwo.\n",
       "One. \r\n**\r\nTwo.\r\n**\r\n"},
      {"fill before the first entry", "@ 4 A\nOne.\n", "  \r\nOne.\r\n**\r\n"},
      {"fill lines of 80", "@ 0 A\nOne.\n@ 90 B\nTwo.\n",
       "One.\r\n**\r\n" + std::string(78, ' ') + "\r\nTwo.\r\n**\r\n"},
      {"no single byte left after a full line", "@ 0 A\nOne.\n@ 91 B\nTwo.\n",
       "One.\r\n**\r\n" + std::string(77, ' ') + "\r\n\r\nTwo.\r\n**\r\n"},
      {"two fill lines", "@ 0 A\nOne.\n@ 95 B\nTwo.\n",
       "One.\r\n**\r\n" + std::string(78, ' ') + "\r\n" + std::string(3, ' ') + "\r\nTwo.\r\n**\r\n"},
      {"lines of a paragraph are joined, an empty line parts them",
       "@ 0 A\nFirst half\n  second half.  \n\nNext.\n\n\n",
       "First half second half.\r\nNext.\r\n**\r\n"},
      {"notes and CR LF sources", "# note\r\n@ 0 A / B\r\n# inside\r\nText.\r\n",
       "Text.\r\n**\r\n"},
  };
  // In the wide gaps a fill line is at most 78 blanks and a line end. Offset 90 leaves 80 bytes,
  // one full line. Offset 91 leaves 81, where a full line would strand one byte, so 79 and 2 are
  // used. Offset 95 leaves 85, split into 80 and 5.
  for (const auto& c : cases) EXPECT_EQ(Build(c.source), c.file) << c.name;
}

TEST(HelpFileBuilder, NamesTheSourceLineOfAFault) {
  // Lines count from 1, and a fault of a whole entry is reported at its "@" line. The entry before
  // offset 8 takes 10 bytes, hence 2 too long. A single spare byte is a fault at offset 1, because
  // no earlier text can take it.
  const struct {
    const char* source;
    const char* message;
  } cases[] = {
      {"Text first.\n@ 0 A\nx\n", "line 1: text before the first entry"},
      {"@ A\nx\n", "line 1: an entry needs its byte offset"},
      {"@ 0\nx\n", "line 1: an entry needs the names"},
      {"@ 0 A\nx\n@ 0 B\ny\n", "line 3: offset 0 does not follow 0"},
      {"@ 0 A\n\n@ 10 B\ny\n", "line 1: the entry has no text"},
      {"@ 0 A\nx\n**\n", "line 3: a \"**\" line"},
      {"@ 0 A\ncaf\xc3\xa9\n", "line 2: a byte outside printable ASCII"},
      {"@ 0 A\nOne.\n@ 8 B\nTwo.\n", "line 1: the entry at 0 is 2 bytes too long for the space before 8"},
      {"@ 1 A\nx\n", "line 1: no fill line fits before offset 1"},
      {"@ 0 A\nx\n@ 99999999999 B\ny\n", "line 3: an offset beyond 1048576"},
  };
  for (const auto& c : cases) {
    try {
      Build(c.source);
      ADD_FAILURE() << "no fault found in " << c.source;
    } catch (const std::invalid_argument& error) {
      // Only a part of the message is looked for, so the wording around it may change.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << c.source << " gave: " << error.what();
    }
  }
}

// Every layout of the program that names help contexts.
struct NamedLayout {
  const char* name;
  // A view and not a copy: the layout text must outlive the list.
  std::string_view records;
};
// A layout that is not listed here escapes the check of its contexts, and entries used by it alone
// are reported as named by no layout.
std::vector<NamedLayout> ProgramLayouts() {
  return {
      {"Advanced Options 1", settings::kAdvancedOptions1Layout},
      {"Advanced Options 2", settings::kAdvancedOptions2Layout},
      {"Referee Options", settings::kRefereeOptionsLayout},
      {"Match Options 1", settings::kMatchOptions1Layout},
      {"Match Options 2", settings::kMatchOptions2Layout},
      {"DQ Options", settings::kDqOptionsLayout},
      {"Match Times", settings::kMatchTimesLayout},
      {"Ratings", settings::kRatingsLayout},
      {"Comments", settings::kCommentsLayout},
      {"Contracts", circuit::kContractLayout},
      {"Interference Queues", circuit::kQueueLayout},
  };
}

class ProgramHelpFile : public testing::ToolkitTest {
 protected:
  // The finished bytes and the parsed source are kept side by side, so the tests can hold each
  // entry's place in the file against the text written for it.
  const std::string file_ = BuildRingnoteHelp();
  const std::vector<HelpSourceEntry> entries_ = ParseHelpSource(HelpSource());

  // Offsets must rise from entry to entry, so at most one can match. The pointer leads into
  // `entries_` and lives as long as the fixture; a context without an entry gives null.
  const HelpSourceEntry* EntryAt(std::int64_t context) const {
    for (const HelpSourceEntry& entry : entries_)
      if (entry.context == context) return &entry;
    return nullptr;
  }
};

TEST_F(ProgramHelpFile, EveryContextOfEveryLayoutStartsTheEntryWrittenForIt) {
  for (const NamedLayout& named : ProgramLayouts()) {
    const ui::DialogLayout layout = ui::ParseDialogLayout(named.records);
    EXPECT_EQ(layout.helpFile, "ringnote.hlp") << named.name;
    for (size_t i = 0; i < layout.controls.size(); ++i) {
      const ui::DialogControl& control = layout.controls[i];
      // A negative context marks a control without help.
      if (control.helpContext < 0) continue;
      const std::string where = std::string(named.name) + ", control " + std::to_string(i + 1);
      const HelpSourceEntry* entry = EntryAt(control.helpContext);
      // Both conditions must hold before the file is indexed below: without an entry there is no
      // text to compare, and `substr` throws on a start beyond the end.
      if (entry == nullptr || size_t(control.helpContext) >= file_.size()) {
        ADD_FAILURE() << where << ": no entry written for " << control.helpContext;
        continue;
      }
      // Context 0 has no byte before it, so it is accepted first and the index never drops below
      // zero.
      EXPECT_TRUE(control.helpContext == 0 || file_[size_t(control.helpContext) - 1] == '\n')
          << where << ": " << control.helpContext << " is not the start of a line";
      std::string expected;
      for (const std::string& line : entry->lines) expected += line + "\r\n";
      // The 4 extra bytes are the end mark and its line end. Comparing them too proves that the
      // entry stops right after its last line.
      EXPECT_EQ(file_.substr(size_t(control.helpContext), expected.size() + 4), expected + "**\r\n")
          << where;
      const std::string caption = platform::LabelText(control.label);
      if (!caption.empty()) {
        bool named_for_it = false;
        // An entry may be written for several controls, so one matching name is enough. Controls
        // without a caption skip this check.
        for (const std::string& name : entry->names) named_for_it |= name == caption;
        EXPECT_TRUE(named_for_it) << where << ": the entry at " << control.helpContext
                                  << " is not written for \"" << caption << "\"";
      }
    }
  }
}

TEST_F(ProgramHelpFile, EveryEntryIsReachedByALayout) {
  // The reverse of the test above: text that no control can open is reported. The set merges
  // contexts that several controls share.
  std::set<long> contexts;
  for (const NamedLayout& named : ProgramLayouts())
    for (const ui::DialogControl& control : ui::ParseDialogLayout(named.records).controls)
      contexts.insert(control.helpContext);
  for (const HelpSourceEntry& entry : entries_)
    EXPECT_EQ(contexts.count(entry.context), 1u) << entry.context << " (" << entry.names.front()
                                                 << ") is named by no layout";
}

TEST_F(ProgramHelpFile, EveryEntryFitsTheHelpWindow) {
  WriteFile(MainFolder() / "ringnote.hlp", file_);
  ui::Help().currentHelpFile = "ringnote.hlp";
  for (const HelpSourceEntry& entry : entries_) {
    // With no keys queued, a window that opens properly waits for one and ends in ScriptExhausted.
    // That exception is the good outcome; a normal return means the window never waited.
    Keys("");
    try {
      ui::ShowHelp(entry.context);
      ADD_FAILURE() << entry.context << ": the help window did not wait";
    } catch (const terminal::ScriptExhausted&) {
    } catch (const ui::FatalWindowError& error) {
      ADD_FAILURE() << entry.context << ": " << error.message;
      // After a fatal error the rows would not show this entry, so the checks below are skipped
      // and the next entry is tried.
      continue;
    }
    EXPECT_NE(Row(1).find("ZAB Helpora"), std::string::npos) << entry.context;
    // Only the first word is looked for, as a longer piece could be broken across rows. If the
    // line has no blank, `find` gives npos and the whole line is taken.
    const std::string firstWord = entry.lines.front().substr(0, entry.lines.front().find(' '));
    bool shown = false;
    for (int r = 2; r <= 24; ++r) shown |= Row(r).find(firstWord) != std::string::npos;
    EXPECT_TRUE(shown) << entry.context << ": \"" << firstWord << "\" not shown";
  }
}

TEST_F(ProgramHelpFile, TheGeneratedSimulationFolderHoldsItForStartUpToInstall) {
  CircuitOptions options;
  options.out = MainFolder() / "sim";
  options.cards = 2;
  options.wrestlers = 3;
  GenerateCircuit(options);
  // The copy in the generated folder must match the built file byte for byte, since the contexts
  // are byte offsets and one shifted byte would open the wrong place.
  EXPECT_EQ(ReadFile(options.out / "plugins" / "ringmend" / "ringnote.hlp"), file_);
}

}  // namespace
}  // namespace booktune::tools
