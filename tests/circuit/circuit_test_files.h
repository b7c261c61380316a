// Small builders for hand-made circuit files in tests: CR LF text, number lines, card
// records and wrestler records. Realistic whole circuits come from the circuit generator.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "circuit/number_lines.h"
#include "platform/text_rules.h"

namespace booktune::testing {

// The lines, each ended by CR LF.
inline std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// One card record: the number line L, then L content lines named by the prefix.
inline std::string CardRecord(int lines, std::string_view prefix = "line") {
  std::string text = circuit::NumberLine(lines) + "\r\n";
  for (int i = 1; i <= lines; ++i) text += std::string(prefix) + " " + std::to_string(i) + "\r\n";
  return text;
}

// `records` records of two lines each, the content naming the record.
inline std::string CardFile(int records, int firstCard = 1) {
  std::string text;
  for (int r = 0; r < records; ++r) text += CardRecord(2, "card " + std::to_string(firstCard + r));
  return text;
}

// One 18-line wrestler record; lines 4 to 18 are "<name> line <k>".
inline std::vector<std::string> WrestlerRecordLines(const std::string& name, std::string push,
                                                    std::string contract) {
  std::vector<std::string> lines = {name, push, contract};
  for (int k = 4; k <= 18; ++k) lines.push_back(name + " line " + std::to_string(k));
  return lines;
}

struct TestWrestler {
  std::string name;
  int push;
  int contract;
};

// A whole circdb.dat for the wrestlers, in record order.
inline std::string WrestlerDatabase(const std::vector<TestWrestler>& wrestlers) {
  std::vector<std::string> lines = {circuit::NumberLine(int(wrestlers.size()))};
  for (const auto& w : wrestlers) {
    auto record = WrestlerRecordLines(w.name, circuit::NumberLine(w.push), circuit::NumberLine(w.contract));
    lines.insert(lines.end(), record.begin(), record.end());
  }
  return CrLf(lines);
}

// card.wht with one heat per wrestler.
inline std::string HeatFile(const std::vector<int>& heat) {
  std::vector<std::string> lines;
  for (int h : heat) lines.push_back(circuit::NumberLine(h));
  return CrLf(lines);
}

// The whole records of a card file's bytes, each as its bytes (number line and content
// lines); a record cut short, and what follows it, is left out.
inline std::vector<std::string> CardFileRecords(const std::string& bytes) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start + 2));
  std::vector<std::string> records;
  for (size_t i = 0; i < lines.size();) {
    const size_t count = size_t(std::max(0, int(platform::Val(lines[i]))));
    if (i + 1 + count > lines.size()) break;
    std::string record;
    for (size_t k = i; k <= i + count; ++k) record += lines[k];
    records.push_back(record);
    i += count + 1;
  }
  return records;
}

}  // namespace booktune::testing
