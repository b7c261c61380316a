#include "ui/window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/text_rules.h"
#include "terminal/text_screen.h"
#include "ui/screen.h"

namespace booktune::ui {

namespace {

constexpr char kTopLeft = char(201);
constexpr char kHorizontal = char(205);
constexpr char kTopRight = char(187);
constexpr char kVertical = char(186);
constexpr char kBottomLeft = char(200);
constexpr char kBottomRight = char(188);

std::string Repeat(char ch, int count) { return std::string(size_t(std::max(count, 0)), ch); }

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (true) {
    size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
}

}  // namespace

int CountSeparators(std::string_view text) {
  return int(std::count(text.begin(), text.end(), '|'));
}

// ---------------------------------------------------------------------------------------
// Framed windows

void DrawWindow(const WindowFrame& frame, std::string_view text, const WindowStyle& style) {
  const int left = frame.left;
  const int right = frame.right;
  const std::string_view title = style.title;
  HidePointer();
  SetColours(style.frameForeground, style.frameBackground);
  const int bottom = frame.top + frame.height - 1;
  const int top = frame.top == 0 ? 1 : frame.top;
  int span = right - left;

  Locate(top, left);
  Print(std::string(" ") + kTopLeft + Repeat(kHorizontal, span - 1) + kTopRight + " ");

  if (!title.empty()) {
    Locate(top, left + span / 2 - int(title.size()) / 2);
    Print(" " + std::string(title) + " ");
  }

  for (int row = top + 1; row <= bottom - 1 && row < kScreenRows; ++row) {
    Locate(row, left);
    Print(std::string(" ") + kVertical + " " + Repeat(' ', span - 3) + " " + kVertical + " ");
  }

  int bottomRow = std::min(kLastWindowRow, bottom);
  Locate(bottomRow, left);
  Print(std::string(" ") + kBottomLeft + Repeat(kHorizontal, span - 1) + kBottomRight + " ");

  // Text lines stay inside the frame: a clipped window, or one whose top was 0, loses the
  // lines that would fall on or below its bottom line.
  Scr().SetForeground(style.textForeground);
  std::vector<std::string_view> lines = SplitLines(text);
  int room = std::max(span - 5, 0);
  for (size_t k = 1; k <= lines.size(); ++k) {
    int row = top + int(k);
    if (row >= bottomRow) break;
    Locate(row, left + 4);
    Print(lines[k - 1].substr(0, size_t(room)));
  }

  if (style.shadow == Shadow::kCast && left >= 3 && bottom <= kLastWindowRow) {
    terminal::TextScreen& screen = Scr();
    for (int row = top + 1; row <= bottom + 1; ++row) {
      screen.SetAttr(row, left - 2, kShadowAttribute);
      screen.SetAttr(row, left - 1, kShadowAttribute);
    }
    for (int column = left; column <= right; ++column) {
      screen.SetAttr(bottom + 1, column, kShadowAttribute);
    }
  }

  SetColours(kDefaultForeground, kDefaultBackground);
}

int WindowTextWidth(std::string_view text) {
  std::vector<std::string_view> lines = SplitLines(text);
  int width = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    int length = int(lines[i].size()) + (i + 1 < lines.size() ? 1 : 0);
    width = std::max(width, length);
  }
  return width;
}

void FitWindow(int top, std::string_view text, const WindowStyle& style) {
  const int width = WindowTextWidth(text);
  const int left = int(std::floor((double(kScreenColumns) - (width + 5)) / 2.0));
  const int right = left + width + 4;
  DrawWindow({.left = left, .right = right, .top = top, .height = CountSeparators(text) + 3}, text,
             style);
}

[[noreturn]] void CannotHandleWindow() {
  const std::string message = "Cannot handle window.";
  SetColours(kLightGrey, kBlack);
  ClearScreen();
  Locate(1, 1);
  Print(message);
  Bell();
  Con().Present();
  throw FatalWindowError{message};
}

