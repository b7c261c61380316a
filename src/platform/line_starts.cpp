#include "platform/line_starts.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/internal/dos_names.h"
#include "platform/internal/file_io.h"
#include "platform/internal/file_open.h"
#include "platform/internal/line_scan.h"

namespace booktune::platform {
namespace {

constexpr auto kPieceBytes = static_cast<long long>(kLineStartsPieceBytes);
constexpr unsigned kMostHelpers = 3;
// A text of fewer pieces is read on the caller's thread alone: starting helpers would cost
// more than they save.
constexpr long long kPiecesForHelpers = 8;
constexpr char kCtrlZ = 0x1A;

// One piece of the text, bytes [from, to), read together with the byte before it, whose
// line end starts the piece's first line. `room`: the most bytes a piece of this text has.
struct Piece {
  explicit Piece(long long room = kPieceBytes)
      : bytes(std::make_unique_for_overwrite<char[]>(size_t(room) + 1)),
        starts(std::make_unique_for_overwrite<std::uint32_t[]>(size_t(room) + 1 + kLineEndSlack)) {}
  std::unique_ptr<char[]> bytes;
  std::unique_ptr<std::uint32_t[]> starts;
  size_t count = 0;
  bool endsText = false;  // the text ends in this piece (a Ctrl+Z, the end of the file)
  std::exception_ptr error;  // a read that failed, thrown on the caller's thread
};

// Reads piece `number` of a text of `length` bytes and finds where its lines start.
void ReadPiece(int fd, long long number, long long length, const std::string& name, Piece& piece) {
  const long long from = number * kPieceBytes;
  const long long to = std::min(length, from + kPieceBytes);
  const long long readFrom = from == 0 ? 0 : from - 1;
  const size_t wanted = size_t(to - readFrom);
  size_t got = 0;  // fewer than wanted: the file became shorter
  piece.error = nullptr;
  try {
    got = ReadFullAt(fd, readFrom, piece.bytes.get(), wanted, name);
  } catch (const FileError&) {
    piece.error = std::current_exception();
  }
  std::uint32_t* out = piece.starts.get();
  size_t count = 0;
  if (from == 0 && got > 0 && piece.bytes[0] != kCtrlZ) out[count++] = 0;
  size_t stop = 0;
  const auto base = std::uint32_t(readFrom);
  count += LineEndsBeforeCtrlZ(piece.bytes.get(), got, base, out + count, stop);
  // A line end on the last byte before the end starts no line of this piece: the next
  // piece's, if any, which finds it again as the byte before its own.
  if (count > 0 && out[count - 1] == base + std::uint32_t(stop)) --count;
  piece.count = count;
  piece.endsText = stop < got || got < wanted || to == length;
}

// Helper threads that read the pieces ahead of the caller, each every helpers-th piece, into
// a ring of slots; a slot is read again once the caller has taken its piece. Each slot has
// one waiter on either side (its helper, the caller), so each waits on the slot's own
// condition and nothing is shared beyond it. (A condition variable, not a wait on the
// atomic counters: the C++ library of MinGW-w64 can miss the wake-up of such a wait.) Stopped and joined when it goes out of scope,
// whatever the caller is doing.
class Helpers {
 public:
  Helpers(int fd, const std::string& name, int pieces, long long length, int helpers)
      : fd_(fd), name_(name), pieces_(pieces), length_(length), helpers_(helpers), slots_(2 * helpers),
        ring_(size_t(slots_)), states_(std::make_unique<SlotState[]>(size_t(slots_))) {
    for (int i = 0; i < slots_; ++i) states_[i].free = i;
    try {
      for (int w = 0; w < helpers_; ++w) threads_.emplace_back([this, w] { Work(w); });
    } catch (...) {
      Stop();
      throw;
    }
  }
  ~Helpers() { Stop(); }
  Helpers(const Helpers&) = delete;
  Helpers& operator=(const Helpers&) = delete;

