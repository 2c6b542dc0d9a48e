// Import of the predecessor's ".QOR" files, on small files built byte by byte:
// the ratio and date helpers, the field tables of both numberings, the sets
// with their marks, refused files and the conversion around the import.
#include "store/OldProjectImport.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "app/ProjectFiles.h"
#include "computation/SetValues.h"
#include "core/FileCopy.h"
#include "core/CurrentSet.h"
#include "core/LangText.h"
#include "core/PageSignals.h"
#include "core/Start.h"
#include "core/NoWindowUi.h"
#include "platform/Database.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/Recompute.h"
#include "store/SetAccess.h"
#include "platform/ExchangeScope.h"
#include "support/OldProjectWriter.h"
#include "support/SteppingClock.h"
#include "support/TestEnv.h"
#include "store/StoreInternal.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of the bytes allocated and not freed.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

// This file's names, kept apart from those of the other test files.
namespace old_project_import_test_file {

namespace {

QByteArray le32(int32_t v) {
  QByteArray b(4, '\0');
  qToLittleEndian<qint32>(v, b.data());
  return b;
}
QByteArray le16(int16_t v) {
  QByteArray b(2, '\0');
  qToLittleEndian<qint16>(v, b.data());
  return b;
}
QByteArray le64(double v) {
  quint64 bits;
  std::memcpy(&bits, &v, 8);
  QByteArray b(8, '\0');
  qToLittleEndian<quint64>(bits, b.data());
  return b;
}
QByteArray f32(float v) {
  quint32 bits;
  std::memcpy(&bits, &v, 4);
  QByteArray b(4, '\0');
  qToLittleEndian<quint32>(bits, b.data());
  return b;
}

// An old project file, chunk by chunk; the budget is the sum of L + 8.
class QorBytes {
 public:
  QorBytes& raw(const char* id, int32_t length, const QByteArray& data) {
    chunks_ += QByteArray(id, 4) + le32(length) + data;
    budget_ += static_cast<int64_t>(length) + 8;
    return *this;
  }
  QorBytes& text(const char* id, const QByteArray& cp1252) {
    return raw(id, cp1252.size(), cp1252 + (cp1252.size() % 2 ? QByteArray(1, 'x') : QByteArray()));
  }
  QorBytes& dbl(const char* id, double v) { return raw(id, 8, le64(v)); }
  QorBytes& i32(const char* id, int32_t v) { return raw(id, 4, le32(v)); }
  QorBytes& i16(const char* id, int16_t v) { return raw(id, 2, le16(v)); }
  // Records of U, I, f, P, (phi,) t; L counts 20 bytes a record either way.
  QorBytes& body(const std::vector<std::vector<float>>& records) {
    QByteArray data;
    for (const auto& r : records)
      for (float v : r) data += f32(v);
    return raw("BODY", static_cast<int32_t>(20 * records.size()), data);
  }
  QorBytes& bodx(const QByteArray& entries) { return raw("BODX", entries.size() / 4, entries); }
  QByteArray file(std::optional<int32_t> budget = std::nullopt) const {
    return QByteArray("FORMQORS") + le32(budget ? *budget : static_cast<int32_t>(budget_)) + chunks_;
  }

 private:
  QByteArray chunks_;
  int64_t budget_ = 0;
};

QByteArray mark(int16_t tag, int16_t value) {
  if (tag == 17) return le16(tag) + QByteArray(1, static_cast<char>(value)) + QByteArray(1, '\x7f');
  return le16(tag) + le16(value);
}

class OldImportTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    St().iNetConfIndex = 5;  // left by an earlier project: the new file's tables follow it
    St().ProjectPath = path(QStringLiteral("NEW.MDB"));
    ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
  }
  void TearDown() override {
    if (St().ProjectDb) CloseProjectDb();
    KorvTest::TearDown();
  }
  QString write(const QByteArray& bytes, const QString& name = QStringLiteral("OLD.QOR")) {
    const QString p = path(name);
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return p;
  }
  void import(const QByteArray& bytes) {
    boxes.clear();
    ImportOldProject(write(bytes));
  }
  // A column of a value table of the new file, by set number.
  QList<QVariant> column(const QString& table, const QString& name, const QString& file = QString()) {
    QList<QVariant> out;
    auto d = db::Database::open(file.isEmpty() ? St().ProjectPath : file, db::Database::Mode::ReadOnly);
    EXPECT_TRUE(d);
    if (!d) return out;
    auto q = d->prepareUncached(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY \"Set\"").arg(db::QuoteName(name), db::QuoteName(table)));
    EXPECT_TRUE(q) << name.toStdString();
    while (q && q->next()) out.append(q->value(0));
    return out;
  }
  QStringList columnNames(const QString& table) {
    QStringList out;
    auto d = db::Database::open(St().ProjectPath, db::Database::Mode::ReadOnly);
    auto q = d ? d->prepareUncached(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table)) : nullptr;
    while (q && q->next()) out.append(q->value(0).toString());
    return out;
  }
  static QByteArray bytesOf(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

}  // namespace

