// Project keys in Overview and Settings: saving, loading, refused files, and
// the dated copy at the end of a scheduled series.
#include "store/ProjectKeys.h"

#include <QDir>
#include <QFile>
#include <cmath>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/Start.h"
#include "core/TimeSchedule.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "support/CrashRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace project_keys_test_file {

namespace {

class ProjectKeysTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    SetDefaultTexts();
    for (bool& b : St().NetConfAvailable) b = true;
    NewProjectData();
    St().ProjectPath = path(QStringLiteral("PROJECT1.MDB"));
    ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
  }
  int rows(const QString& table) {
    auto d = db::Database::open(St().ProjectPath);
    auto q = d->prepareUncached(QStringLiteral("SELECT COUNT(*) FROM %1").arg(db::QuoteName(table)));
    EXPECT_TRUE(q && q->next());
    return q ? q->value(0).toInt() : -1;
  }
  void exec(const QString& sql, const QVariantList& params = {}) {
    auto d = db::Database::open(St().ProjectPath);
    ASSERT_TRUE(d->execute(sql, params)) << d->errorText().toStdString();
  }
  QVariant raw(const QString& table, const QString& key, const QString& column) {
    auto d = db::Database::open(St().ProjectPath);
    auto q = d->prepareUncached(QStringLiteral("SELECT %1 FROM %2 WHERE \"Name\" = ?")
                                    .arg(db::QuoteName(column), db::QuoteName(table)));
    q->bind(1, key);
    EXPECT_TRUE(q->next()) << key.toStdString();
    return q->value(0);
  }
  void expectRefused(const QString& file) {
    boxes.clear();
    LoadProject(file);
    EXPECT_TRUE(St().OperationFailed);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Ungültiges Dateiformat:\r") + file);
    EXPECT_FALSE(St().ProjectDb);
    EXPECT_EQ(St().ProjectPath, file);
  }
};

TEST_F(ProjectKeysTest, NewProjectSavesEveryKeyOnce) {
  St().ProjectFlags.ProjectModified = true;
  SaveProjectSettings();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  EXPECT_EQ(rows("Overview"), 12);
  EXPECT_EQ(rows("Settings"), 139);
  EXPECT_NE(St().ProjectInfo.ProjectSaved, 0);
  SaveProjectSettings();
  EXPECT_EQ(rows("Overview"), 12);
  EXPECT_EQ(rows("Settings"), 139);
  // Each value in the column of its type.
  EXPECT_EQ(raw("Overview", "Measurement Interval", "Decimal").toDouble(), 1.0);
  EXPECT_EQ(raw("Settings", "Checks 37", "Number").toInt(), 1);
  EXPECT_EQ(raw("Settings", "ScaleEnds 5", "Decimal").toDouble(), 5000);
  EXPECT_TRUE(raw("Overview", "Measurement Begin", "Time").toDouble() == 0);  // unset date
}

