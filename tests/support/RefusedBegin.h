#pragma once
// A unit of work that cannot begin: another program holds the file for
// writing (BEGIN IMMEDIATE) until the program's first wait for it gives up,
// and lets go right then. Whatever the program writes after the refused begin
// would therefore succeed, so a command that goes on without its unit shows
// up in the file. The waits run on the program's clock for tests, so the 5 s
// wait takes no time.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <chrono>
#include <memory>
#include <string>

#include "platform/Database.h"
#include "platform/DatabaseFiles.h"
#include "support/SteppingClock.h"

// The file's bytes, and whether a journal lies beside it: a command that
// could not begin leaves both as they were.
struct FileState {
  QByteArray bytes;
  bool journal = false;
  bool operator==(const FileState&) const = default;
};
inline FileState StateOfFile(const QString& file) {
  FileState s;
  QFile f(file);
  if (f.open(QIODevice::ReadOnly)) s.bytes = f.readAll();
  s.journal = QFile::exists(file + QStringLiteral("-journal"));
  return s;
}

class HoldUntilRefused {
 public:
  // The hold is taken at once.
  explicit HoldUntilRefused(const QString& file) : HoldUntilRefused(file, nullptr) {}
  // The hold is taken when the program passes the step fromStep (a file the
  // command itself makes or puts in place: "folder-flushed" once a new file
  // stands under its name), at once when fromStep is null.
  HoldUntilRefused(const QString& file, const char* fromStep)
      : clock_(std::chrono::milliseconds(50)), file_(file), fromStep_(fromStep ? fromStep : "") {
    if (fromStep_.empty()) take();
    db::SetStepHook([this](const char* step) {
      const std::string name(step);
      if (!taken_ && !fromStep_.empty() && name == fromStep_) {
        take();
        return;
      }
      waits_ += name == "busy-wait";
      if (name != "busy-refused" && name != "busy-not-waited") return;
      ++refusals_;
      if (other_ && other_->isOpen()) {
        other_->execute(QStringLiteral("ROLLBACK"));
        other_->close();
      }
    });
  }
  ~HoldUntilRefused() {
    db::SetStepHook({});
    if (other_) other_->close();
  }
  HoldUntilRefused(const HoldUntilRefused&) = delete;
  HoldUntilRefused& operator=(const HoldUntilRefused&) = delete;

  // The other program holds the file (checked before the command runs; with
  // a step, once the step has passed).
  bool Held() const { return held_; }
  // Refusals so far: the first one let the hold go.
  int Refusals() const { return refusals_; }
  int Waits() const { return waits_; }
  // The hold was let go (a refusal came).
  bool LetGo() const { return refusals_ > 0; }
  // The file as it was when the hold was taken: what a command that could
  // not begin leaves.
  const FileState& StateWhenHeld() const { return atHold_; }

 private:
  void take() {
    taken_ = true;
    atHold_ = StateOfFile(file_);
    other_ = db::Database::open(file_);
    held_ = other_ && other_->execute(QStringLiteral("BEGIN IMMEDIATE"));
  }

  SteppingClock clock_;
  QString file_;
  std::string fromStep_;
  std::unique_ptr<db::Database> other_;
  bool taken_ = false;
  bool held_ = false;
  int refusals_ = 0;
  int waits_ = 0;
  FileState atHold_;
};