TEST(RatioToFractionTest, GivesTheDecimalFractionInLowestTerms) {
  struct Case {
    double x, numerator, denominator, xAfter;
  };
  const Case cases[] = {
      {2.5, 5, 2, 2.5},
      {12.5, 25, 2, 12.5},
      {0.2, 1, 5, 0.2},
      {100, 100, 1, 100},
      {1.0 / 3.0, 333333333, 1000000000, 0.333333333},
      {-2.5, -5, 2, -2.5},
      // The fraction's text is 0.0499999999999998: rounded until it fits.
      {5.05, 101, 20, 5.05},
      // Too many decimals for 32 bits even without noise.
      {1.0000000001, 1, 1, 1},
  };
  for (const Case& c : cases) {
    double x = c.x, n = 0, d = 0;
    RatioToFraction(x, n, d);
    EXPECT_EQ(n, c.numerator) << c.x;
    EXPECT_EQ(d, c.denominator) << c.x;
    EXPECT_NEAR(x, c.xAfter, 1e-12) << c.x;
  }
  double nan = std::numeric_limits<double>::quiet_NaN(), n = 0, d = 0;
  RatioToFraction(nan, n, d);  // returns, with some fraction
  EXPECT_EQ(d, 1);
}

TEST(DateStampTest, ReadsTheSameWithAndWithoutTheWeekday) {
  const QString with = QStringLiteral("Montag, 12.03.2001, 14:22:05");
  const QString without = QStringLiteral("12.03.2001, 14:22:05");
  EXPECT_EQ(FindStampComma(with), 19);
  EXPECT_EQ(FindStampComma(without), 11);
  EXPECT_EQ(FindStampComma(QStringLiteral("12.03.2001")), 0);
  EXPECT_EQ(DatePartOfStamp(with), QStringLiteral("12.03.2001"));
  EXPECT_EQ(DatePartOfStamp(without), QStringLiteral("12.03.2001"));
  EXPECT_EQ(TimePartOfStamp(with), QStringLiteral("14:22:05"));
  EXPECT_EQ(TimePartOfStamp(without), QStringLiteral("14:22:05"));

  const vb::Date expected = vb::FromDateTime(QDateTime(QDate(2001, 3, 12), QTime(14, 22, 5)));
  EXPECT_DOUBLE_EQ(StampToDate(with), expected);
  EXPECT_DOUBLE_EQ(StampToDate(without), expected);
  EXPECT_DOUBLE_EQ(StampToDate(QStringLiteral("Montag, 12. März 2001, 14:22:05")), expected);
  EXPECT_DOUBLE_EQ(StampToDate(QStringLiteral("12.03.2001 14:22:05")), expected);  // no comma at all
  // What cannot be read leaves the date unset, whatever the text.
  for (const char* bad : {"", ",", "Montag, 31.02.2001, 14:22:05", "Montag, 12.03.2001, 25:00", "abc, def, ghi"})
    EXPECT_EQ(StampToDate(QString::fromUtf8(bad)), 0) << bad;
}

TEST(DurationTextTest, ReadsHoursMinutesAndSeconds) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"1:02:03", 3723},           {"00:00:20", 20},        {"0:00:10,5", 10.5},
      {" 0:01:02.25 ", 62.25},     {"100:00:00", 360000},   {"999999:00:00", 3599996400.0},
      {"1:60:00", std::nullopt},   {"1:00:60", std::nullopt}, {"", std::nullopt},
      {"10,5", std::nullopt},      {"1:02", std::nullopt},  {"-1:00:00", std::nullopt},
      {"1 h", std::nullopt},       {"1000000:00:00", std::nullopt},
  };
  for (const auto& [text, seconds] : cases)
    EXPECT_EQ(DurationTextSeconds(QString::fromLatin1(text)), seconds) << text;
}

