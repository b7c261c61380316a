/*
 * Shows three commentary switches in a settings dialog and ties each check box to its
 * configuration key.
 */
#include "settings/comments.h"

#include <vector>

#include "settings/settings_dialog.h"

namespace booktune::settings {

const std::string_view kCommentsLayout =
    "18,62,5,12,5,\"oc\",\"\",ringnote.hlp\n"
    "7,24,\"&Enter Comments For Every Match\",-2,\"\",8016\n"
    "9,22,\"&Disable Comments In Card Results\",-2,\"\",8204\n"
    "11,23,\"D&isable Comments At End Of Card\",-2,\"\",8376\n"
    "14,46,\"&Cancel\",-1,\"\",-1\n"
    "14,56,\"&OK\",-1,\"\",-1\n";

namespace {

// Control numbers follow the order of the layout's records, so a box moved there needs its number
// changed here. Cancel and OK come last and have no entry.
const std::vector<SettingsKey>& CommentsKeys() {
  static const std::vector<SettingsKey> keys = {
      {.control = 1, .key = "CommentaryBetweenMatches"},
      {.control = 2, .key = "IgnoreCommentaryInResults"},
      {.control = 3, .key = "DisableEndCommentary"},
  };
  return keys;
}

}  // namespace

void Comments() { SettingsDialog({.layout = kCommentsLayout, .keys = CommentsKeys()}); }

}  // namespace booktune::settings
