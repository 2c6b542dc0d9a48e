#pragma once
// What the program learns of its surroundings: its own folder and the
// locale's decimal separator. Both can be overridden for tests.
#include <QChar>
#include <QString>

// The folder of the program's executable, without a trailing separator.
QString ProgramFolder();
void SetProgramFolderForTests(const QString& folder);  // empty restores

// The decimal separator of the user's locale ("," when none can be read).
QChar LocaleDecimalSeparator();
void SetLocaleDecimalSeparatorForTests(QChar sep);  // QChar() restores
