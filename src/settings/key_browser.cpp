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

std::vector<config::ConfigSetting> ReadKeyEntries() {
  std::vector<config::ConfigSetting> entries = config::ReadConfigSettings(kConfigFile);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const config::ConfigSetting& a, const config::ConfigSetting& b) {
                     return platform::SortsBefore(a.key, b.key);
                   });
  return entries;
}

}  // namespace

void BrowseConfigKeys() {
  // The entries, read once and sorted by key, then the cancel entry.
  std::vector<config::ConfigSetting> entries = ReadKeyEntries();
  const int count = int(entries.size());
  std::vector<std::string> items(size_t(count) + 2);
  for (int i = 1; i <= count; ++i) items[i] = entries[i - 1].key;

  for (;;) {
    // The list, opening on its cancel entry each time.
    const int chosen =
        lists::StandardPickList(items, count, lists::Selection::kSingle, "Please Select A Configuration Key");
    if (chosen < 1 || chosen > count) return;

    // The new value, written at once. The store trims every line before it matches it, so
    // the key goes without the blanks it was listed with in front: the line it listed is
    // the line it changes.
    const std::string key(platform::TrimLeadingBlanks(entries[chosen - 1].key));
    const std::string value = ui::InputBox("Please enter its new value." + std::string(28, ' '), 56,
                                           entries[chosen - 1].value, "Change Value");
    config::WriteConfigKey(kConfigFile, key, value);

    // The store sets every line with that key; the list shows what the file now holds, so
    // that a second entry of the key does not offer the value it had before.
    entries[chosen - 1].value = value;
    for (config::ConfigSetting& entry : entries)
      if (config::LineSetsKey(entry.key + "=" + entry.value, key)) entry.value = value;
  }
}

}  // namespace booktune::settings
