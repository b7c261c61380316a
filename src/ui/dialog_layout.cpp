// Reading dialog layout records and check-box group texts.
#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "ui/dialog.h"

namespace booktune::ui {

namespace {

// quoted keeps a 5 in quotes apart from a bare 5: Number refuses the first and Text the second.
struct Field {
  std::string text;
  bool quoted = false;
};

// The carriage return counts as a blank, so layouts with CR LF line ends parse too.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

[[noreturn]] void Fail(const std::string& where, std::string_view record, const std::string& why) {
  throw std::invalid_argument("dialog layout, " + where + " \"" + std::string(record) + "\": " + why);
}

// Splits one record at the commas that stand outside double quotes.
std::vector<Field> SplitRecord(std::string_view record, const std::string& where) {
  std::vector<Field> fields;
  size_t pos = 0;
  // Each pass reads one field and stops at its comma or at the end. The record 1, "a,b", x gives
  // 1, then a,b as quoted text, then x. Quotes cannot be escaped: the next one closes the text.
  while (true) {
    while (pos < record.size() && IsBlank(record[pos])) ++pos;
    Field field;
    if (pos < record.size() && record[pos] == '"') {
      size_t close = record.find('"', pos + 1);
      if (close == std::string_view::npos) Fail(where, record, "a quoted text is not closed");
      field.text = std::string(record.substr(pos + 1, close - pos - 1));
      field.quoted = true;
      pos = close + 1;
      while (pos < record.size() && IsBlank(record[pos])) ++pos;
      if (pos < record.size() && record[pos] != ',') {
        Fail(where, record, "text after a closing quote");
      }
    } else {
      size_t comma = record.find(',', pos);
      if (comma == std::string_view::npos) comma = record.size();
      field.text = std::string(Trim(record.substr(pos, comma - pos)));
      if (field.text.find('"') != std::string::npos) Fail(where, record, "a stray quote");
      pos = comma;
    }
    fields.push_back(std::move(field));
    // A comma at the very end still yields one more, empty field: 1,2, gives three. A header can
    // therefore end in a comma when it names no help file.
    if (pos >= record.size()) break;
    ++pos;  // the comma
  }
  return fields;
}

std::int64_t Number(const Field& field, std::string_view record, const std::string& where,
                    const char* name, std::int64_t low = std::numeric_limits<int>::min(),
                    std::int64_t high = std::numeric_limits<int>::max()) {
  std::int64_t value = 0;
  std::string_view text = field.text;
  // std::from_chars accepts a minus sign but no plus sign, so a leading "+" is taken off first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Comparing end with the end of the text refuses a number with something after it, such as 12a.
  if (field.quoted || text.empty() || error != std::errc() || end != text.data() + text.size()) {
    Fail(where, record, std::string(name) + " is not a number");
  }
  // Parsing in 64 bits first lets a value such as 3000000000 be reported as out of range for int,
  // so the callers' casts lose nothing.
  if (value < low || value > high) Fail(where, record, std::string(name) + " is out of range");
  return value;
}

const std::string& Text(const Field& field, std::string_view record, const std::string& where,
                        const char* name) {
  if (!field.quoted) Fail(where, record, std::string(name) + " must be a quoted text");
  return field.text;
}

// The non-blank lines of the layout.
std::vector<std::string_view> Records(std::string_view records) {
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (pos <= records.size()) {
    size_t end = records.find('\n', pos);
    if (end == std::string_view::npos) end = records.size();
    std::string_view line = Trim(records.substr(pos, end - pos));
    if (!line.empty()) lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

void ReadHeader(std::string_view record, DialogLayout& layout, int& n) {
  const std::string where = "header record";
  std::vector<Field> f = SplitRecord(record, where);
  if (f.size() != 8) Fail(where, record, "needs 8 fields, has " + std::to_string(f.size()));
  layout.left = int(Number(f[0], record, where, "left"));
  layout.right = int(Number(f[1], record, where, "right"));
  layout.top = int(Number(f[2], record, where, "top"));
  layout.height = int(Number(f[3], record, where, "height"));
  // The upper limit matches DialogState::values, so each control number is a valid index there.
  n = int(Number(f[4], record, where, "the number of controls", 1, DialogState::kMaxControls));
  layout.exitKeys = Text(f[5], record, where, "the exit keys");
  layout.groups = Text(f[6], record, where, "the groups");
  if (f[7].quoted) Fail(where, record, "the help file name stands without quotes");
  layout.helpFile = f[7].text;
  // Parsed here only as a check, and the result is dropped; RunDialog parses the text again.
  // Catching the error lets Fail name the header record.
  try {
    ParseCheckBoxGroups(layout.groups);
  } catch (const std::invalid_argument& e) {
    Fail(where, record, e.what());
  }
}

DialogControl ReadControl(std::string_view record, int i) {
  const std::string where = "control record " + std::to_string(i);
  std::vector<Field> f = SplitRecord(record, where);
  if (f.size() != 6) Fail(where, record, "needs 6 fields, has " + std::to_string(f.size()));
  DialogControl c;
  c.row = int(Number(f[0], record, where, "row"));
  c.column = int(Number(f[1], record, where, "column"));
  c.label = Text(f[2], record, where, "the label");
  c.kind = int(Number(f[3], record, where, "kind"));
  if (c.kind == 0 || c.kind < -3) Fail(where, record, "kind must be a width, -1, -2 or -3");
  c.preset = Text(f[4], record, where, "the preset");
  c.helpContext = Number(f[5], record, where, "the help context", std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int64_t>::max());
  return c;
}

// Must select the same kinds as the count in RunDialog, or the control numbers there would no
// longer match the records.
bool IsFocusable(const DialogControl& c) { return c.kind >= 1 || c.kind == -2; }

}  // namespace

DialogLayout ParseDialogLayout(std::string_view records) {
  std::vector<std::string_view> lines = Records(records);
  if (lines.empty()) throw std::invalid_argument("dialog layout: no header record");
  DialogLayout layout;
  int n = 0;
  ReadHeader(lines[0], layout, n);
  // The header is lines[0], so n controls need n + 1 lines, and control i is lines[i].
  if (int(lines.size()) - 1 != n) {
    throw std::invalid_argument("dialog layout, header record \"" + std::string(lines[0]) +
                                "\": announces " + std::to_string(n) + " controls, " +
                                std::to_string(lines.size() - 1) + " follow");
  }
  bool focusableAllowed = true;
  for (int i = 1; i <= n; ++i) {
    DialogControl c = ReadControl(lines[i], i);
    // Tab order and the value numbers rest on the focusable controls coming first.
    if (IsFocusable(c) && !focusableAllowed) {
      Fail("control record " + std::to_string(i), lines[i],
           "an input field or check box after a button or label");
    }
    // Once a button or label has been read this stays false: field, check box, button passes,
    // while a field after the button fails.
    if (!IsFocusable(c)) focusableAllowed = false;
    layout.controls.push_back(std::move(c));
  }
  return layout;
}

// In "#+2+3+#+4+5+#" the first "#" closes nothing, the "+" after it starts 2, and the "+" after 2
// is left in place to start 3. The "+" before the next "#" starts no number, and that "#" closes
// {2, 3} with keepOne false; {4, 5} follows the same way. An empty text gives no groups. Numbers
// are not compared with the layout; ToggleCheckBox skips those past its controls.
std::vector<CheckBoxGroup> ParseCheckBoxGroups(std::string_view groups) {
  std::vector<CheckBoxGroup> result;
  CheckBoxGroup current;
  auto fail = [&](const std::string& why) {
    throw std::invalid_argument("groups \"" + std::string(groups) + "\": " + why);
  };
  size_t pos = 0;
  while (pos < groups.size()) {
    char c = groups[pos];
    if (IsBlank(c)) {
      ++pos;
    } else if (c == '|' || c == '#') {
      if (!current.members.empty()) {
        current.keepOne = c == '|';
        result.push_back(std::move(current));
        // A moved-from group has unspecified contents, so a new one is assigned.
        current = CheckBoxGroup();
      }
      ++pos;
    } else if (c == '+') {
      ++pos;
      if (pos >= groups.size() || groups[pos] < '0' || groups[pos] > '9') {
        if (pos < groups.size() && groups[pos] != '|' && groups[pos] != '#') {
          fail("a \"+\" that encloses no number");
        }
        continue;
      }
      int number = 0;
      while (pos < groups.size() && groups[pos] >= '0' && groups[pos] <= '9') {
        number = number * 10 + (groups[pos] - '0');
        // Checked after each digit, so number stays far below the limit of int however many digits
        // follow.
        if (number > 1000000) fail("a number out of range");
        ++pos;
      }
      if (pos >= groups.size() || groups[pos] != '+') fail("a number not closed by \"+\"");
      if (number < 1) fail("control numbers start at 1");
      current.members.push_back(number);
    } else {
      fail(std::string("unexpected character '") + c + "'");
    }
  }
  // Catches a text that just stops, such as "+2+".
  if (!current.members.empty()) fail("the last group is not closed by \"|\" or \"#\"");
  return result;
}

}  // namespace booktune::ui
