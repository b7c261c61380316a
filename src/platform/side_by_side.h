// Work of the system (opening, reading, writing and flushing files) spread over a few threads,
// so that it runs on several cores, or waits for the disk several times at once.
#pragma once

#include <cstddef>
#include <functional>

namespace booktune::platform {

// Runs job(0) ... job(count - 1), on at most `threads` threads at once (the caller's among
// them), and returns once every job has ended; the first exception a job threw is then thrown.
// The jobs share nothing but what the platform guards for them (the open change's record of
// what the files replace): each writes files of its own. The helper threads take no signals:
// the calling thread's handlers and holds see every one.
void RunSideBySide(size_t count, const std::function<void(size_t)>& job, size_t threads = 8);

// How many helper threads wait for work now: jobs that cost less than a thread's start are
// worth spreading over these only.
size_t WaitingHelpers();

}  // namespace booktune::platform
