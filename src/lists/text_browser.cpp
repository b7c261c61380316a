// The text browser: help line, text page and status line, the keys, the search, and the
// line index it builds in "browse.ixf".
#include "lists/text_browser.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "lists/line_index.h"
#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "terminal/keys.h"
#include "platform/line_starts.h"
#include "platform/scratch_file.h"
#include "platform/text_file.h"
#include "platform/text_rules.h"
#include "ui/buttons.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace booktune::lists {

namespace {

constexpr std::string_view kIndexName = "browse.ixf";
constexpr int kColumns = 80;
constexpr std::string_view kDelimiters = " .,-!?;";
constexpr std::string_view kHelpText =
    "Scroll through the text using Cursor Up, Cursor Down, PgUp and PgDn.";
constexpr std::string_view kStatusText = "Press 'q' when finished.";
constexpr std::string_view kScrollDown = "... SCROLL DOWN ...";
constexpr int kHelpColumn = 6;
constexpr int kStatusColumn = 29;
constexpr int kPositionColumn = 60;
constexpr int kPositionLastColumn = 80 - 3;  // where a position too wide for its fields ends
constexpr int kBarAttribute = 16 * ui::kCyan + ui::kWhite;
constexpr int kTextAttribute = 16 * ui::kBlue + ui::kYellow;
// A line is read up to this many bytes; the rest of a longer one is neither shown nor
// searched, so that one huge line cannot fill the memory.
constexpr size_t kMaxLineBytes = 1 << 20;

BrowserState g_browser;

// Everything one call of the browser works on.
struct Page {
  platform::TextReader& text;
  platform::ScratchFile& index;
  int helpRow;    // the bar above the text (the keys' help)
  int statusRow;  // the bar below it (the position)
  int textRows;   // the rows between the two bars
  long long lines = 0;
  long long largestTop = 1;
  long long top = 1;
  long long lastMatch = 0;  // 0: none in this call
  long long indexBase = 0;  // where line 1's record stands in the index file
};

// --- the index ---------------------------------------------------------------------------

// Where every line of the file starts, as 4-byte little-endian records.
long long BuildIndex(std::string_view fileName, platform::ScratchFile& index) {
  std::string spare;
  return platform::FindLineStarts(fileName, std::uint32_t(kLargestLineOffset),
                                  [&](const std::uint32_t* starts, size_t count) {
                                    index.Append(LineIndexRecords(starts, count, spare));
                                  });
}

// The offset where line k starts; -1 when the index has no usable record for it.
long long LineOffset(Page& page, long long k) {
  char record[kLineIndexRecordSize];
  if (page.index.ReadAt(page.indexBase + (k - 1) * kLineIndexRecordSize, record, kLineIndexRecordSize) !=
      kLineIndexRecordSize)
    return -1;
  const std::int32_t value = LineIndexOffset(record);
  return value;
}

// Positions the text at line k; false when the line cannot be reached.
bool SeekLine(Page& page, long long k) {
  long long offset = LineOffset(page, k);
  if (offset < 0) return false;
  page.text.Seek(offset);
  return true;
}

// --- drawing -----------------------------------------------------------------------------

void FillRow(int row, int attribute) {
  terminal::TextScreen& scr = ui::Scr();
  for (int c = 1; c <= kColumns; ++c) scr.SetCell(row, c, ' ', std::uint8_t(attribute));
}

void PutText(int row, int column, std::string_view text, int attribute) {
  terminal::TextScreen& scr = ui::Scr();
  for (size_t i = 0; i < text.size() && column + int(i) <= kColumns; ++i)
    scr.SetCell(row, column + int(i), std::uint8_t(text[i]), std::uint8_t(attribute));
}

std::string RightAligned(long long value, size_t width) {
  std::string digits = std::to_string(value);
  return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

// "#####/##### [###%]": the top line, the largest top line and the top line as a share of
// it.
std::string PositionText(long long top, long long largestTop) {
  long long percent = top >= largestTop ? 100 : platform::Nearest(100.0 * double(top) / double(largestTop));
  return RightAligned(top, 5) + "/" + RightAligned(largestTop, 5) + " [" + RightAligned(percent, 3) + "%]";
}

void ShowStatus(const Page& page) {
  std::string position = PositionText(page.top, page.largestTop);
  int column = std::min(kPositionColumn, kPositionLastColumn + 1 - int(position.size()));
  const int statusEnd = kStatusColumn + int(kStatusText.size());
  for (int c = statusEnd; c <= kColumns; ++c) ui::Scr().SetCell(page.statusRow, c, ' ', std::uint8_t(kBarAttribute));
  PutText(page.statusRow, column, position, kBarAttribute);
}

void DrawFrame(const Page& page) {
  FillRow(page.helpRow, kBarAttribute);
  PutText(page.helpRow, kHelpColumn, kHelpText, kBarAttribute);
  FillRow(page.statusRow, kBarAttribute);
  PutText(page.statusRow, kStatusColumn, kStatusText, kBarAttribute);
  for (int r = page.helpRow + 1; r <= page.statusRow - 1; ++r) FillRow(r, kTextAttribute);
}

void ShowPage(Page& page) {
  int row = page.helpRow + 1;
  const int lastRow = page.statusRow - 1;
  std::string line;
  if (page.top <= page.lines && SeekLine(page, page.top)) {
    for (long long k = page.top; k <= page.lines && row <= lastRow; ++k) {
      if (!page.text.ReadLine(line, kMaxLineBytes)) break;
      int rowsLeft = lastRow - row + 1;
      std::vector<std::string> rows = WrapBrowserLine(line, rowsLeft);
      if (int(rows.size()) > rowsLeft) {
        if (row == page.helpRow + 1) {
          // A line longer than the whole page would never be seen: it shows what fits.
          rows.resize(size_t(rowsLeft));
        } else {
          FillRow(row, kTextAttribute);
          PutText(row++, 1, kScrollDown, kTextAttribute);
          continue;
        }
      }
      for (const std::string& text : rows) {
        FillRow(row, kTextAttribute);
        PutText(row++, 1, text, kTextAttribute);
      }
    }
  }
  for (; row <= lastRow; ++row) FillRow(row, kTextAttribute);
  ShowStatus(page);
}

// --- search ------------------------------------------------------------------------------

bool ContainsLower(std::string_view text, std::string_view lowerNeedle) {
  auto it = std::search(text.begin(), text.end(), lowerNeedle.begin(), lowerNeedle.end(),
                        [](char a, char b) { return platform::AsciiLower(a) == b; });
  return it != text.end();
}

// From MAX(top, last match + 1) on, through the end of the file (with the error click) and
// round to the top line again. An empty search text finds nothing.
void Search(Page& page) {
  const std::string needle = platform::AsciiLower(g_browser.searchText);
  const long long start = std::max(page.top, page.lastMatch + 1);
  long long k = start;
  bool tested = false;
  bool positioned = false;
  std::string line;
  while (!needle.empty()) {
    if (k > page.lines) {
      ui::ErrorClick();
      k = 1;
      positioned = false;
    }
    if (k == page.top && (tested || start != page.top)) break;
    if (page.lines == 0) break;
    if (!positioned) positioned = SeekLine(page, k);
    bool read = positioned && page.text.ReadLine(line, kMaxLineBytes);
    if (!read) {
      // The text ends before the index does: the remaining lines are empty.
      positioned = false;
      line.clear();
    }
    tested = true;
    if (read && ContainsLower(line, needle)) {
      page.top = k;
      page.lastMatch = k;
      // A match among the last lines stands on top with blank rows below it; the largest
      // top moves with it, so that Down, PgDn and End keep to that page and never move up.
      page.largestTop = std::max(page.largestTop, k);
      ShowPage(page);
      return;
    }
    if (!read && k > page.top) {
      k = page.lines + 1;
      continue;
    }
    ++k;
  }
  ui::ShowMessage("Not found!");
}

void AskAndSearch(Page& page) {
  g_browser.searchText = ui::InputBox("What string do you want to search for ?", 30, g_browser.searchText, "");
  page.lastMatch = 0;
  Search(page);
}

// --- keys --------------------------------------------------------------------------------

long long Forward(const Page& page, long long by) {
  if (page.top >= page.largestTop) return page.top;
  return std::min(page.largestTop, page.top + by);
}

long long Back(const Page& page, long long by) { return std::max(1LL, page.top - by); }

std::string WaitForKey(Page& page) {
  for (;;) {
    std::string key = ui::Con().PollKey();
    if (!key.empty()) return key;
    if (int steps = ui::TakeWheelSteps(); steps != 0) {
      long long old = page.top;
      long long lines = static_cast<long long>(std::abs(steps)) * ui::kWheelStepEntries;
      page.top = steps > 0 ? Forward(page, lines) : Back(page, lines);
      if (page.top != old) ShowPage(page);
    }
  }
}

void ActOnKey(Page& page, const std::string& key) {
  const std::string reduced = key.size() == 2 && key[0] == '\0'
                                  ? terminal::keys::ScanCodeAlone(key)
                                  : platform::AsciiLower(key);
  const long long old = page.top;
  if (reduced.size() == 1) {
    switch (static_cast<unsigned char>(reduced[0])) {
      case terminal::scan::kUp: page.top = Back(page, 1); break;
      case terminal::scan::kDown: page.top = Forward(page, 1); break;
      case terminal::scan::kPgUp: page.top = Back(page, page.textRows); break;
      case terminal::scan::kPgDn:
      case 'm': page.top = Forward(page, page.textRows); break;
      case terminal::scan::kHome: page.top = 1; break;
      case terminal::scan::kEnd: page.top = page.largestTop; break;
      case 's':
      case '/': AskAndSearch(page); return;
      case 'n': Search(page); return;
      default: break;
    }
  }
  if (page.top != old) ShowPage(page);
  else ShowStatus(page);
}

bool EndsBrowser(const std::string& key, std::string_view exitKeys) {
  if (key == "q") return true;
  return key.size() == 1 && key[0] != '\0' && exitKeys.find(key[0]) != std::string_view::npos;
}

// Removes the index when the browser is left, also by an error, so that only a run that
// was stopped from outside leaves one behind.
struct IndexRemover {
  ~IndexRemover() {
    try {
      platform::DeleteScratchFile(kIndexName);
    } catch (const std::exception&) {
    }
  }
};

}  // namespace

BrowserState& Browser() { return g_browser; }
void ResetBrowserState() { g_browser = BrowserState(); }

std::vector<std::string> WrapBrowserLine(std::string_view line, int maxRows) {
  std::vector<std::string> rows;
  std::string_view rest = platform::TrimTrailingBlanks(line);
  while (rest.size() > size_t(kColumns) && int(rows.size()) <= maxRows) {
    size_t cut = rest.substr(0, kColumns).find_last_of(kDelimiters);
    if (cut == std::string_view::npos) {
      rows.emplace_back(rest.substr(0, kColumns));
      rest = platform::TrimBlanks(rest.substr(kColumns));
    } else {
      rows.emplace_back(platform::TrimTrailingBlanks(rest.substr(0, cut + 1)));
      rest = platform::TrimBlanks(rest.substr(cut + 1));
    }
  }
  if (int(rows.size()) <= maxRows) rows.emplace_back(rest);
  return rows;
}

std::string BrowseText(std::string_view fileName, int firstRow, int lastRow,
                       std::string_view exitKeys) {
  if (lastRow - firstRow - 1 < 1) throw std::invalid_argument("BrowseText: no room for a text row");
  std::optional<platform::TextReader> text;
  try {
    text.emplace(fileName);
  } catch (const platform::FileError&) {
    ui::ShowMessage("The file " + std::string(fileName) + " cannot be opened.");
    return "";
  }

  // Opening.
  ui::HidePointer();
  ui::SaveScreen(ui::SaveSlot::kTextBrowser);
  std::string key;
  {
    IndexRemover remover;
    // An index left by a run that was killed belongs to whatever file that run showed: the
    // index is built afresh for this one.
    platform::DeleteScratchFile(kIndexName);
    platform::ScratchFile index(kIndexName);
    index.RemoveIfEndedBySignal();
    Page page{*text, index, firstRow, lastRow, lastRow - firstRow - 1};
    page.indexBase = index.Size();  // 0 unless another run made the file again meanwhile
    page.lines = BuildIndex(fileName, index);
    page.largestTop = std::max(1LL, page.lines - page.textRows + 1);
    page.top = 1;
    DrawFrame(page);
    ShowPage(page);
    ui::TakeWheelSteps();  // steps turned before the browser opened scroll nothing

    for (;;) {
      key = WaitForKey(page);
      if (EndsBrowser(key, exitKeys)) break;
      ActOnKey(page, key);
    }
  }

  // Closing: the files are closed and the index deleted above.
  ui::RestoreScreen(ui::SaveSlot::kTextBrowser);
  return key;
}

}  // namespace booktune::lists