TEST_F(ProjectKeysTest, KeysRoundTripThroughTheFile) {
  ProgramState& s = St();
  s.ProjectInfo.ProjectName = QStringLiteral("Prüfstand 3");
  s.ProjectInfo.ProjectCompany = QStringLiteral("O'Neil & Söhne");
  s.ProjectInfo.ProjectCreated = 46000.25;
  s.ProjectFileInfo.MeasureStart = 46001.5;
  s.ProjectFileInfo.MeasureDurationText = QStringLiteral("00:10:00");
  s.MeasurementDevice = QStringLiteral("YOKOGAWA WT130 3Ø4W");
  s.Interval = 2.5;
  s.iNetConfIndex = 4;
  s.ComPort = 3;
  s.ModbusAddress = 12;
  s.iCalcMethod = 0;
  s.StopAtSet = 99;
  s.QuantityVisible[49] = 1;
  s.QuantityPrinted[0] = 0;
  s.TransPrim[1] = 400;
  s.ScaleEndValues[2] = 75;
  s.StartTrigger[1] = 0.5;
  s.PrintIt[15] = 0;
  s.ExportParts[1] = 1;
  SaveProjectSettings();
  const vb::Date saved = s.ProjectInfo.ProjectSaved;

  ResetProgramState();
  SetDefaultTexts();
  for (bool& b : St().NetConfAvailable) b = true;
  // A configuration-4 project needs configuration-4 value tables to be read
  // later; the keys alone load from any file with SampledValues.
  LoadProject(path(QStringLiteral("PROJECT1.MDB")));
  ProgramState& r = St();
  ASSERT_FALSE(r.OperationFailed) << boxes.lastText().toStdString();
  EXPECT_EQ(r.ProjectInfo.ProjectName, QStringLiteral("Prüfstand 3"));
  EXPECT_EQ(r.ProjectInfo.ProjectCompany, QStringLiteral("O'Neil & Söhne"));
  EXPECT_NEAR(r.ProjectInfo.ProjectCreated, 46000.25, 1.0 / 86400);
  EXPECT_NEAR(r.ProjectInfo.ProjectSaved, saved, 1.0 / 86400);
  EXPECT_NEAR(r.ProjectFileInfo.MeasureStart, 46001.5, 1.0 / 86400);
  EXPECT_EQ(r.ProjectFileInfo.MeasureEnd, 0);
  EXPECT_EQ(r.ProjectFileInfo.MeasureDurationText, QStringLiteral("00:10:00"));
  EXPECT_EQ(r.MeasurementDevice, QStringLiteral("YOKOGAWA WT130 3Ø4W"));
  EXPECT_EQ(r.Interval, 2.5);
  EXPECT_EQ(r.iNetConfIndex, 4);
  EXPECT_EQ(r.ComPort, 3);
  EXPECT_EQ(r.ModbusAddress, 12);
  EXPECT_EQ(r.iCalcMethod, 0);
  EXPECT_EQ(r.StopAtSet, 99);
  EXPECT_EQ(r.QuantityVisible[49], 1);
  EXPECT_EQ(r.QuantityPrinted[0], 0);
  EXPECT_EQ(r.TransPrim[1], 400);
  EXPECT_EQ(r.ScaleEndValues[2], 75);
  EXPECT_EQ(r.StartTrigger[1], 0.5);
  EXPECT_EQ(r.PrintIt[15], 0);
  EXPECT_EQ(r.ExportParts[1], 1);
  EXPECT_FALSE(r.ColumnOrder.empty());
}

TEST_F(ProjectKeysTest, FlagIsStoredAsMinusOneAndAnyNonZeroReadsTrue) {
  St().bASMSim = true;
  SaveProjectSettings();
  EXPECT_EQ(raw("Settings", "bASMSim", "Number").toInt(), -1);
  exec("UPDATE \"Settings\" SET \"Number\" = 1 WHERE \"Name\" = 'bASMSim'");
  St().bASMSim = false;
  ASSERT_TRUE(OpenProjectDb());
  KeyValues v;
  EXPECT_TRUE(SettingIO("Settings", 0, "bASMSim", KeyType::Flag, v));
  EXPECT_TRUE(v.flag);
  // A key without a row leaves the variable as it was.
  v.lng = 77;
  EXPECT_TRUE(SettingIO("Settings", 0, "No such key", KeyType::Long, v));
  EXPECT_EQ(v.lng, 77);
  CloseProjectDb();
}

TEST_F(ProjectKeysTest, MissingKeysGiveTheirDefaults) {
  SaveProjectSettings();
  exec("DELETE FROM \"Settings\" WHERE \"Name\" IN ('COM', 'MODBUS')");
  St().ComPort = 4;
  St().ModbusAddress = 17;  // the project loaded before
  LoadProject(St().ProjectPath);
  ASSERT_FALSE(St().OperationFailed);
  EXPECT_EQ(St().ComPort, 1);
  EXPECT_EQ(St().ModbusAddress, 17);
  St().ModbusAddress = 0;
  LoadProject(St().ProjectPath);
  EXPECT_EQ(St().ModbusAddress, 33);
}