TEST_F(OldImportTest, OldNumberingFillsItsFieldTables) {
  St().MachineI.Hersteller.clear();
  QorBytes q;
  q.text("F101", "M\xfchlenantrieb")  // odd length: one pad byte
      .text("F102", "Montag, 12.03.2001, 14:22:05")
      .text("F104", "Firma")
      .text("F106", "Halle 3")
      .text("F107", "DS 90")
      .text("F108", "")
      .dbl("F109", 0)     // no mass
      .dbl("F110", 250.5) // length into the description
      .dbl("F111", 0)     // nothing added
      .i32("F201", 0x10)  // three-phase, no-load data invalid, breakdown valid
      .raw("XX01", 5, QByteArray(8, 'z'))  // unknown family: 5 rounded up to 8
      .raw("F308", 3, QByteArray(4, 'z'))  // a field the old numbering does not use
      .dbl("F301", 4000).dbl("F303", 400).dbl("F302", 1440).dbl("F304", 8.5).dbl("F305", 50).dbl("F306", 0.82)
      .dbl("F307", 300)   // no-load: dropped
      .dbl("F317", 2.5)   // breakdown: kept
      .text("F312", "NORMA D4355").i32("F318", 3).i32("F313", 1)
      .dbl("F314", 12.5).dbl("F316", 0.2)
      .dbl("F401", 2.0).i32("F408", 0).i32("F406", 0)
      .raw("F501", 2, le16(1) + le16(0))  // the old numbering skips family F5
      .i32("F601", 0).i32("F602", 1)
      .i32("F702", 0)
      .i32("F824", 0).i32("F823", 10).i32("F808", 0)
      .text("R116", "12.03.2001 14:00:00")
      .dbl("R103", 0.85).i32("R104", 2).dbl("R107", 26.5)
      .dbl("RZ13", 1.2).dbl("RZ14", -1).dbl("RZ15", 1);
  import(q.file());
  ASSERT_FALSE(St().OperationFailed) << boxes.lastText().toStdString();
  const auto& s = St();
  EXPECT_EQ(s.ProjectInfo.ProjectName, QStringLiteral("Mühlenantrieb"));
  EXPECT_DOUBLE_EQ(s.ProjectInfo.ProjectCreated, vb::FromDateTime(QDateTime(QDate(2001, 3, 12), QTime(14, 22, 5))));
  EXPECT_EQ(s.ProjectInfo.ProjectCompany, QStringLiteral("Firma"));
  EXPECT_EQ(s.ProjectInfo.ProjectDescription, QStringLiteral("Halle 3\r\nLänge:250,5"));
  EXPECT_EQ(s.MachineI.Hersteller, QStringLiteral("Typ: DS 90 "));
  EXPECT_FALSE(s.MachineI.Masse.has_value());
  EXPECT_EQ(StoreOwn().OldImport.OldConfigFlags, 0x4010);
  EXPECT_FALSE(StoreOwn().OldImport.OldNoLoadValid);
  EXPECT_TRUE(StoreOwn().OldImport.OldBreakdownValid);
  EXPECT_EQ(s.MachineI.Pmech, 4000);
  EXPECT_EQ(s.MachineI.n, 1440);
  EXPECT_EQ(s.MachineI.cosphi, 0.82);
  EXPECT_FALSE(s.MachineI.Po.has_value());
  EXPECT_EQ(s.MachineI.Mkipp_Mn, 2.5);
  EXPECT_EQ(s.MeasurementDevice, QStringLiteral("NORMA D4355"));
  EXPECT_EQ(s.ComPort, 3);
  EXPECT_EQ(s.AcousticBeat, 1);
  EXPECT_EQ(s.TransPrim[0], 25);
  EXPECT_EQ(s.TransSec[0], 2);
  EXPECT_EQ(s.TransPrim[1], 1);
  EXPECT_EQ(s.TransSec[1], 5);
  EXPECT_EQ(s.Interval, 2.0);
  EXPECT_EQ(s.QuantityVisible[0], 0);
  EXPECT_EQ(s.QuantityVisible[7], 0);
  EXPECT_EQ(s.iCalcMethod, 1);  // untouched default
  EXPECT_EQ(s.ExportParts[0], 0);
  EXPECT_EQ(s.ExportParts[1], 1);
  EXPECT_EQ(s.QuantityVisible[10], 0);
  EXPECT_EQ(s.PrintIt[4], 0);
  EXPECT_EQ(s.PrintSetsOpt, 1);
  EXPECT_EQ(s.StartAtSet, 10);
  EXPECT_EQ(s.StopAtSet, 65);
  EXPECT_EQ(s.QuantityPrinted[10], 0);
  EXPECT_DOUBLE_EQ(s.ProjectFileInfo.MeasureStart, vb::FromDateTime(QDateTime(QDate(2001, 3, 12), QTime(14, 0))));
  EXPECT_EQ(s.MachineI.eta, 0.85);
  EXPECT_EQ(s.MachineI.Polpaarzahl, 2);
  EXPECT_EQ(s.MachineI.M, 26.5);
  EXPECT_EQ(s.MachineI.Rs, 1.2);
  EXPECT_EQ(s.MachineI.Schaltungsart, QStringLiteral("D"));
  EXPECT_TRUE(s.MachineI.Mreib);
  // Rated data and no "FV-2": a machine project.
  EXPECT_TRUE(s.ProjectMachinePresent);
  EXPECT_EQ(s.iNetConfIndex, 2);
  // No sets: the empty value tables follow the configuration read.
  EXPECT_TRUE(columnNames(QStringLiteral("ComputedValues")).contains(QStringLiteral("Pmech")));
  EXPECT_FALSE(columnNames(QStringLiteral("SampledValues")).contains(QStringLiteral("Wp abs")));
}