void FitWrappedWindow(int top, std::string_view text, const WindowStyle& style) {
  // Wrapping keeps every line break the text has: more than 21 of them, or more characters
  // than 22 lines can hold at the widest, cannot fit at any width.
  if (text.size() > size_t(kLongestWrappedText) || CountSeparators(text) > 21) CannotHandleWindow();
  int width = 56;
  std::string wrapped = WrapText(text, width);
  int separators = CountSeparators(wrapped);
  while (separators > 21) {
    ++width;
    if (width == 78) break;
    wrapped = WrapText(text, width);
    separators = CountSeparators(wrapped);
  }
  if (width == 78) CannotHandleWindow();
  FitWindow(top, wrapped, style);
}

// ---------------------------------------------------------------------------------------
// Text wrapping

namespace {

bool RefusedLineStart(char ch) { return ch == '?' || ch == '!' || ch == '-'; }

// The text being wrapped, with the blanks added after "/" at the permitted "/\" break points
// remembered so that the unused ones can be taken out again. Positions are 1-based, as the
// rules count, and logical: a hard break puts a separator into the text, which moves every
// later character one place on. Every position the wrap looks at lies after the last hard
// break, so the separators it put in are only counted (`shift`), never inserted into the
// buffer, and the text before the last break is handed to the result as the wrap passes
// it: one pass costs time in proportion to the text.
struct WrapBuffer {
  std::string text;
  std::vector<bool> added;  // per index of text
  int shift = 0;            // separators put in by hard breaks so far
  size_t copied = 0;        // characters of text already handed to the result
  std::string out;

  int Length() const { return int(text.size()) + shift; }
  char At(int position) const { return text[size_t(position - 1 - shift)]; }
  void Set(int position, char ch) { text[size_t(position - 1 - shift)] = ch; }
  // The text up to (not including) logical position `position` goes to the result.
  void CopyUpTo(int position) {
    const size_t stop = size_t(position - 1 - shift);
    for (; copied < stop; ++copied) {
      if (added[copied] && text[copied] == ' ') continue;
      out += text[copied];
    }
  }
  // A separator in front of the character at `position`.
  void InsertBreak(int position) {
    CopyUpTo(position);
    out += '|';
    ++shift;
  }
  // The first separator at a position from `from` to `to`; 0 when there is none.
  int SeparatorIn(int from, int to) const {
    from = std::max(from, shift + 1);
    to = std::min(to, Length());
    if (from > to) return 0;
    const void* bar = std::memchr(text.data() + (from - 1 - shift), '|', size_t(to - from + 1));
    return bar == nullptr ? 0 : int(static_cast<const char*>(bar) - text.data()) + 1 + shift;
  }
  std::string Finish() {
    CopyUpTo(Length() + 1);
    return std::move(out);
  }
};

WrapBuffer MarkBreakPoints(std::string_view text) {
  WrapBuffer buffer;
  buffer.text.reserve(text.size());
  buffer.added.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    buffer.text += text[i];
    buffer.added.push_back(false);
    if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '\\') {
      buffer.text += ' ';
      buffer.added.push_back(true);
    }
  }
  buffer.out.reserve(buffer.text.size() + buffer.text.size() / 8);
  return buffer;
}

// The blank to break at, searching back from pos + e; 0 when there is none in reach. A
// blank in front of "?", "!" or "-" is refused and narrows e for the rest of the pass.
int FindBlankBreak(const WrapBuffer& buffer, int pos, int& e) {
  while (true) {
    int candidate = 0;
    for (int i = std::min(pos + e, buffer.Length()); i >= 1 && i > pos; --i) {
      char ch = buffer.At(i);
      if (ch == '|') break;
      if (ch == ' ') {
        candidate = i;
        break;
      }
    }
    if (candidate == 0) return 0;
    if (candidate < buffer.Length() && RefusedLineStart(buffer.At(candidate + 1))) {
      --e;
      continue;
    }
    return candidate;
  }
}