TEST_F(ProjectKeysTest, MissingTermIsDerivedFromSetsAndInterval) {
  St().Interval = 2;
  SaveProjectSettings();
  exec("DELETE FROM \"Overview\" WHERE \"Name\" = 'Measurement Term'");
  ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
  for (int i = 1; i <= 10; ++i) ASSERT_TRUE(AppendEditedSet(i));
  CloseProjectDbChecked();
  LoadProject(St().ProjectPath);
  ASSERT_FALSE(St().OperationFailed);
  EXPECT_EQ(St().ProjectFileInfo.MeasureDurationText, QStringLiteral("00:00:18"));
}

TEST_F(ProjectKeysTest, UnusableFilesAreRefused) {
  SaveProjectSettings();
  const QString good = St().ProjectPath;
  struct Case {
    const char* name;
    std::function<void(const QString&)> spoil;
  } cases[] = {
      {"no SampledValues", [&](const QString& f) {
         auto d = db::Database::open(f);
         ASSERT_TRUE(d->execute("DROP TABLE \"SampledValues\""));
       }},
      {"configuration 7", [&](const QString& f) {
         auto d = db::Database::open(f);
         ASSERT_TRUE(d->execute("UPDATE \"Settings\" SET \"Number\" = 7 WHERE \"Name\" = 'iNetConfIndex'"));
       }},
      {"configuration not offered", [&](const QString&) { St().NetConfAvailable[0] = false; }},
      {"no Overview", [&](const QString& f) {
         auto d = db::Database::open(f);
         ASSERT_TRUE(d->execute("DROP TABLE \"Overview\""));
       }},
      {"number key without value", [&](const QString& f) {
         auto d = db::Database::open(f);
         ASSERT_TRUE(d->execute("UPDATE \"Settings\" SET \"Number\" = NULL WHERE \"Name\" = 'COM'"));
       }},
      {"16-bit key out of range", [&](const QString& f) {
         auto d = db::Database::open(f);
         ASSERT_TRUE(d->execute("UPDATE \"Settings\" SET \"Number\" = 40000 WHERE \"Name\" = 'iCalcMethod'"));
       }},
      {"not a database", [&](const QString& f) {
         QFile::remove(f);
         QFile file(f);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write("FORM0000QORS");
       }},
      {"missing file", [&](const QString& f) { QFile::remove(f); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool& b : St().NetConfAvailable) b = true;
    const QString f = path(QStringLiteral("BAD%1.MDB").arg(++n));
    ASSERT_TRUE(QFile::copy(good, f));
    c.spoil(f);
    expectRefused(f);
  }
}

// A file that another program holds locked is sound: opening it says that it
// is locked (as a save does), not that its format is wrong; once the other
// program lets go it opens.
TEST_F(ProjectKeysTest, FileLockedByAnotherProgramIsReportedAsLocked) {
  SaveProjectSettings();
  const QString file = St().ProjectPath;
  auto other = db::Database::open(file);
  ASSERT_TRUE(other && other->execute(QStringLiteral("BEGIN EXCLUSIVE")));
  boxes.clear();
  LoadProject(file);
  EXPECT_TRUE(St().OperationFailed);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), QStringLiteral("Kann Datei nicht öffnen!\r") + file + u'\r' + LT(u"DbErrorTexts", 2));
  EXPECT_FALSE(St().ProjectDb);
  ASSERT_TRUE(other->commit());
  other.reset();
  boxes.clear();
  LoadProject(file);
  EXPECT_FALSE(St().OperationFailed);
  EXPECT_TRUE(boxes.shown.empty());
}

