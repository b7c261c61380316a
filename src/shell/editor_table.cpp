// Which editor each main menu button runs. An editor joins the program by its line here.
#include <array>

#include "shell/main_menu.h"

namespace booktune::shell {

Editor EditorFor(int button) {
  static const std::array<Editor, 19> kEditors = {
      nullptr,  // buttons are numbered from 1
      nullptr,  // 1 Advanced Options 1
      nullptr,  // 2 Advanced Options 2
      nullptr,  // 3 Referee Options
      nullptr,  // 4 Match Options 1
      nullptr,  // 5 Match Options 2
      nullptr,  // 6 DQ Options
      nullptr,  // 7 Match Times/Time Limits
      nullptr,  // 8 Wrestler Heat
      nullptr,  // 9 Contracts
      nullptr,  // 10 Pushes
      nullptr,  // 11 Injuries
      nullptr,  // 12 Ratings
      nullptr,  // 13 Comments
      nullptr,  // 14 Interference Queues
      nullptr,  // 15 Change Circuit Name
      nullptr,  // 16 Rename Title
      nullptr,  // 17 Delete Card
      nullptr,  // 18 Browse ZAB.CNF
  };
  return button >= 1 && button < int(kEditors.size()) ? kEditors[button] : nullptr;
}

}  // namespace booktune::shell