// A word longer than the line is cut hard: a separator goes in after e - 1 characters,
// moved back (keeping at least one character on the line) so that the next line does not
// begin with "?", "!" or "-".
int HardBreak(WrapBuffer& buffer, int pos, int e) {
  int at = pos + e;
  while (at > pos + 2 && RefusedLineStart(buffer.At(at))) --at;
  buffer.InsertBreak(at);
  return at;
}

// e: the asked width less one, or a third of the text up to 66 when that is wider. It
// never goes below 2, where a cut word could no longer move the wrap on.
int WorkingWidth(int width, int length) {
  return std::max(2, platform::Nearest(std::max(double(width - 1), std::min(66.0, length / 3.0))));
}

struct Wrapped {
  std::string text;
  int lastLineLength = 0;
  int hardBreaks = 0;
};

Wrapped WrapOnce(std::string_view text, int width) {
  WrapBuffer buffer = MarkBreakPoints(text);
  int length = buffer.Length();
  int e = WorkingWidth(width, length);

  Wrapped result;
  int pos = 0;
  while (buffer.Length() - pos > e) {
    if (int bar = buffer.SeparatorIn(pos + 1, pos + e); bar != 0) {
      pos = bar;
      continue;
    }
    int lineE = e;
    int blank = FindBlankBreak(buffer, pos, e);
    if (blank != 0) {
      buffer.Set(blank, '|');
      pos = blank;
    } else {
      e = lineE;
      pos = HardBreak(buffer, pos, e);
      ++result.hardBreaks;
    }
    e = std::max(e, 2);  // refusals narrow e, but a hard break needs at least 2
  }
  result.text = buffer.Finish();
  size_t lastBar = result.text.rfind('|');
  result.lastLineLength =
      int(lastBar == std::string::npos ? result.text.size() : result.text.size() - lastBar - 1);
  return result;
}

}  // namespace

std::string WrapText(std::string_view text, int width) {
  int length = MarkBreakPoints(text).Length();
  if (length < width) return std::string(text);

  Wrapped first = WrapOnce(text, width);
  if (first.lastLineLength >= 3) return first.text;
  // A last line of fewer than 3 characters: wrap the whole text again, one column
  // narrower each time, while that still narrows the working width. A narrower wrap that
  // has to cut more words apart is no mend; when none mends it, the wrap at the asked
  // width stands.
  for (int narrower = width - 1;
       WorkingWidth(narrower, length) < WorkingWidth(narrower + 1, length); --narrower) {
    Wrapped again = WrapOnce(text, narrower);
    if (again.lastLineLength >= 3 && again.hardBreaks <= first.hardBreaks) return again.text;
  }
  return first.text;
}

// ---------------------------------------------------------------------------------------
// Screen save files

namespace {

std::string SaveFileName(SaveSlot slot) {
  std::string& directory = Windows().saveDirectory;
  if (directory.empty()) {
    directory = platform::CurrentDirectory();
    while (directory.size() > 1 && directory.back() == '\\') directory.pop_back();
  }
  std::string separator = (!directory.empty() && directory.back() == '\\') ? "" : "\\";
  return directory + separator + "tpcopy." + std::to_string(int(slot));
}

}  // namespace

void SaveScreen(SaveSlot slot) {
  const std::uint8_t* bytes = Scr().Bytes();
  platform::WriteScratchFile(
      SaveFileName(slot),
      std::string_view(reinterpret_cast<const char*>(bytes), terminal::TextScreen::kBytes));
}

void RestoreScreen(SaveSlot slot) {
  std::string name = SaveFileName(slot);
  if (!platform::FileExists(name)) return;
  std::string bytes = platform::ReadFileBytes(name);
  if (int(bytes.size()) != terminal::TextScreen::kBytes) return;
  std::copy(bytes.begin(), bytes.end(), Scr().Bytes());
}

}  // namespace booktune::ui
