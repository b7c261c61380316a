/*
 * Runs a settings dialog from its description: fill the shared dialog values, show the layout,
 * then cancel, run an action and show it again, or write every key as one change. Controls and
 * procedures communicate through DialogValues, where entry 0 receives the exit key.
 */
#include "settings/settings_dialog.h"

#include "platform/text_rules.h"

namespace booktune::settings {
namespace {

std::string& Value(int control) { return ui::DialogValues()[size_t(control)]; }

void Fill(const SettingsDialogDescription& dialog) {
  // Starting at 0 ends the loop at once, so a description without a clear range clears nothing.
  for (int i = dialog.clearFrom; i >= 1 && i <= dialog.clearTo; ++i) Value(i).clear();
  for (const SettingsKey& entry : dialog.keys) {
    if (entry.read != nullptr) {
      entry.read(entry);
    } else {
      std::string stored = ReadEntry(entry);
      Value(entry.control) = entry.fromStored != nullptr ? entry.fromStored(stored) : stored;
    }
  }
  // Defaults wait for a second pass because an entry's own reader may fill the controls of other
  // entries. They are given as shown, without passing through fromStored.
  for (const SettingsKey& entry : dialog.keys)
    if (!entry.defaultValue.empty() && Value(entry.control).empty())
      Value(entry.control) = entry.defaultValue;
}

void WriteAll(const SettingsDialogDescription& dialog) {
  config::ConfigChange change;
  for (const SettingsKey& entry : dialog.keys) {
    if (entry.write != nullptr) {
      entry.write(entry, change);
    } else {
      const std::string& shown = Value(entry.control);
      WriteEntry(entry, entry.toStored != nullptr ? entry.toStored(shown) : shown, change);
    }
  }
  change.Commit();
}

}  // namespace

void SettingsDialog(const SettingsDialogDescription& dialog) {
  Fill(dialog);
  for (;;) {
    ui::RunDialog(dialog.layout, 1, dialog.onChange);
    const std::string exitKey = Value(0);
    if (!dialog.cancelKey.empty() && exitKey == dialog.cancelKey) return;
    // An empty or longer exit key is no action and falls through to the write.
    if (dialog.action != nullptr && exitKey != "o" && exitKey.size() == 1) {
      dialog.action(exitKey[0]);
      // Going back without another Fill is what keeps the user's unsaved edits.
      continue;
    }
    WriteAll(dialog);
    return;
  }
}

std::string ReadEntry(const SettingsKey& entry) {
  std::string value = config::ReadConfigKey(entry.file, entry.key);
  if (value.empty() && !entry.fallbackFile.empty())
    value = config::ReadConfigKey(entry.fallbackFile, entry.key);
  return value;
}

void WriteEntry(const SettingsKey& entry, std::string_view shown, config::ConfigChange& change) {
  change.Set(entry.file, entry.key, shown);
}

std::string DefaultIfEmpty(std::string_view value, std::string_view defaultValue) {
  return std::string(value.empty() ? defaultValue : value);
}

std::string NumberOrEmpty(long number) { return number == 0 ? "" : std::to_string(number); }

// Stored "1" becomes "" and "" becomes "1", so the same function serves both directions.
std::string InvertedSwitch(std::string_view value) {
  return NumberOrEmpty(1 - long(platform::Val(value)));
}

}  // namespace booktune::settings