TEST_F(OldImportTest, NewNumberingFillsItsFieldTables) {
  QorBytes q;
  q.text("$VER", "FV-2")
      .text("F100", "Pumpe")
      .text("F101", "12.03.2001, 14:22:05")
      .text("F106", "ignored")  // not in the new table (old sub-identifier 7)
      .i32("F200", 0x10)        // below 256: three-phase
      .i16("F201", -1)          // machine present
      .dbl("F300", 4000).raw("F302", 4, "NULL").raw("F307", 3, "abcx")  // a value, none, an empty value
      .dbl("F310", 300)  // no-load power kept in the new numbering
      .text("F320", "ACME").i16("F321", 2).text("F322", "Y").dbl("F325", 1200).i16("F328", -1)
      .i16("F332", 17).dbl("F333", 0.5).dbl("F345", 20000).dbl("F349", 3)
      .dbl("F340", 2.5)
      .i32("F405", 0)
      .i16("F501", 0)
      .i32("F600", 0)
      .i32("F701", 0)  // the new numbering skips family F7
      .i32("F803", 0).i32("F812", 0).i32("F848", 0).i32("F850", 0).i32("F822", 0)
      .i32("F830", 1).i32("F831", 5).i32("F832", 9)
      .text("R100", "").text("R101", "01:00:00")
      .dbl("R103", 0.9);  // old-only field: skipped
  import(q.file());
  ASSERT_FALSE(St().OperationFailed) << boxes.lastText().toStdString();
  const auto& s = St();
  EXPECT_EQ(StoreOwn().OldImport.OldFileVersion, QStringLiteral("FV-2"));
  EXPECT_EQ(s.ProjectInfo.ProjectName, QStringLiteral("Pumpe"));
  EXPECT_DOUBLE_EQ(s.ProjectInfo.ProjectCreated, vb::FromDateTime(QDateTime(QDate(2001, 3, 12), QTime(14, 22, 5))));
  EXPECT_NE(s.ProjectInfo.ProjectDescription, QStringLiteral("ignored"));
  EXPECT_TRUE(s.ProjectMachinePresent);
  EXPECT_EQ(s.iNetConfIndex, 2);
  EXPECT_EQ(s.MachineI.Pmech, 4000);
  EXPECT_FALSE(s.MachineI.M.has_value());
  EXPECT_FALSE(s.MachineI.eta.has_value());
  EXPECT_EQ(s.MachineI.Po, 300);
  EXPECT_EQ(s.MachineI.Hersteller, QStringLiteral("ACME"));
  EXPECT_EQ(s.MachineI.Polpaarzahl, 2);
  EXPECT_EQ(s.MachineI.Schaltungsart, QStringLiteral("Y"));
  EXPECT_EQ(s.MachineI.Tth, 1200);
  EXPECT_TRUE(s.MachineI.Mreib);
  EXPECT_EQ(s.ModbusAddress, 17);
  EXPECT_EQ(s.Interval, 0.5);
  EXPECT_EQ(s.ScaleEndValues[2], 20);
  EXPECT_EQ(s.StartTrigger[0], 3);
  EXPECT_EQ(s.TransPrim[0], 5);
  EXPECT_EQ(s.TransSec[0], 2);
  EXPECT_EQ(s.QuantityVisible[5], 0);
  EXPECT_EQ(s.QuantityVisible[9], 1);  // F7 skipped
  EXPECT_EQ(s.iCalcMethod, 0);
  EXPECT_EQ(s.ExportParts[0], 0);
  EXPECT_EQ(s.PrintIt[3], 0);
  EXPECT_EQ(s.QuantityPrinted[2], 0);
  EXPECT_EQ(s.QuantityPrinted[8], 0);
  EXPECT_EQ(s.QuantityPrinted[10], 0);
  EXPECT_EQ(s.QuantityPrinted[12], 0);
  EXPECT_EQ(s.PrintSetsOpt, 1);
  EXPECT_EQ(s.StartAtSet, 5);
  EXPECT_EQ(s.StopAtSet, 9);
  EXPECT_EQ(s.ProjectFileInfo.MeasureStart, 0);
  EXPECT_EQ(s.ProjectFileInfo.MeasureDurationText, QStringLiteral("01:00:00"));
  EXPECT_FALSE(s.MachineI.eta.has_value());
}

TEST_F(OldImportTest, SetsKeepTheirAnglesAndMarksOrGetComputedAngles) {
  // Ten sets with angles and a shorter list of marks: tag 2 and tag 17 set
  // a mark, sets past the list get 0.
  std::vector<std::vector<float>> records;
  for (int i = 0; i < 10; ++i) records.push_back({230.0f + i, 5.0f, 50.0f, 1000.0f, -30.0f, float(i)});
  QorBytes q;
  q.i32("F201", 0).body(records).bodx(mark(2, 255) + mark(17, 255) + mark(0, 0) + mark(2, 0));
  import(q.file());
  ASSERT_FALSE(St().OperationFailed) << boxes.lastText().toStdString();
  EXPECT_EQ(St().iNetConfIndex, 1);
  const auto edit = column(QStringLiteral("SampledValues"), QStringLiteral("Edit"));
  ASSERT_EQ(edit.size(), 10);
  EXPECT_EQ(edit[0].toInt(), 255);
  EXPECT_EQ(edit[1].toInt(), 255);
  for (int i = 2; i < 10; ++i) EXPECT_EQ(edit[i].toInt(), 0) << i;
  const auto u = column(QStringLiteral("SampledValues"), QStringLiteral("U sum"));
  const auto t = column(QStringLiteral("SampledValues"), QStringLiteral("t"));
  const auto phi = column(QStringLiteral("SampledValues"), QStringLiteral("phi sum"));
  EXPECT_EQ(u[9].toDouble(), 239);
  EXPECT_EQ(t[9].toDouble(), 9);
  EXPECT_LT(phi[0].toDouble(), 0);  // the stored sign: capacitive
  EXPECT_FALSE(column(QStringLiteral("ComputedValues"), QStringLiteral("Wp"))[9].toDouble() == 0);

  // The same sets without angles, one with U = 0: all marked edited, the
  // angle from P / (sqrt 3 U I), 0 without a voltage.
  records.clear();
  records.push_back({400.0f, 10.0f, 50.0f, 3464.1016f, 0});
  records.push_back({0.0f, 10.0f, 50.0f, 100.0f, 1});
  QorBytes r;
  r.i32("F201", 0).body(records);
  import(r.file());
  ASSERT_FALSE(St().OperationFailed) << boxes.lastText().toStdString();
  const auto edit2 = column(QStringLiteral("SampledValues"), QStringLiteral("Edit"));
  ASSERT_EQ(edit2.size(), 2);
  EXPECT_EQ(edit2[0].toInt(), 255);
  EXPECT_EQ(edit2[1].toInt(), 255);
  const auto phi2 = column(QStringLiteral("SampledValues"), QStringLiteral("phi sum"));
  EXPECT_NEAR(phi2[0].toDouble(), 60, 1e-3);
  EXPECT_EQ(St().SetViewState.CurrentSet, 1);
}

