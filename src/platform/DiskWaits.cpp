#include "platform/DiskWaits.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/ExchangeScope.h"

namespace {
// How long the window waits at most between two looks at a call running
// beside it; its turns themselves come every 20 ms (LongOperationTurn).
constexpr std::chrono::milliseconds kLookStep{5};

using Observer = void (*)(DiskCallKind, int);
Observer& DiskCallObserver() {
  static Observer observer = nullptr;
  return observer;
}

// A call runs beside the window: set and read on the window's thread only.
bool& Pending() {
  static bool pending = false;
  return pending;
}

// The thread the calls run on beside the window: one for the program's
// life, so that a call costs no thread of its own and the window never
// waits for a thread to end. It runs one call at a time; a call made while
// one runs (during a turn of the window) runs at once. It is never stopped:
// it waits for its next call until the program ends. A child process made
// by fork has no such thread; its calls run at once.
class DiskWorker {
 public:
  bool ownProcess() const { return ::getpid() == process_; }

  int run(const std::function<int()>& call, DiskCallKind kind, int fileKind) {
    // Inside a long operation (a watched statement that ran long included)
    // the window keeps the operation's turns while the call runs. A small
    // commit's call outside one gives it none: the window simply waits, as
    // for a call on its own thread, and what the user does meanwhile stays
    // queued in the window system and runs after the commit, in its order.
    const bool turns = LongOperationRunning();
    int result = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
      job_ = &call;
      kind_ = kind;
      fileKind_ = fileKind;
      done_ = false;
      wake_.notify_one();
      // Only until the call has returned: what runs after it may reach the
      // store again.
      Pending() = true;
      if (turns) {
        while (!finished_.wait_for(lock, kLookStep, [this] { return done_; })) {
          lock.unlock();
          EngineWorking();
          lock.lock();
        }
      } else {
        finished_.wait(lock, [this] { return done_; });
      }
      Pending() = false;
      result = result_;
    }
    return result;
  }

 private:
  void loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return job_ != nullptr; });
      const std::function<int()>* job = job_;
      const DiskCallKind kind = kind_;
      const int fileKind = fileKind_;
      job_ = nullptr;
      lock.unlock();
      if (const Observer observer = DiskCallObserver()) observer(kind, fileKind);
      const int result = (*job)();
      lock.lock();
      result_ = result;
      done_ = true;
      finished_.notify_one();
    }
  }

  const pid_t process_ = ::getpid();
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::thread thread_;
  const std::function<int()>* job_ = nullptr;
  bool done_ = false;
  int result_ = 0;
  DiskCallKind kind_ = DiskCallKind::Flush;
  int fileKind_ = -1;
};

DiskWorker& TheWorker() {
  static DiskWorker* const worker = new DiskWorker;
  return *worker;
}

// The engine's file layer with flushes, shortenings and removals made
// through DiskCall. The system's layer gives its files one of a few tables
// of methods (a database file one, its journal and temporary files
// another); each is taken over as it is met, up to kKinds of them, the rest
// stay as they are. The file stays the engine's, with its own layout and
// state: only the table of methods is another. Crash safety stays the
// engine's: each call is the same call, made in the same order, and the
// engine goes on only when it has returned.
constexpr int kKinds = 4;

struct FileKind {
  const sqlite3_io_methods* system = nullptr;
  sqlite3_io_methods methods{};
  // For a file that goes when it is closed (the engine's temporary store):
  // its blocks are freed at the close.
  sqlite3_io_methods passingMethods{};
};

struct ProgramVfs {
  sqlite3_vfs vfs{};
  sqlite3_vfs* system = nullptr;
  FileKind kinds[kKinds];
};

ProgramVfs& TheVfs() {
  static ProgramVfs v;
  return v;
}

template <int K>
int Sync(sqlite3_file* file, int flags) {
  return DiskCall([&] { return TheVfs().kinds[K].system->xSync(file, flags); }, DiskCallKind::Flush, K);
}

template <int K>
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  return DiskCall([&] { return TheVfs().kinds[K].system->xTruncate(file, size); }, DiskCallKind::Shortening, K);
}

template <int K>
int Close(sqlite3_file* file) {
  return DiskCall([&] { return TheVfs().kinds[K].system->xClose(file); }, DiskCallKind::Close, K);
}

template <int K>
void TakeOver(FileKind& kind, const sqlite3_io_methods* system) {
  kind.system = system;
  kind.methods = *system;
  kind.methods.xSync = &Sync<K>;
  kind.methods.xTruncate = &Truncate<K>;
  kind.passingMethods = kind.methods;
  kind.passingMethods.xClose = &Close<K>;
}

// The kind of file whose system methods these are; a kind not met before
// is taken over; null once all places are taken.
FileKind* KindOf(const sqlite3_io_methods* system) {
  using Take = void (*)(FileKind&, const sqlite3_io_methods*);
  static constexpr Take kTake[kKinds] = {&TakeOver<0>, &TakeOver<1>, &TakeOver<2>, &TakeOver<3>};
  for (int k = 0; k < kKinds; ++k) {
    FileKind& kind = TheVfs().kinds[k];
    if (kind.system == system) return &kind;
    if (!kind.system) {
      kTake[k](kind, system);
      return &kind;
    }
  }
  return nullptr;
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  ProgramVfs& v = TheVfs();
  const int rc = v.system->xOpen(v.system, name, file, flags, outFlags);
  if (rc != SQLITE_OK || !file->pMethods) return rc;
  if (FileKind* kind = KindOf(file->pMethods))
    file->pMethods = (flags & SQLITE_OPEN_DELETEONCLOSE) ? &kind->passingMethods : &kind->methods;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncFolder) {
  ProgramVfs& v = TheVfs();
  return DiskCall([&] { return v.system->xDelete(v.system, name, syncFolder); }, DiskCallKind::Removal);
}
}  // namespace

int DiskCall(const std::function<int()>& call, DiskCallKind kind, int fileKind) {
  // Beside the window: while the program has its window, and inside a long
  // operation as always; never from a turn of the window (the thread beside
  // it may be busy with the call the window waits for) nor in a child.
  const bool beside = !WindowTurnRunning() && !Pending() && (ExchangeWindowRegistered() || EngineTurnsDue()) &&
                      TheWorker().ownProcess();
  if (!beside) {
    if (const Observer observer = DiskCallObserver()) observer(kind, fileKind);
    return call();
  }
  return TheWorker().run(call, kind, fileKind);
}

bool DiskCallPending() { return Pending(); }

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

void SetDiskCallObserverForTests(void (*observer)(DiskCallKind, int)) { DiskCallObserver() = observer; }