// A save writes every key or none: a key that cannot be written takes back
// the keys written before it.
TEST_F(ProjectKeysTest, KeyThatCannotBeWrittenLeavesTheFileAsItWas) {
  St().ProjectInfo.ProjectName = QStringLiteral("Alt");
  SaveProjectSettings();
  ASSERT_TRUE(boxes.shown.empty());
  const QVariant savedBefore = raw("Overview", "Project Saved", "Time");

  St().ProjectFlags.ProjectModified = true;
  St().ProjectInfo.ProjectName = QStringLiteral("Neu");
  St().ProjectInfo.ProjectDescription = QString(256, u'x');
  SaveProjectSettings();
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().contains(St().ProjectPath)) << boxes.lastText().toStdString();
  EXPECT_FALSE(St().ProjectDb);
  EXPECT_EQ(raw("Overview", "Project Name", "Text").toString(), QStringLiteral("Alt"));
  EXPECT_EQ(raw("Overview", "Project Saved", "Time"), savedBefore);
  EXPECT_EQ(rows("Overview"), 12);
}

// A value that is not finite cannot be stored: the failure names its key, and
// no key is written.
TEST_F(ProjectKeysTest, SaveFailureForAValueThatIsNotFiniteNamesItsKey) {
  St().ProjectInfo.ProjectName = QStringLiteral("Alt");
  SaveProjectSettings();
  ASSERT_TRUE(boxes.shown.empty());
  St().ProjectInfo.ProjectName = QStringLiteral("Neu");
  St().ScaleEndValues[2] = INFINITY;
  St().ProjectFlags.ProjectModified = true;
  SaveProjectSettings();
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().contains("Der Wert ist keine endliche Zahl (Schlüssel \"ScaleEnds 2\")"))
      << boxes.lastText().toStdString();
  EXPECT_EQ(raw("Overview", "Project Name", "Text").toString(), QStringLiteral("Alt"));
  St().ScaleEndValues[2] = 5000;
  St().TransPrim[1] = NAN;
  boxes.clear();
  SaveProjectSettings();
  EXPECT_TRUE(boxes.lastText().contains("\"dTransPrimary 1\"")) << boxes.lastText().toStdString();
}

// Another program holds the file for writing: the save's unit of work cannot
// begin within the engine's wait, and then no key is written, not even one by
// one; the save reports the failure and the file stays as it was.
TEST_F(ProjectKeysTest, SaveWhileAnotherProgramHoldsTheFileWritesNoKey) {
  St().ProjectInfo.ProjectName = QStringLiteral("Alt");
  SaveProjectSettings();
  ASSERT_TRUE(boxes.shown.empty());

  auto other = db::Database::open(St().ProjectPath);
  ASSERT_TRUE(other && other->begin()) << (other ? other->errorText().toStdString() : "");
  St().ProjectFlags.ProjectModified = true;
  St().ProjectInfo.ProjectName = QStringLiteral("Neu");
  St().SqlText = QStringLiteral("<before the save>");
  SaveProjectSettings();
  // No key statement was even made.
  EXPECT_EQ(St().SqlText, QStringLiteral("<before the save>"));
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().contains(St().ProjectPath)) << boxes.lastText().toStdString();
  EXPECT_FALSE(St().ProjectDb);
  ASSERT_TRUE(other->commit());
  other.reset();
  EXPECT_EQ(raw("Overview", "Project Name", "Text").toString(), QStringLiteral("Alt"));

  // Once the file is free again the save goes through.
  SaveProjectSettings();
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  EXPECT_EQ(raw("Overview", "Project Name", "Text").toString(), QStringLiteral("Neu"));
}