// CurrentSet counts the sets as they are stored, and the pages hear of it
// once, when the sets are in: set 1 again after a complete import, the set
// that refused the file otherwise, nothing when a single set never moved it.
TEST_F(OldImportTest, PagesHearOnceOfTheSetTheImportLeaves) {
  const float tooLate = 3.0e9f;  // no 32-bit whole number of seconds
  struct Case {
    const char* what;
    std::vector<std::vector<float>> records;
    bool refused;
    std::vector<int32_t> heard;
    int32_t current;
  } cases[] = {
      {"four sets",
       {{400, 5, 50, 2000, 0}, {401, 5, 50, 2000, 1}, {402, 5, 50, 2000, 2}, {403, 5, 50, 2000, 3}},
       false,
       {1},
       1},
      {"one set", {{400, 5, 50, 2000, 0}}, false, {}, 1},
      {"the third set refuses the file",
       {{400, 5, 50, 2000, 0}, {401, 5, 50, 2000, 1}, {402, 5, 50, 2000, tooLate}, {403, 5, 50, 2000, 3}},
       true,
       {3},
       3},
  };
  for (const Case& c : cases) {
    QFile::remove(St().ProjectPath);
    ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
    SelectCurrentSet(1);
    std::vector<int32_t> heard;
    const QMetaObject::Connection listening = QObject::connect(
        &Pages(), &PageSignals::currentSetChanged, [&heard](int32_t set) { heard.push_back(set); });
    QorBytes q;
    q.i32("F201", 0).body(c.records);
    import(q.file());
    QObject::disconnect(listening);
    EXPECT_EQ(St().OperationFailed, c.refused) << c.what;
    EXPECT_EQ(heard, c.heard) << c.what;
    EXPECT_EQ(St().SetViewState.CurrentSet, c.current) << c.what;
    if (!c.refused) {
      EXPECT_EQ(column(QStringLiteral("SampledValues"), QStringLiteral("t")).size(),
                static_cast<qsizetype>(c.records.size()))
          << c.what;
    }
  }
}

// Every stored value of both value tables as "storage class:value" (reals
// with all their digits), row by row.
QStringList StoredValues(const QString& file) {
  QStringList out;
  auto d = db::Database::open(file, db::Database::Mode::ReadOnly);
  EXPECT_TRUE(d);
  for (const char* table : {"SampledValues", "ComputedValues"}) {
    auto q = d ? d->prepareUncached(QStringLiteral("SELECT * FROM %1 ORDER BY \"Set\"").arg(QLatin1String(table)))
               : nullptr;
    while (q && q->next()) {
      QString row = QLatin1String(table);
      for (int c = 0; c < q->columnCount(); ++c) {
        qint64 whole = 0;
        double number = 0;
        row += u' ' + q->columnName(c) + u'=';
        if (q->isNull(c))
          row += QStringLiteral("null");
        else if (q->integer(c, &whole))
          row += QStringLiteral("integer:") + QString::number(whole);
        else if (q->number(c, &number))
          row += QStringLiteral("real:") + QString::number(number, 'g', 17);
        else
          row += QStringLiteral("text:") + QString::fromUtf8(q->utf8(c));
      }
      out << row;
    }
  }
  return out;
}

// The sets of an old file stored one at a time, into file, with the settings
// and machine the import left: each computed as an edited set and appended,
// the energies integrated by a pass over the stored sets, and the marks (when
// the file's are read) written set by set afterwards.
void StoreOneByOne(const QString& file, const std::vector<std::vector<float>>& records,
                   const std::optional<std::vector<int>>& marks) {
  auto& s = St();
  const QString keep = s.ProjectPath;
  s.ProjectPath = file;
  ASSERT_TRUE(CreateProjectDb(file));
  ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
  for (size_t i = 0; i < records.size(); ++i) {
    const std::vector<float>& r = records[i];
    SetRecord& b = s.SetViewState.SetBuffer;
    b.U_sum = r[0];
    b.I_sum = r[1];
    b.f_sum = r[2];
    b.P_sum = r[3];
    b.phi_sum = r.size() == 6 ? r[4] : 0;  // a computed angle is never negative: only its sign counts
    b.t = r.back();
    ComputeSetValues(true);
    ASSERT_TRUE(AppendEditedSet(static_cast<int32_t>(i) + 1));
  }
  CloseProjectDbChecked();
  RecalcEnergiesAllSets();
  if (marks) {
    ASSERT_TRUE(OpenProjectDbChecked());
    for (size_t i = 0; i < records.size(); ++i) {
      ASSERT_TRUE(ReadSet(static_cast<int32_t>(i) + 1));
      s.SetViewState.SetBuffer.Edit = static_cast<uint8_t>(i < marks->size() ? (*marks)[i] : 0);
      ASSERT_TRUE(UpdateSet(static_cast<int32_t>(i) + 1));
    }
    CloseProjectDbChecked();
  }
  s.ProjectPath = keep;
}

