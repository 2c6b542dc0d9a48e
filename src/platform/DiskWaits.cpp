#include "platform/DiskWaits.h"

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/ExchangeScope.h"

namespace {
// How long the window waits at most between two looks at a call running
// beside it; its turns themselves come every 20 ms (LongOperationTurn).
constexpr std::chrono::milliseconds kLookStep{5};

void (*&DiskCallObserver())() {
  static void (*observer)() = nullptr;
  return observer;
}

// The thread the calls run on beside the window: one for the program's
// life, so that a call costs no thread of its own and the window never
// waits for a thread to end. It runs one call at a time; a call made during
// a turn of the window runs at once (EngineTurnsDue).
class DiskWorker {
 public:
  ~DiskWorker() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

  int run(const std::function<int()>& call) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    job_ = &call;
    done_ = false;
    wake_.notify_one();
    while (!finished_.wait_for(lock, kLookStep, [this] { return done_; })) {
      lock.unlock();
      EngineWorking();
      lock.lock();
    }
    return result_;
  }

 private:
  void loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || job_; });
      if (stop_) return;
      const std::function<int()>* job = job_;
      job_ = nullptr;
      lock.unlock();
      if (DiskCallObserver()) DiskCallObserver()();
      const int result = (*job)();
      lock.lock();
      result_ = result;
      done_ = true;
      finished_.notify_one();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::thread thread_;
  const std::function<int()>* job_ = nullptr;
  bool done_ = false, stop_ = false;
  int result_ = 0;
};

DiskWorker& TheWorker() {
  static DiskWorker worker;
  return worker;
}

// The engine's file layer with flushes, shortenings and removals made
// through DiskCall. Only the file methods of the system's own kind are
// taken over (all of the engine's ordinary files have them); the file stays
// the engine's, with its own layout and state: only the table of methods
// is another. Crash safety stays the engine's: each call is the same call,
// made in the same order, and the engine goes on only when it has returned.
struct ProgramVfs {
  sqlite3_vfs vfs{};
  sqlite3_vfs* system = nullptr;
  const sqlite3_io_methods* systemMethods = nullptr;
  sqlite3_io_methods methods{};
  // For a file that goes when it is closed (the engine's temporary store):
  // its blocks are freed at the close.
  sqlite3_io_methods passingMethods{};
};

ProgramVfs& TheVfs() {
  static ProgramVfs v;
  return v;
}

int Sync(sqlite3_file* file, int flags) {
  return DiskCall([&] { return TheVfs().systemMethods->xSync(file, flags); });
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  return DiskCall([&] { return TheVfs().systemMethods->xTruncate(file, size); });
}

int Close(sqlite3_file* file) {
  return DiskCall([&] { return TheVfs().systemMethods->xClose(file); });
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  ProgramVfs& v = TheVfs();
  const int rc = v.system->xOpen(v.system, name, file, flags, outFlags);
  if (rc != SQLITE_OK || !file->pMethods) return rc;
  if (!v.systemMethods) {
    v.systemMethods = file->pMethods;
    v.methods = *file->pMethods;
    v.methods.xSync = &Sync;
    v.methods.xTruncate = &Truncate;
    v.passingMethods = v.methods;
    v.passingMethods.xClose = &Close;
  }
  if (file->pMethods == v.systemMethods)
    file->pMethods = (flags & SQLITE_OPEN_DELETEONCLOSE) ? &v.passingMethods : &v.methods;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncFolder) {
  ProgramVfs& v = TheVfs();
  return DiskCall([&] { return v.system->xDelete(v.system, name, syncFolder); });
}
}  // namespace

int DiskCall(const std::function<int()>& call) {
  if (!EngineTurnsDue()) {
    if (DiskCallObserver()) DiskCallObserver()();
    return call();
  }
  return TheWorker().run(call);
}

const char* ProgramVfsName() {
  ProgramVfs& v = TheVfs();
  if (!v.system) {
    sqlite3_initialize();
    v.system = sqlite3_vfs_find(nullptr);
    // The system's layer as it is, under another name: its own functions
    // find what they need in the copy (its path length, its data).
    v.vfs = *v.system;
    v.vfs.pNext = nullptr;
    v.vfs.zName = "korvelta";
    v.vfs.xOpen = &Open;
    v.vfs.xDelete = &Delete;
    sqlite3_vfs_register(&v.vfs, 0);
  }
  return v.vfs.zName;
}

void SetDiskCallObserverForTests(void (*observer)()) { DiskCallObserver() = observer; }
