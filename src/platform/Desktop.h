#pragma once
// The desktop: opening a document or a mail address with the program the
// user's desktop associates with it, and starting this program again after
// it has ended (the restart after a change of language). Both go through a
// seam that tests replace with a DesktopRecorder.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

class DesktopService {
 public:
  virtual ~DesktopService() = default;
  // Hands the URL to the desktop; the result is not reported to the user.
  virtual bool openUrl(const QUrl& url) = 0;
  // Whether the desktop has a program for files of a MIME type, looked up
  // in the desktop's settings of this process's environment
  // (DesktopHasProgramFor) without starting a program. The system's opener
  // may report success for a file no program shows, so this is asked first.
  virtual bool hasProgramFor(const QString& mimeType);
  // Starts the executable at this absolute path once the event loop has ended.
  virtual void scheduleRestart(const QString& executablePath) = 0;
};

void SetDesktopService(DesktopService* service);
DesktopService& Desktop();

// The manual: helpPath is relative to the program folder and must name a
// plain file name inside its LANGUAGES folder ("\LANGUAGES\name.pdf" or
// "/LANGUAGES/name.pdf"); separators or ".." inside the name are refused.
// Returns the absolute path of an existing manual, else the empty text.
QString ManualFilePath(const QString& programFolder, const QString& helpPath);

// What became of a request to show the manual: shown, no manual file at the
// place named (or a place outside the LANGUAGES folder), or the desktop has
// no program that shows it (none set up for PDF files, or the desktop could
// not open it).
enum class ManualOutcome { Shown, Missing, NotShown };
struct ManualResult {
  ManualOutcome outcome = ManualOutcome::Missing;
  // The manual's absolute path in the system's notation (for a message the
  // user can open it by hand from); where it should lie when it is missing.
  QString file;
};

// Opens the manual when ManualFilePath allows it.
ManualResult OpenManual(const QString& programFolder, const QString& helpPath);

// Opens target when it is a "mailto:" address; any other target is refused.
bool RunMailto(const QString& target);

// Asks for a restart of the program's own executable (absolute path of the
// running program) after the event loop has ended.
void ScheduleOwnRestart();

// Starts the restart asked for with ScheduleOwnRestart, if any (called once
// the event loop has ended; also run by the application's clean-up).
void RunScheduledRestart();

// Records what would be opened or restarted. Installs itself while it lives.
class DesktopRecorder : public DesktopService {
 public:
  DesktopRecorder();
  ~DesktopRecorder() override;
  bool openUrl(const QUrl& url) override;
  void scheduleRestart(const QString& executablePath) override;
  bool hasProgramFor(const QString& mimeType) override;

  std::vector<QUrl> opened;
  QStringList restarts;
  // What openUrl answers: false stands for a desktop that could not open
  // the target (the target is recorded all the same).
  bool opens = true;
  // Whether hasProgramFor looks the program up as the system's desktop does,
  // in the process's environment (tests point its XDG variables at folders
  // of their own); otherwise every type has a program.
  bool looksUpPrograms = false;

 private:
  DesktopService* previous_ = nullptr;
};