// Other SQLite tools write dates as text into columns declared TEXT (or with
// no type at all): the date keys and the Time column are dates by their name.
TEST_F(ProjectKeysTest, DatesInColumnsDeclaredAsTextAreReadAndKeptAsDates) {
  const QDateTime created(QDate(2024, 3, 5), QTime(10, 11, 12));
  const QDateTime stamp(QDate(2024, 3, 5), QTime(10, 20, 30));
  for (const QString& declared : {QStringLiteral("TEXT"), QString()}) {
    SCOPED_TRACE(declared.toStdString());
    QFile::remove(St().ProjectPath);
    NewProjectData();
    ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
    {
      // The key table and the sampled values of configuration 0 as such a
      // tool would make them.
      auto d = db::Database::open(St().ProjectPath);
      QStringList sampled;
      for (const auto& [name, type] : SampledColumns(0))
        sampled << (name == u"Time" ? QStringLiteral("\"Time\" ") + declared : db::ColumnSql(name, type));
      for (const QString& sql :
           {QStringLiteral("DROP TABLE \"Overview\""),
            QStringLiteral("CREATE TABLE \"Overview\" (\"Name\" TEXT PRIMARY KEY, \"Text\" TEXT, \"Time\" %1, "
                           "\"Decimal\" REAL)").arg(declared),
            QStringLiteral("DROP TABLE \"SampledValues\""),
            QStringLiteral("CREATE TABLE \"SampledValues\" (%1)").arg(sampled.join(", "))})
        ASSERT_TRUE(d->execute(sql)) << sql.toStdString() << d->errorText().toStdString();
      ASSERT_TRUE(d->execute("INSERT INTO \"Overview\" (\"Name\", \"Time\") VALUES ('Project Created', ?), "
                             "('Measurement Begin', ?), ('Measurement End', NULL)",
                             {QStringLiteral("2024-03-05 10:11:12"), QStringLiteral("2024-03-05T10:20:30")}));
      ASSERT_TRUE(d->execute("INSERT INTO \"SampledValues\" (\"Set\", \"Time\", \"U sum\", \"I sum\", \"f sum\", "
                             "\"P sum\", \"phi sum\", \"t\", \"Edit\") VALUES (1, ?, 1, 1, 1, 1, 1, 0, 0)",
                             {QStringLiteral("2024-03-05 10:20:30")}));
      ASSERT_TRUE(d->execute("INSERT INTO \"ComputedValues\" (\"Set\", \"Q sum\", \"S sum\", \"cosphi sum\", "
                             "\"Wp\", \"Wp+\", \"Wp-\", \"Wq\") VALUES (1, 0, 0, 0, 0, 0, 0, 0)"));
    }
    LoadProject(St().ProjectPath);
    ASSERT_FALSE(St().OperationFailed) << boxes.lastText().toStdString();
    EXPECT_EQ(vb::ToDateTime(St().ProjectInfo.ProjectCreated), created);
    EXPECT_EQ(vb::ToDateTime(St().ProjectFileInfo.MeasureStart), stamp);
    EXPECT_EQ(St().ProjectFileInfo.MeasureEnd, 0);

    // The save keeps the dates as dates, in the form the file holds them.
    SaveProjectSettings();
    ASSERT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    EXPECT_EQ(raw("Overview", "Project Created", "Time").toString(), QStringLiteral("2024-03-05 10:11:12"));
    EXPECT_EQ(raw("Overview", "Measurement Begin", "Time").toString(), QStringLiteral("2024-03-05 10:20:30"));
    EXPECT_TRUE(raw("Overview", "Measurement End", "Time").isNull());
    const QDateTime saved = QDateTime::fromString(raw("Overview", "Project Saved", "Time").toString(),
                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(saved.isValid());
    EXPECT_NEAR(vb::FromDateTime(saved), St().ProjectInfo.ProjectSaved, 1.0 / 86400);
    NewProjectData();
    LoadProject(St().ProjectPath);
    ASSERT_FALSE(St().OperationFailed);
    EXPECT_EQ(vb::ToDateTime(St().ProjectInfo.ProjectCreated), created);

    // A stored set shows its time stamp; an appended one gets one.
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    ASSERT_TRUE(ReadSet(1));
    EXPECT_EQ(St().CurrentSetTimeText, DateTimeToText(vb::FromDateTime(stamp)));
    St().OnlineSampleState.SampleCount = 2;
    St().OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
    // The stamp is the time of the append, cut to its second (after being
    // taken to the millisecond, hence "after" rounded up).
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(AppendSampleSet());
    const qint64 after = (QDateTime::currentMSecsSinceEpoch() + 999) / 1000;
    ASSERT_TRUE(ReadSet(2));
    EXPECT_EQ(St().CurrentSetTimeText.isEmpty(), false);
    auto q = St().ProjectDb->prepareUncached("SELECT \"Time\" FROM \"SampledValues\" WHERE \"Set\" = 2");
    ASSERT_TRUE(q && q->next());
    const QDateTime appended = QDateTime::fromString(q->value(0).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(appended.isValid()) << q->value(0).toString().toStdString();
    EXPECT_GE(appended.toSecsSinceEpoch(), before) << q->value(0).toString().toStdString();
    EXPECT_LE(appended.toSecsSinceEpoch(), after) << q->value(0).toString().toStdString();
    q.reset();
    CloseProjectDbChecked();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  }
}

class DatedCopyTest : public ProjectKeysTest {
 protected:
  void SetUp() override {
    ProjectKeysTest::SetUp();
    St().TimeSchedule = std::make_unique<clsTimeSchedule>();
    ScheduleSeries a, b;
    a.StartTime = vb::FromDateTime(QDateTime(QDate(2026, 12, 13), QTime(20, 0, 0)));
    b.StartTime = vb::FromDateTime(QDateTime(QDate(2026, 12, 13), QTime(21, 46, 34)));
    St().TimeSchedule->Series = {a, b};
    St().TimeSchedule->CurrentSet = 1;
    SaveProjectSettings();
    St().ProjectFileInfo.MeasureStart = b.StartTime;
    St().ProjectFileInfo.MeasureEnd = b.StartTime + 0.5;
    St().ProjectFileInfo.MeasureDurationText = QStringLiteral("12:00:00");
    St().MeasurementDeviceID = QStringLiteral("WT130 #42");
  }
};

TEST_F(DatedCopyTest, CopyIsNamedAfterTheSeriesAndHoldsTheMeasurementKeys) {
  ASSERT_TRUE(CopyProjectAtScheduleEnd());
  EXPECT_TRUE(boxes.shown.empty());
  const QString copy = path(QStringLiteral("PROJECT1 13-12-2026 21-46-34.MDB"));
  ASSERT_TRUE(QFile::exists(copy));
  EXPECT_FALSE(QFile::exists(copy + ".part"));
  St().ProjectPath = copy;
  EXPECT_EQ(raw("Overview", "Measurement Term", "Text").toString(), QStringLiteral("12:00:00"));
  EXPECT_EQ(raw("Overview", "Measurement Device ID", "Text").toString(), QStringLiteral("WT130 #42"));
  EXPECT_NEAR(raw("Overview", "Measurement End", "Time").toDouble(),
              St().ProjectFileInfo.MeasureEnd, 1.0 / 86400);

  // A second copy of the same series replaces the first.
  St().MeasurementDeviceID = QStringLiteral("other");
  St().ProjectPath = path(QStringLiteral("PROJECT1.MDB"));
  ASSERT_TRUE(CopyProjectAtScheduleEnd());
  St().ProjectPath = copy;
  EXPECT_EQ(raw("Overview", "Measurement Device ID", "Text").toString(), QStringLiteral("other"));
}

TEST_F(DatedCopyTest, PathWithoutExtensionKeepsTheWholePathAsStem) {
  const QString plain = path(QStringLiteral("dir.v2/PROJECT"));
  ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("dir.v2"))));
  ASSERT_TRUE(QFile::copy(St().ProjectPath, plain));
  St().ProjectPath = plain;
  ASSERT_TRUE(CopyProjectAtScheduleEnd());
  EXPECT_TRUE(QFile::exists(plain + QStringLiteral(" 13-12-2026 21-46-34.MDB")));
}