// Whichever way the marks arrive - right behind the sets or after another
// chunk - the converted file holds the same sets, to the bit, as the sets
// stored one at a time: machine values, energies over times that are rounded
// to whole seconds, negative power, marks and the sets past the marks.
TEST_F(OldImportTest, SetsAreStoredAsWhenStoredOneAtATime) {
  QorBytes head;
  head.text("$VER", "FV-2").i32("F200", 1 << 14).i16("F201", 1).dbl("F300", 4000).dbl("F301", 400)
      .dbl("F303", 1440).dbl("F304", 8.5).dbl("F305", 50).dbl("F306", 0.82).i16("F321", 2).text("F322", "D")
      .i16("F501", 1);
  const std::vector<int> marks = {255, 0, 255, 17};
  QByteArray markBytes;
  for (int m : marks) markBytes += mark(2, static_cast<int16_t>(m));
  struct Case {
    const char* what;
    bool angles;
    bool chunkBetween;
  } cases[] = {
      {"marks right behind the sets", true, false},
      {"marks after another chunk", false, true},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<float>> records;
    for (int i = 0; i < 9; ++i) {
      const float P = (i == 5 ? -1.0f : 1.0f) * (2000.0f + 250.0f * static_cast<float>(i));
      // 0, 0.5, 1.5, 2.5, 4, 5, ...: stored as 0, 0, 2, 2, 4, 5, ...
      const float t = i == 0 ? 0.0f : static_cast<float>(i) - (i < 4 ? 0.5f : 0.0f);
      if (c.angles)
        records.push_back({398.0f + static_cast<float>(i), 6.0f + 0.4f * static_cast<float>(i), 50.0f, P,
                           i == 3 ? -25.0f : 31.0f, t});
      else
        records.push_back({398.0f + static_cast<float>(i), 6.0f + 0.4f * static_cast<float>(i), 50.0f, P, t});
    }
    QorBytes q = head;
    q.body(records);
    if (c.chunkBetween) q.i32("F600", 1);
    q.bodx(markBytes);
    QFile::remove(St().ProjectPath);
    ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
    import(q.file());
    ASSERT_FALSE(St().OperationFailed) << c.what << ": " << boxes.lastText().toStdString();
    ASSERT_EQ(St().iNetConfIndex, 2) << c.what;
    ASSERT_TRUE(St().MachineUsable) << c.what;
    const QString reference = path(QStringLiteral("REF.MDB"));
    QFile::remove(reference);
    StoreOneByOne(reference, records, marks);
    const QStringList converted = StoredValues(St().ProjectPath);
    EXPECT_EQ(converted.size(), 18) << c.what;
    EXPECT_EQ(converted, StoredValues(reference)) << c.what;
    EXPECT_TRUE(boxes.shown.empty()) << c.what << ": " << boxes.lastText().toStdString();
  }
}

TEST_F(OldImportTest, EachImportStartsWithTheOldNumberingAndNoValidity) {
  QorBytes first;
  first.text("$VER", "FV-2").i32("F201", 0).i32("F201", 0);
  import(first.file());
  QorBytes valid;
  valid.i32("F201", 0);  // old: everything valid
  import(valid.file());
  ASSERT_TRUE(StoreOwn().OldImport.OldNoLoadValid);
  // The next file has neither a version nor a configuration word: the old
  // numbering, and its no-load values count as invalid.
  QorBytes next;
  next.text("F101", "Alt").dbl("F307", 300);
  import(next.file());
  ASSERT_FALSE(St().OperationFailed);
  EXPECT_EQ(StoreOwn().OldImport.OldFileVersion, QString());
  EXPECT_EQ(St().ProjectInfo.ProjectName, QStringLiteral("Alt"));
  EXPECT_FALSE(StoreOwn().OldImport.OldNoLoadValid);
  EXPECT_FALSE(St().MachineI.Po.has_value());
}

TEST_F(OldImportTest, ConfigurationOneStaysOnceTheSetsChoseIt) {
  // Rated power and pole pairs alone give no usable model: the sets are
  // stored without machine columns, the end of the import must not raise the
  // project to configuration 2 over them, and the machine keeps what the
  // file holds for its row.
  boxes.setDefault(MsgResult::Ok);
  QorBytes q;
  q.dbl("F301", 4000).i32("R104", 2).body({{400.0f, 10.0f, 50.0f, 5000.0f, 0}});
  import(q.file());
  ASSERT_FALSE(St().OperationFailed);
  EXPECT_EQ(St().iNetConfIndex, 1);
  EXPECT_TRUE(St().ProjectMachinePresent);
  EXPECT_EQ(St().MachineI.Pmech, 4000);
  EXPECT_EQ(St().MachineI.Polpaarzahl, 2);
  EXPECT_FALSE(columnNames(QStringLiteral("ComputedValues")).contains(QStringLiteral("Pmech")));
}

