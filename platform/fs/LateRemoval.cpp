#include "platform/fs/LateRemoval.h"

#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/fs/Fs.h"

namespace plat {
namespace {

struct Task {
  int fd = -1;       // a descriptor to close, or
  std::string tree;  // a folder tree to delete
};

void Run(const Task& task) {
  if (task.fd >= 0) ::close(task.fd);
  else DeleteTree(task.tree);
}

// Made on first use and never destroyed, so a call from another static object's destructor still
// finds it; the exit handler drains it and turns later calls into direct work.
class Worker {
 public:
  static Worker& Get() {
    static Worker* worker = [] {
      auto* w = new Worker;
      std::atexit([] { Get().Drain(); });
      return w;
    }();
    return *worker;
  }

  void Add(Task task) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (direct_) {
      lock.unlock();
      Run(task);
      return;
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    tasks_.push_back(std::move(task));
    ++added_;
    wake_.notify_one();
  }

  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    const unsigned long long target = added_;
    done_cv_.wait(lock, [&] { return done_ >= target; });
  }

 private:
  void Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return !tasks_.empty() || direct_; });
      if (tasks_.empty()) return;
      Task task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      Run(task);
      lock.lock();
      ++done_;
      done_cv_.notify_all();
    }
  }

  // At exit: finish what was handed over, then stop the thread.
  void Drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    direct_ = true;
    wake_.notify_one();
    lock.unlock();
    if (thread_.joinable()) thread_.join();
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_cv_;
  std::deque<Task> tasks_;
  std::thread thread_;
  unsigned long long added_ = 0, done_ = 0;
  bool direct_ = false;
};

}  // namespace

void CloseLater(int fd) {
  if (fd < 0) return;
  Task task;
  task.fd = fd;
  Worker::Get().Add(std::move(task));
}

void DeleteTreeLater(const std::string& path) {
  if (path.empty()) return;
  Task task;
  task.tree = path;
  Worker::Get().Add(std::move(task));
}

void WaitForLateRemovals() { Worker::Get().Wait(); }

}  // namespace plat
