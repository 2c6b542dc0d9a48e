// The reasons inside the program's file messages: what the database engine
// and the file system report is said in German, from the text table, and the
// message names the file.
#include "core/MessageText.h"

#include <QDir>
#include <QFile>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "platform/Database.h"
#include "platform/PlatformTexts.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace message_text_test_file {

namespace {

// The engine's own error text of a statement that fails.
QString EngineText(db::Database& d, const QString& sql) {
  EXPECT_FALSE(d.execute(sql)) << sql.toStdString();
  return d.errorText();
}

class FileReasonTest : public KorvTest {};

}  // namespace

TEST_F(FileReasonTest, EngineFailuresAreDescribedInGerman) {
  auto d = db::Database::create(path(QStringLiteral("E.MDB")));
  ASSERT_TRUE(d);
  ASSERT_TRUE(d->execute(QStringLiteral("CREATE TABLE \"SampledValues\" (\"Set\" INTEGER PRIMARY KEY)")));
  ASSERT_TRUE(d->execute(QStringLiteral("INSERT INTO \"SampledValues\" (\"Set\") VALUES (1)")));
  struct Case {
    QString engine;
    QString german;
  };
  const Case cases[] = {
      {EngineText(*d, QStringLiteral("SELECT * FROM \"Motor\"")), QStringLiteral("Die Tabelle \"Motor\" ist nicht vorhanden.")},
      {EngineText(*d, QStringLiteral("SELECT \"Q sum\" FROM \"SampledValues\"")),
       QStringLiteral("Die Spalte \"Q sum\" ist nicht vorhanden")},
      {EngineText(*d, QStringLiteral("INSERT INTO \"SampledValues\" (\"Set\") VALUES (1)")),
       QStringLiteral("Ein Datensatz mit diesem Schlüssel (SampledValues.Set) ist bereits gespeichert.")},
      {QStringLiteral("disk I/O error"), LT(u"DbErrorTexts", 5)},
      {QStringLiteral("database or disk is full"), QStringLiteral("Der Datenträger ist voll.")},
      {QStringLiteral("database is locked"), QStringLiteral("Die Datei ist durch ein anderes Programm gesperrt.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.engine.toStdString());
    EXPECT_EQ(DescribeDbError(c.engine), c.german);
    // In a file message: the file on its own line, the reason closed by a period.
    EXPECT_EQ(FileFailureText(4, QStringLiteral("/p/A.MDB"), c.engine),
              QStringLiteral("Kann Datei nicht schreiben!\r/p/A.MDB\r") + EndWithPeriod(c.german));
  }
  // The program's own reasons are German already and stay as they are.
  EXPECT_EQ(DescribeDbError(QStringLiteral("Testfehler")), QStringLiteral("Testfehler"));
}

TEST_F(FileReasonTest, FileSystemFailuresAreDescribedInGerman) {
  const QString inMissingFolder = path(QStringLiteral("gone/out.xls"));
  const QString writable = path(QStringLiteral("out.xls"));
  struct Case {
    QFileDevice::FileError error;
    QString file;
    QString german;
  };
  const Case cases[] = {
      {QFileDevice::ResourceError, writable, QStringLiteral("Der Datenträger ist voll.")},
      {QFileDevice::OpenError, inMissingFolder, QStringLiteral("Der Ordner fehlt oder ist nicht beschreibbar.")},
      {QFileDevice::WriteError, inMissingFolder, QStringLiteral("Der Ordner fehlt oder ist nicht beschreibbar.")},
      {QFileDevice::WriteError, writable, QStringLiteral("Beim Schreiben der Datei ist ein Fehler aufgetreten.")},
      {QFileDevice::PermissionsError, writable, QStringLiteral("Die Datei ist schreibgeschützt.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.error));
    EXPECT_EQ(FileWriteReason(c.error, c.file), c.german);
  }
}

// A set stored a second time under its number: the store's message names the
// project file and says why in German.
TEST_F(FileReasonTest, StoreFailureNamesTheProjectFileAndTheReason) {
  St().iNetConfIndex = 0;
  St().ProjectPath = path(QStringLiteral("P.MDB"));
  ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
  ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
  St().SetViewState.SetBuffer.U_sum = 230;
  ASSERT_TRUE(AppendEditedSet(1));
  EXPECT_FALSE(AppendEditedSet(1));
  CloseProjectDbChecked();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), QStringLiteral("Kann Datei nicht schreiben!\r") + St().ProjectPath +
                                  QStringLiteral("\rEin Datensatz mit diesem Schlüssel (SampledValues.Set) ist "
                                                 "bereits gespeichert."));
}

}  // namespace message_text_test_file
