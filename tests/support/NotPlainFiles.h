#pragma once
// Things a test puts where a file is expected: a device node and a pipe of
// its own (never the system's), and a file or folder of another user. Making
// a device node and giving a file away need root; without it the maker
// says false and the case is skipped.
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace notplain {

// The user a file is given to: "nobody" on Debian.
constexpr uid_t kOtherUser = 65534;

// A character device node at path with the numbers of the null device, so
// that an open by mistake reads and writes nothing.
inline bool MakeDeviceNode(const QString& path) {
  return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

inline bool MakePipe(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

// Gives path to the other user with the mode given.
inline bool GiveAway(const QString& path, mode_t mode) {
  const QByteArray name = QFile::encodeName(path);
  return ::chown(name.constData(), kOtherUser, kOtherUser) == 0 && ::chmod(name.constData(), mode) == 0;
}

inline struct stat Status(const QString& path) {
  struct stat s {};
  if (::lstat(QFile::encodeName(path).constData(), &s) != 0) s.st_mode = 0;
  return s;
}

// Watches a pipe while the code under test runs: should that code wait in
// the opening of the pipe for a writer, it lets each such wait end, after a
// long time for the first (so that the test fails instead of hanging), and
// says so.
class PipeWatch {
 public:
  explicit PipeWatch(const QString& pipe) : pipe_(QFile::encodeName(pipe)) {
    watcher_ = std::thread([this] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (done_.wait_for(lock, std::chrono::seconds(60), [this] { return finished_; })) return;
      waited_ = true;
      do {
        // A writer that comes and goes lets a reader's opening return.
        const int fd = ::open(pipe_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
      } while (!done_.wait_for(lock, std::chrono::milliseconds(20), [this] { return finished_; }));
    });
  }
  ~PipeWatch() { finish(); }
  // Ends the watch; true when the code waited on the pipe.
  bool finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    if (watcher_.joinable()) watcher_.join();
    return waited_;
  }

 private:
  QByteArray pipe_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  bool waited_ = false;
  std::thread watcher_;
};

}  // namespace notplain