TEST_F(DatedCopyTest, FailedCopyIsReportedAndLeavesTheProject) {
  ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset() && AppendEditedSet(1));
  CloseProjectDbChecked();
  // Something that is not a file stands under the copy's name.
  const QString copy = path(QStringLiteral("PROJECT1 13-12-2026 21-46-34.MDB"));
  ASSERT_TRUE(QDir().mkpath(copy + "/x"));
  EXPECT_FALSE(CopyProjectAtScheduleEnd());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Kann Datei nicht schreiben!\r")));
  EXPECT_FALSE(QFile::exists(copy + ".part"));
  EXPECT_EQ(CountSets(), 1);  // the project and its sets are still there
}

using MeasurementKeyTexts = QStringList;

// Killed at every step of the dated copy: the project holds the measurement
// keys of one series, never some of one and some of the next, and a copy
// that is there is sound and holds those of the series that ended.
TEST_F(DatedCopyTest, KilledWhileMakingTheDatedCopyLeavesTheKeysOfOneSeries) {
  ProgramState& s = St();
  const QString project = s.ProjectPath;
  const QString copy = path(QStringLiteral("PROJECT1 13-12-2026 21-46-34.MDB"));
  auto keys = [&] {
    MeasurementKeyTexts k;
    for (const char* key : {"Measurement Begin", "Measurement End"})
      k.append(raw("Overview", key, "Time").toString());
    for (const char* key : {"Measurement Term", "Measurement Device ID"})
      k.append(raw("Overview", key, "Text").toString());
    return k;
  };
  auto series = [&](bool next) {
    const vb::Date start = s.TimeSchedule->Series[next ? 1 : 0].StartTime;
    s.ProjectFileInfo.MeasureStart = start;
    s.ProjectFileInfo.MeasureEnd = start + (next ? 0.5 : 0.25);
    s.ProjectFileInfo.MeasureDurationText = next ? QStringLiteral("12:00:00") : QStringLiteral("06:00:00");
    s.MeasurementDeviceID = next ? QStringLiteral("G230") : QStringLiteral("G229");
  };
  auto storeKeys = [&](bool next) {
    series(next);
    ASSERT_TRUE(OpenProjectDb() && MeasurementInfoIO(1));
    CloseProjectDb();
  };
  storeKeys(true);
  const MeasurementKeyTexts nextKeys = keys();
  storeKeys(false);
  const MeasurementKeyTexts lastKeys = keys();
  ASSERT_NE(nextKeys, lastKeys);
  series(true);
  const std::vector<std::string> steps = crash_rig::RecordSteps([] { ASSERT_TRUE(CopyProjectAtScheduleEnd()); });
  ASSERT_GE(steps.size(), 4u);  // a step at least after each key
  for (size_t k = 1; k <= steps.size(); ++k) {
    SCOPED_TRACE("killed at step " + std::to_string(k) + ", " + steps[k - 1]);
    storeKeys(false);
    series(true);
    QFile::remove(copy);
    ASSERT_TRUE(crash_rig::RunKilledAtStep(int(k), [] { CopyProjectAtScheduleEnd(); }));
    EXPECT_EQ(crash_rig::ReadProject(project).integrity.toStdString(), "ok");
    const MeasurementKeyTexts after = keys();
    EXPECT_TRUE(after == lastKeys || after == nextKeys) << after.join(u'|').toStdString();
    if (QFile::exists(copy)) {
      EXPECT_EQ(after, nextKeys);
      EXPECT_EQ(crash_rig::ReadProject(copy).integrity.toStdString(), "ok");
      s.ProjectPath = copy;
      EXPECT_EQ(keys(), nextKeys);
      s.ProjectPath = project;
    }
  }
}

// The copy and its folder entry are on the disk before the copy counts as
// made, so the series' sets are deleted from the project only then.
TEST_F(DatedCopyTest, TheDatedCopyIsOnTheDiskBeforeItCountsAsMade) {
  const std::vector<std::string> steps = crash_rig::RecordSteps([] { ASSERT_TRUE(CopyProjectAtScheduleEnd()); });
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(steps.end() - 3, steps.end()),
            (std::vector<std::string>{"copy-flushed", "copy-placed", "folder-flushed"}));
}

}  // namespace

}  // namespace project_keys_test_file