TEST_F(OldImportTest, BrokenFilesAreRefusedAndLeaveEveryFileAsItWas) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 300 good sets (with angles when the last record has six values), then
  // the last record; 300 good marks, then the last entry.
  auto manySetsThen = [](const std::vector<float>& last) {
    std::vector<std::vector<float>> records(300, last.size() == 6 ? std::vector<float>{230, 1, 50, 200, 30, 0}
                                                                   : std::vector<float>{230, 1, 50, 200, 0});
    records.push_back(last);
    return records;
  };
  auto manyMarksThen = [](const QByteArray& last) {
    QByteArray entries;
    for (int i = 0; i < 300; ++i) entries += mark(2, 255);
    return entries + last;
  };
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"wrong header", QByteArray("FORMQORX") + le32(0)},
      {"negative length", QorBytes().raw("F101", -2, "ab").file()},
      {"length past the end", QorBytes().raw("F101", 100, "abcdefghij").file()},
      {"text over 32767", QorBytes().text("F101", QByteArray(40000, 'a')).file()},
      {"skipped chunk cut short", QorBytes().raw("XX01", 7, "abcd").file()},
      {"typed value cut short", QorBytes().raw("F401", 0, "").file()},
      {"more records than bytes", QorBytes().raw("BODY", 30, QByteArray(30, '\0')).file()},  // 2 sets of 20
      {"marks past the sets",
       QorBytes().body({{1, 1, 50, 1, 0}, {1, 1, 50, 1, 1}}).bodx(mark(2, 0) + mark(2, 0) + mark(2, 0)).file()},
      {"mark outside a byte", QorBytes().body({{1, 1, 50, 1, 0}}).bodx(mark(2, 300)).file()},
      {"budget never runs out", QorBytes().text("F101", "ab").file(1000000000)},
      {"budget that ends before the marks",
       QorBytes().body({{1, 1, 50, 1, 0, 0}}).bodx(mark(2, 255)).file(20 + 8)},
      {"a number that is none", QorBytes().dbl("F401", std::nan("")).file()},
      {"a set value that is none", QorBytes().body({{1, nan, 50, 1, 0}}).file()},
      {"a set time past any whole number", QorBytes().body({{1, 1, 50, 1, 0}, {1, 1, 50, 1, 1e30f}}).file()},
      {"a set time below any whole number", QorBytes().body({{1, 1, 50, 1, -3e9f}}).file()},
      {"method out of range", QorBytes().text("$VER", "FV-2").i16("F501", 7).file()},
      // Found only after many sets were stored: they go with the rest.
      {"a set value that is none, late", QorBytes().body(manySetsThen({1, 1, nan, 1, 0})).file()},
      {"a mark outside a byte, late",
       QorBytes().body(manySetsThen({1, 1, 50, 1, 30, 0})).bodx(manyMarksThen(mark(2, 300))).file()},
  };
  const QString target = path(QStringLiteral("TARGET.MDB"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      QFile f(target);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("the user's file");
    }
    const QString source = write(c.bytes);
    boxes.clear();
    EXPECT_EQ(ConvertOldProject(source, target, &ImportOldProject), ConversionResult::Failed);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Ungültiges Dateiformat:\r") + source);
    EXPECT_TRUE(St().OperationFailed);
    EXPECT_EQ(bytesOf(target), QByteArray("the user's file"));
    EXPECT_EQ(bytesOf(source), c.bytes);
    EXPECT_FALSE(QFile::exists(PartFileName(target)));
    EXPECT_FALSE(St().ProjectDb);
  }
}

TEST_F(OldImportTest, ConversionFailsOnAnyCountedErrorAndReplacesTheTargetOnlyWhenComplete) {
  const QString target = path(QStringLiteral("TARGET.MDB"));
  auto reset = [&] {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("the user's file");
  };
  // A database failure that the import counted.
  reset();
  const QString source = write(QorBytes().text("F101", "ab").file());
  EXPECT_EQ(ConvertOldProject(source, target, [](const QString&) { St().ErrorCounters.DbErrorCount++; }),
            ConversionResult::Failed);
  EXPECT_EQ(bytesOf(target), QByteArray("the user's file"));
  EXPECT_FALSE(QFile::exists(PartFileName(target)));

  // Keys that cannot be stored: a description past the 255 characters of a key.
  reset();
  boxes.clear();
  const QString tooLong = write(QorBytes().text("F106", QByteArray(300, 'd')).file(), QStringLiteral("LONG.QOR"));
  EXPECT_EQ(ConvertOldProject(tooLong, target, &ImportOldProject), ConversionResult::Failed);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Kann Datei nicht schreiben!\r") + target + u'\r'))
      << boxes.lastText().toStdString();
  EXPECT_EQ(bytesOf(target), QByteArray("the user's file"));
  EXPECT_FALSE(QFile::exists(PartFileName(target)));
  EXPECT_EQ(St().ProjectPath, target);

  // A file that converts takes the target's place.
  boxes.clear();
  EXPECT_EQ(ConvertOldProject(source, target, &ImportOldProject), ConversionResult::Converted);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_FALSE(QFile::exists(PartFileName(target)));
  EXPECT_EQ(column(QStringLiteral("SampledValues"), QStringLiteral("Set"), target).size(), 0);
  auto d = db::Database::open(target, db::Database::Mode::ReadOnly);
  ASSERT_TRUE(d);
  auto q = d->prepareUncached(QStringLiteral("SELECT \"Text\" FROM \"Overview\" WHERE \"Name\" = 'Project Name'"));
  ASSERT_TRUE(q && q->next());
  EXPECT_EQ(q->value(0).toString(), QStringLiteral("ab"));
}

