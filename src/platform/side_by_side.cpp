#include "platform/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <pthread.h>
#endif

#include "platform/internal/file_io.h"

namespace booktune::platform {
namespace {

// One call's jobs, shared by the caller and the helpers that join it.
struct Task {
  const std::function<void(size_t)>* job = nullptr;
  size_t count = 0;
  std::atomic<size_t> next{0};
  std::exception_ptr error;
  std::mutex errorLock;
  size_t helping = 0;  // helpers inside the task (guarded by the pool's lock)

  void Work() {
    for (size_t i; (i = next++) < count;) {
      try {
        (*job)(i);
      } catch (...) {
        std::lock_guard<std::mutex> hold(errorLock);
        if (!error) error = std::current_exception();
      }
    }
  }
};

// Helper threads kept for the program's life: a thread's start costs as much as a small
// flush, and a deletion asks for helpers several times. Each waits for a place in a task,
// takes no signals, and is never ended: the pool is never destroyed, so that no helper
// waits on a lock that is gone while the program ends.
class Pool {
 public:
  // Offers `places` places in the task to helpers, starting helpers while too few wait.
  void Offer(Task& task, size_t places) {
    size_t start = 0;
    {
      std::lock_guard<std::mutex> hold(lock_);
      for (size_t i = 0; i < places; ++i) offered_.push_back(&task);
      if (places > idle_) start = std::min(places - idle_, kMostHelpers - helpers_);
      helpers_ += start;
    }
    if (places > 0) wake_.notify_all();
    for (size_t i = 0; i < start; ++i) {
      try {
        std::thread(&Pool::Help, this).detach();
      } catch (const std::system_error&) {
        // No thread to be had: the places left are the caller's work.
        std::lock_guard<std::mutex> hold(lock_);
        helpers_ -= start - i;
        break;
      }
    }
  }

  // Takes back the places no helper took, then waits for the helpers inside the task.
  void Withdraw(Task& task) {
    std::unique_lock<std::mutex> hold(lock_);
    offered_.erase(std::remove(offered_.begin(), offered_.end(), &task), offered_.end());
    done_.wait(hold, [&] { return task.helping == 0; });
  }

  static Pool& Instance() {
    static Pool* const pool = [] {
#ifndef _WIN32
      pthread_atfork(nullptr, nullptr, [] { forked_ = true; });
#endif
      return new Pool;
    }();
    return *pool;
  }

  size_t Waiting() {
    std::lock_guard<std::mutex> hold(lock_);
    return idle_ > offered_.size() ? idle_ - offered_.size() : 0;
  }

  // A child of fork() has none of the parent's helpers, and one of them may have held the
  // lock at the fork: the child runs every job itself.
  static bool Forked() { return forked_; }

 private:
  static constexpr size_t kMostHelpers = 16;

  void Help() {
    KeepEndRequestsFromThisThread();
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      ++idle_;
      wake_.wait(hold, [&] { return !offered_.empty(); });
      --idle_;
      Task* task = offered_.front();
      offered_.pop_front();
      ++task->helping;
      hold.unlock();
      task->Work();
      hold.lock();
      if (--task->helping == 0) done_.notify_all();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_, done_;
  std::deque<Task*> offered_;
  size_t idle_ = 0, helpers_ = 0;
  static inline volatile std::sig_atomic_t forked_ = 0;
};

}  // namespace

void RunSideBySide(size_t count, const std::function<void(size_t)>& job, size_t threads) {
  if (count < 2 || threads < 2 || Pool::Forked()) {
    for (size_t i = 0; i < count; ++i) job(i);
    return;
  }
  Task task;
  task.job = &job;
  task.count = count;
  Pool& pool = Pool::Instance();
  pool.Offer(task, std::min(threads, count) - 1);
  task.Work();
  pool.Withdraw(task);
  if (task.error) std::rethrow_exception(task.error);
}

size_t WaitingHelpers() { return Pool::Forked() ? 0 : Pool::Instance().Waiting(); }

}  // namespace booktune::platform
