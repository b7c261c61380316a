#include "settings/key_browser.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_store.h"
#include "lists/pick_list.h"
#include "platform/text_rules.h"
#include "ui/buttons.h"

namespace booktune::settings {
namespace {

constexpr std::string_view kConfigFile = "zab.cnf";

// One line of the file with an "=": the text before the first "=" and the text after it,
// both as they stand.
struct KeyEntry {
  std::string key;
  std::string value;
};

std::vector<KeyEntry> ReadKeyEntries() {
  std::vector<KeyEntry> entries;
  for (const std::string& line : config::ReadPlainConfigLines(kConfigFile)) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    entries.push_back({line.substr(0, equals), line.substr(equals + 1)});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const KeyEntry& a, const KeyEntry& b) {
    return platform::SortsBefore(a.key, b.key);
  });
  return entries;
}

}  // namespace

void BrowseConfigKeys() {
  // The entries, read once and sorted by key, then the cancel entry.
  std::vector<KeyEntry> entries = ReadKeyEntries();
  const int count = int(entries.size());
  std::vector<std::string> items(size_t(count) + 2);
  for (int i = 1; i <= count; ++i) items[i] = entries[i - 1].key;

  for (;;) {
    // The list, opening on its cancel entry each time.
    const int chosen =
        lists::StandardPickList(items, count, 0, "Please Select A Configuration Key");
    if (chosen < 1 || chosen > count) return;

    // The new value, written at once.
    const std::string key = entries[chosen - 1].key;
    const std::string value = ui::InputBox("Please enter its new value." + std::string(28, ' '), 56,
                                           entries[chosen - 1].value, "Change Value");
    config::WriteConfigKey(kConfigFile, key, value);

    // The store sets every line with that key; the list shows what the file now holds, so
    // that a second entry of the key does not offer the value it had before.
    entries[chosen - 1].value = value;
    for (KeyEntry& entry : entries)
      if (config::LineSetsKey(entry.key + "=" + entry.value, key)) entry.value = value;
  }
}

}  // namespace booktune::settings