  // Piece `number`, once read; the caller takes the pieces in order and calls Done after each.
  const Piece& Wait(int number) {
    SlotState& state = states_[number % slots_];
    std::unique_lock<std::mutex> hold(state.lock);
    state.wasRead.wait(hold, [&] { return state.read == number; });
    return ring_[size_t(number % slots_)];
  }
  void Done(int number) {
    SlotState& state = states_[number % slots_];
    {
      std::lock_guard<std::mutex> hold(state.lock);
      state.free = number + slots_;
    }
    state.wasFreed.notify_one();
  }

 private:
  struct SlotState {
    std::mutex lock;
    std::condition_variable wasRead, wasFreed;
    int read = -1;  // the piece the slot holds, once read
    int free = 0;   // the piece the slot may be read for
  };

  void Work(int w) {
    KeepEndRequestsFromThisThread();
    for (int number = w; number < pieces_; number += helpers_) {
      SlotState& state = states_[number % slots_];
      {
        std::unique_lock<std::mutex> hold(state.lock);
        state.wasFreed.wait(hold, [&] { return state.free >= number; });
      }
      if (stop_.load(std::memory_order_acquire)) return;
      ReadPiece(fd_, number, length_, name_, ring_[size_t(number % slots_)]);
      {
        std::lock_guard<std::mutex> hold(state.lock);
        state.read = number;
      }
      state.wasRead.notify_one();
    }
  }

  void Stop() {
    stop_.store(true, std::memory_order_release);
    for (int i = 0; i < slots_; ++i) {
      {
        std::lock_guard<std::mutex> hold(states_[i].lock);
        states_[i].free = std::numeric_limits<int>::max();
      }
      states_[i].wasFreed.notify_one();
    }
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }

  const int fd_;
  const std::string& name_;
  const int pieces_;
  const long long length_;
  const int helpers_;
  const int slots_;
  std::vector<Piece> ring_;
  std::unique_ptr<SlotState[]> states_;
  std::atomic<bool> stop_ = false;
  std::vector<std::thread> threads_;
};

int HelpersFor(long long pieces) {
  if (pieces < kPiecesForHelpers) return 0;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores < 2 ? 0 : int(std::min(kMostHelpers, cores));
}

}  // namespace

long long FindLineStarts(std::string_view dosName, std::uint32_t largestOffset,
                         const std::function<void(const std::uint32_t*, size_t)>& take) {
  const std::string name(dosName);
  OpenFile file(OpenRegularForReading(ResolvedPath(dosName), name));
  const long long size = SizeOfOpenFile(file.get(), name);
  ReadAheadWhole(file.get());
  // Every start that is handed over stands before `length`, so none lies beyond the largest.
  const long long length = std::min(size, static_cast<long long>(largestOffset) + 1);
  const long long pieces = (length + kPieceBytes - 1) / kPieceBytes;

  long long lines = 0;
  // Hands a piece's starts over; true when the text ends in it.
  auto handOver = [&](const Piece& piece) {
    if (piece.error) std::rethrow_exception(piece.error);
    if (piece.count > 0) take(piece.starts.get(), piece.count);
    lines += static_cast<long long>(piece.count);
    return piece.endsText;
  };

  std::unique_ptr<Helpers> helpers;
  if (int count = HelpersFor(pieces); count > 0) {
    try {
      helpers = std::make_unique<Helpers>(file.get(), name, int(pieces), length, count);
    } catch (const std::system_error&) {
      // No threads to be had: the caller's thread reads alone.
    }
  }
  if (helpers) {
    for (int number = 0; number < int(pieces); ++number) {
      const bool ends = handOver(helpers->Wait(number));
      helpers->Done(number);
      if (ends) break;
    }
  } else {
    Piece piece(std::min(length, kPieceBytes));
    for (long long number = 0; number < pieces; ++number) {
      ReadPiece(file.get(), number, length, name, piece);
      if (handOver(piece)) break;
    }
  }
  return lines;
}

}  // namespace booktune::platform
