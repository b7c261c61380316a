// What a terminal smaller than the 80 x 25 screen shows instead of it, until it has grown.
#pragma once

#ifndef BOOKTUNE_INSIDE_TERMINAL
#error "terminal/internal/small_notice.h is internal to the terminal library"
#endif

#include <string>
#include <vector>

namespace booktune::terminal {

// True when a terminal of width x height cannot show the whole screen.
bool TooSmallForScreen(int width, int height);

// The notice for a terminal of that size, word-wrapped to its width, as many lines as fit.
std::vector<std::string> SmallTerminalNotice(int width, int height);

}  // namespace booktune::terminal
