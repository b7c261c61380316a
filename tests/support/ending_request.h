// What the tests of the requests that end the program (signals on POSIX, the console's
// control events on Windows) share: the steps a death test's program takes around the
// request, each said on standard error, so that the test sees how far it went. How a
// request is delivered is the machine's: each test passes it in.
#pragma once

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/signal_cleanup.h"
#include "platform/signal_hold.h"

namespace booktune::testing {

// Written straight to standard error: the end action may run in a signal handler.
inline void Say(const char* words) {
#ifdef _WIN32
  (void)!_write(2, words, unsigned(std::strlen(words)));
#else
  (void)!write(2, words, std::strlen(words));
#endif
}
inline void SayRestored() { Say("[restored]"); }

// The end action says "[restored]" and `noted` is noted for removal; then `deliver` sends
// the request. The program must end at once: "[not ended]" must never be said.
inline void RequestEndOutsideAHold(const std::string& noted, const std::function<void()>& deliver) {
  platform::SetSignalEndAction(SayRestored);
  platform::RemoveIfEndedBySignal(noted);
  deliver();
  Say("[not ended]");
  std::_Exit(0);
}

// As above, with the request delivered inside an inner hold within an outer one, which is
// released or left as by an error (`released`). The program must go on ("[went on]",
// "[inner released]": an inner hold decides nothing) and end when the outer hold ends.
inline void RequestEndInsideNestedHolds(const std::string& noted, const std::function<void()>& deliver,
                                        bool released) {
  platform::SetSignalEndAction(SayRestored);
  platform::RemoveIfEndedBySignal(noted);
  {
    platform::EndingSignalHold outer;
    {
      platform::EndingSignalHold inner;
      deliver();
      Say("[went on]");
      inner.Release();
    }
    Say("[inner released]");
    if (released) outer.Release();
  }
  Say("[not ended]");
  std::_Exit(0);
}

}  // namespace booktune::testing
