/*
 * Tells whether a terminal is smaller than the text screen and builds the message shown in its
 * place, wrapped between words to the width and cut off at the height.
 */
#include "terminal/internal/small_notice.h"

#include "terminal/text_screen.h"

namespace booktune::terminal {

bool TooSmallForScreen(int width, int height) {
  return height < TextScreen::kRows || width < TextScreen::kColumns;
}

std::vector<std::string> SmallTerminalNotice(int width, int height) {
  const std::string notice = "Booktune needs a terminal of at least 80 x 25 characters; this one is " +
                             std::to_string(width) + " x " + std::to_string(height) +
                             ". Make it larger, or press Ctrl+C to end Booktune.";
  std::vector<std::string> lines;
  if (width < 1 || height < 1) return lines;
  std::string line;
  size_t start = 0;
  while (start < notice.size() && int(lines.size()) < height) {
    size_t end = notice.find(' ', start);
    std::string word = notice.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? notice.size() : end + 1;
    // The 1 is the joining space: at width 10, "Booktune" and "needs" would take 14, so "needs"
    // starts a new line.
    if (!line.empty() && int(line.size() + 1 + word.size()) > width) {
      // A word wider than the terminal is cut here, not continued.
      lines.push_back(line.substr(0, size_t(width)));
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty() && int(lines.size()) < height) lines.push_back(line.substr(0, size_t(width)));
  return lines;
}

}  // namespace booktune::terminal
