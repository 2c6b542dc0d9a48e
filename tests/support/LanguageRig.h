#pragma once
// Language files for tests: a file written into the program folder's
// LANGUAGES folder, chosen as the language in use, and the start-up language
// steps run on it (the text table, the sections kept for the windows).
#include <QDir>
#include <QFile>
#include <QString>
#include <memory>

#include "core/LanguageFiles.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"

namespace langrig {

// Writes LANGUAGES/<name> below programFolder (the bytes as they stand).
inline void WriteLanguageFile(const QString& programFolder, const QString& name, const QByteArray& bytes) {
  QDir(programFolder).mkpath(QStringLiteral("LANGUAGES"));
  QFile f(programFolder + QStringLiteral("/LANGUAGES/") + name);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(bytes);
}

// Chooses the file as the language and runs InitLanguage. The program folder
// becomes AppPath; program settings are made when there are none.
inline void UseLanguageFile(const QString& programFolder, const QString& name, const QByteArray& bytes) {
  WriteLanguageFile(programFolder, name, bytes);
  auto& s = St();
  s.ProjectFileInfo.AppPath = programFolder;
  if (!s.ProgramSettings) s.ProgramSettings = std::make_unique<clsProgSettings>();
  s.ProgramSettings->setLanguageFile(name);
  InitLanguage();
}

// A language file from lines: "lang=Test", then the lines given, CR LF ends.
inline QByteArray LanguageText(std::initializer_list<const char*> lines) {
  QByteArray out("lang=Test\r\n");
  for (const char* l : lines) out += QByteArray(l) + "\r\n";
  return out;
}

// The shipped English file.
inline QByteArray EnglishFileBytes() {
  QFile f(QStringLiteral(KORVELTA_TEST_SOURCE_DIR "/data/LANGUAGES/English.lng"));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace langrig