// Once the sets' progress bar is up (the value tables are made, the sets
// not yet stored), another program starts reading the new file and keeps it
// until the end: the sets' unit of work cannot be committed.
class ReaderDuringTheSets : public NoWindowUi {
 public:
  void ProgressBegin() override {
    if (reader_) return;
    reader_ = db::Database::open(St().ProjectPath);
    read_ = reader_ ? reader_->prepareUncached(QStringLiteral("SELECT * FROM sqlite_master")) : nullptr;
    if (read_) read_->next();  // the read is under way
  }

 private:
  std::unique_ptr<db::Database> reader_;
  std::unique_ptr<db::Statement> read_;
};

// The sets' commit fails: the message names the project and says why, in
// German, and the conversion leaves the target as it was.
TEST_F(OldImportTest, FailedCommitOfTheSetsNamesTheFileAndTheReason) {
  const QString target = path(QStringLiteral("TARGET.MDB"));
  {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("the user's file");
  }
  const QString source = write(QorBytes().body({{230, 1, 50, 200, 0}, {230, 1, 50, 200, 1}}).file());
  St().SetViewState.ProgressThreshold = 0;
  ReaderDuringTheSets reader;
  SetUiBridge(&reader);
  boxes.clear();
  const ConversionResult result = ConvertOldProject(source, target, &ImportOldProject);
  SetUiBridge(nullptr);
  EXPECT_EQ(result, ConversionResult::Failed);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), QStringLiteral("Kann Datei nicht schreiben!\r") + target + u'\r' + LT(u"DbErrorTexts", 2));
  EXPECT_EQ(bytesOf(target), QByteArray("the user's file"));
}

// The bytes the program holds on its heap now.
size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

// The window's side of a long operation that notes, at every turn the
// operation gives the window, how much the heap holds above what it held when
// the watch began.
class HeapWatch : public ExchangeWindow {
 public:
  HeapWatch() : start_(HeapInUse()) { SetExchangeWindow(this); }
  ~HeapWatch() override { SetExchangeWindow(nullptr); }
  void ExchangeBegins() override { note(); }
  void ExchangeWaiting() override {
    ++turns;
    note();
  }
  void ExchangeEnds() override { note(); }
  size_t peakAbove() const { return peak_ - start_; }
  long long turns = 0;

 private:
  void note() { peak_ = std::max(peak_, HeapInUse()); }
  size_t start_;
  size_t peak_ = start_;
};

// The old file is read a piece at a time as its sets are stored: however
// many sets it holds, the conversion holds neither the file nor its records.
// 200 000 sets of 24 bytes are 4.8 MB of records; the heap never grows by
// more than the database's page cache and a little more.
TEST_F(OldImportTest, ConversionHoldsNoWholeFileNorAllRecords) {
  constexpr int kSets = 200000;
  const QString source = path(QStringLiteral("MANY.QOR"));
  {
    using oldqor::FieldId;
    oldqor::OldProjectWriter w;
    w.version().int32(FieldId("F2", 0), 1 << 14);
    std::vector<oldqor::OldSet> sets(kSets);
    for (int i = 0; i < kSets; ++i) {
      sets[i].U = 400;
      sets[i].I = 5.0f + static_cast<float>(i % 7);
      sets[i].f = 50;
      sets[i].P = 2500;
      sets[i].phi = 30;
      sets[i].t = static_cast<float>(i);
    }
    std::vector<int> marks(kSets / 2, 0);
    marks.back() = 255;
    w.body(sets, true).marks(marks);
    ASSERT_TRUE(w.save(source));
  }
  const QString target = path(QStringLiteral("MANY.MDB"));
  SteppingClock clock(std::chrono::milliseconds(1));
  boxes.clear();
  ConversionResult result;
  size_t peak = 0;
  long long turns = 0;
  {
    HeapWatch watch;
    result = ConvertOldProject(source, target, &ImportOldProject);
    peak = watch.peakAbove();
    turns = watch.turns;
  }
  ASSERT_EQ(result, ConversionResult::Converted) << boxes.lastText().toStdString();
  // The engine's page cache of a long write (4 MiB) is part of the peak; the
  // records of all sets alone would take about 15 MiB.
  EXPECT_LT(peak, size_t{8} << 20) << peak;
  // The window had its turns all through the sets (one every 20 reads of
  // the stepping clock at most).
  EXPECT_GT(turns, kSets / 100);
  const QList<QVariant> edits = column(QStringLiteral("SampledValues"), QStringLiteral("Edit"), target);
  ASSERT_EQ(edits.size(), kSets);
  EXPECT_EQ(edits[kSets / 2 - 1].toInt(), 255);
  EXPECT_EQ(edits[kSets / 2].toInt(), 0);
}

}  // namespace old_project_import_test_file
