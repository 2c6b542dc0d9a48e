/*
 * Hands documents and mail addresses to the user's desktop and arranges a restart of the program,
 * going through whichever DesktopService is installed. Desktop() yields that service, or a
 * built-in one based on QDesktopServices. A help path is first narrowed to a file inside
 * LANGUAGES, and only then is a viewer looked up and the file opened. The built-in service merely
 * notes a restart as a path in static storage, which RunScheduledRestart consumes later.
 */
#include "platform/Desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "platform/DesktopPrograms.h"

namespace {
QString& pendingRestart() {
  static QString path;
  return path;
}

void runRestartAtExit() { RunScheduledRestart(); }

class SystemDesktop : public DesktopService {
 public:
  bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
  void scheduleRestart(const QString& executablePath) override {
    // Only a request that finds no path waiting registers the clean-up routine; a later one just
    // replaces the path, so the last one wins.
    const bool first = pendingRestart().isEmpty();
    pendingRestart() = executablePath;
    // Runs when the application object goes away, after the event loop.
    if (first && QCoreApplication::instance()) qAddPostRoutine(runRestartAtExit);
  }
};

DesktopService*& currentDesktop() {
  static DesktopService* s = nullptr;
  return s;
}
}  // namespace

bool DesktopService::hasProgramFor(const QString& mimeType) {
  return DesktopHasProgramFor(mimeType, QProcessEnvironment::systemEnvironment());
}

// The service is not owned: it must outlive its installation. Null brings back the built-in one.
void SetDesktopService(DesktopService* service) { currentDesktop() = service; }

DesktopService& Desktop() {
  static SystemDesktop system;
  return currentDesktop() ? *currentDesktop() : system;
}

QString ManualFilePath(const QString& programFolder, const QString& helpPath) {
  QString rel = helpPath;
  rel.replace(u'\\', u'/');
  while (rel.startsWith(u'/')) rel.remove(0, 1);
  const QString prefix = QStringLiteral("LANGUAGES/");
  if (!rel.startsWith(prefix, Qt::CaseInsensitive)) return {};
  const QString name = rel.mid(prefix.size());
  // Backslashes have become slashes by now, so one test covers both: "\LANGUAGES\a.pdf" leaves
  // "a.pdf" and passes, "/LANGUAGES/x/a.pdf" leaves "x/a.pdf" and is refused.
  if (name.isEmpty() || name.contains(u'/') || name.contains(u':') || name == u"." ||
      name == u"..")
    return {};
  const QDir langDir(QDir(programFolder).filePath(QStringLiteral("LANGUAGES")));
  const QFileInfo fi(langDir.filePath(name));
  if (!fi.exists() || !fi.isFile()) return {};
  // A link that leads out of the folder is refused as well.
  const QString canonDir = QFileInfo(langDir.path()).canonicalFilePath();
  // Both sides are canonical, so a program folder that is itself reached through a link still
  // matches. The file's real parent must be LANGUAGES itself, not a folder below it.
  if (canonDir.isEmpty() || QFileInfo(fi.canonicalFilePath()).absolutePath() != canonDir) return {};
  return fi.absoluteFilePath();
}

ManualResult OpenManual(const QString& programFolder, const QString& helpPath) {
  const QString file = ManualFilePath(programFolder, helpPath);
  if (file.isEmpty()) {
    // Named where the text table puts it, below the program folder.
    QString rel = helpPath;
    rel.replace(u'\\', u'/');
    const QString expected = QDir::cleanPath(QDir(programFolder).absolutePath() + u'/' + rel);
    return {ManualOutcome::Missing, QDir::toNativeSeparators(expected)};
  }
  // Handed to the desktop only when a program for it is set up: without one
  // the desktop's opener may report success and show nothing.
  const bool shown = Desktop().hasProgramFor(QStringLiteral("application/pdf")) &&
                     Desktop().openUrl(QUrl::fromLocalFile(file));
  return {shown ? ManualOutcome::Shown : ManualOutcome::NotShown, QDir::toNativeSeparators(file)};
}

bool RunMailto(const QString& target) {
  if (!target.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive)) return false;
  const QUrl url(target, QUrl::StrictMode);
  if (!url.isValid() || url.scheme().compare(QStringLiteral("mailto"), Qt::CaseInsensitive) != 0)
    return false;
  return Desktop().openUrl(url);
}

void ScheduleOwnRestart() {
  const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
  if (exe.isEmpty()) return;
  Desktop().scheduleRestart(exe);
}

void RunScheduledRestart() {
  const QString exe = pendingRestart();
  // Cleared before the start, so that the clean-up routine running after an explicit call finds
  // nothing and starts no second copy.
  pendingRestart().clear();
  if (exe.isEmpty() || !QFileInfo(exe).isAbsolute()) return;
  QProcess::startDetached(exe, QStringList(), QFileInfo(exe).absolutePath());
}

DesktopRecorder::DesktopRecorder() : previous_(currentDesktop()) { currentDesktop() = this; }
DesktopRecorder::~DesktopRecorder() {
  // Steps back only while still installed, so a service set in the meantime stays. Nested
  // recorders have to end in reverse order.
  if (currentDesktop() == this) currentDesktop() = previous_;
}
bool DesktopRecorder::openUrl(const QUrl& url) {
  opened.push_back(url);
  return opens;
}
void DesktopRecorder::scheduleRestart(const QString& executablePath) { restarts << executablePath; }
bool DesktopRecorder::hasProgramFor(const QString& mimeType) {
  return !looksUpPrograms || DesktopService::hasProgramFor(mimeType);
}
