#include "store/OldProjectImport.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <QtEndian>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "computation/Energies.h"
#include "computation/MachineModel.h"
#include "computation/SetValues.h"
#include "core/CurrentSet.h"
#include "core/Common.h"
#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "core/Start.h"
#include "core/Windows1252.h"
#include "core/MessageText.h"
#include "store/AppendSets.h"
#include "store/MotorDb.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/StoreInternal.h"

// ---- dates -----------------------------------------------------------------

namespace {

QString withoutTrailingDot(QString s) {
  while (s.endsWith(u'.')) s.chop(1);
  return s;
}

// Month 1..12 of a month's name (full or short) in the system's language,
// German or English; 0 when the word names no month.
int monthFromName(const QString& word) {
  const QString w = withoutTrailingDot(word).toLower();
  if (w.isEmpty()) return 0;
  const QLocale locales[] = {QLocale::system(), QLocale(QLocale::German, QLocale::Germany),
                             QLocale(QLocale::English, QLocale::UnitedStates)};
  for (const QLocale& loc : locales)
    for (int m = 1; m <= 12; ++m)
      for (QLocale::FormatType form : {QLocale::LongFormat, QLocale::ShortFormat})
        if (withoutTrailingDot(loc.monthName(m, form)).toLower() == w ||
            withoutTrailingDot(loc.standaloneMonthName(m, form)).toLower() == w)
          return m;
  return 0;
}

// The order of day, month and year in the system's short date form: "dmy",
// "mdy" or "ymd".
QString systemDateOrder() {
  const QString f = QLocale::system().dateFormat(QLocale::ShortFormat);
  const qsizetype d = f.indexOf(u'd'), m = f.indexOf(u'M'), y = f.indexOf(u'y');
  if (d < 0 || m < 0 || y < 0) return QStringLiteral("dmy");
  if (y < m && m < d) return QStringLiteral("ymd");
  if (m < d && d < y) return QStringLiteral("mdy");
  return QStringLiteral("dmy");
}

bool allDigits(const QString& s) {
  if (s.isEmpty() || s.size() > 9) return false;
  for (QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

int fullYear(int y, qsizetype digits) {
  if (digits <= 2) return y < 30 ? 2000 + y : 1900 + y;
  return y;
}

bool readDate(const QString& text, QDate* out) {
  static const QRegularExpression separators(QStringLiteral("[\\s./,-]+"));
  const QString t = text.trimmed();
  const QStringList parts = t.split(separators, Qt::SkipEmptyParts);
  if (parts.size() != 3) return false;
  int day = 0, month = 0, year = 0;
  int named = -1;
  for (int i = 0; i < 3; ++i)
    if (!allDigits(parts[i])) {
      if (named >= 0) return false;
      named = i;
      month = monthFromName(parts[i]);
      if (month == 0) return false;
    }
  if (named >= 0) {
    // "12. März 2001" or "March 12, 2001".
    int first = named == 0 ? 1 : 0;
    int second = named == 2 ? 1 : 2;
    if (parts[first].size() == 4) std::swap(first, second);
    day = parts[first].toInt();
    year = fullYear(parts[second].toInt(), parts[second].size());
  } else {
    QString order = systemDateOrder();
    if (parts[0].size() >= 3)
      order = QStringLiteral("ymd");
    else if (t.contains(u'.'))
      order = QStringLiteral("dmy");
    for (int i = 0; i < 3; ++i) {
      const int v = parts[i].toInt();
      switch (order[i].unicode()) {
        case u'd': day = v; break;
        case u'm': month = v; break;
        default: year = fullYear(v, parts[i].size()); break;
      }
    }
  }
  const QDate d(year, month, day);
  if (!d.isValid()) return false;
  *out = d;
  return true;
}

bool readTime(const QString& text, QTime* out) {
  QString t = text.trimmed().toUpper();
  bool am = false, pm = false;
  if (t.endsWith(QStringLiteral("AM"))) am = true;
  if (t.endsWith(QStringLiteral("PM"))) pm = true;
  if (am || pm) t = t.chopped(2).trimmed();
  const QStringList parts = t.split(u':');
  if (parts.size() < 2 || parts.size() > 3) return false;
  int v[3] = {0, 0, 0};
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (!allDigits(parts[i])) return false;
    v[i] = parts[i].toInt();
  }
  if (am || pm) {
    if (v[0] < 1 || v[0] > 12) return false;
    if (v[0] == 12) v[0] = 0;
    if (pm) v[0] += 12;
  }
  const QTime time(v[0], v[1], v[2]);
  if (!time.isValid()) return false;
  *out = time;
  return true;
}

}  // namespace

vb::Date RegionalTextToDate(const QString& text, bool* ok) {
  if (ok) *ok = false;
  const QString t = text.trimmed();
  if (t.isEmpty()) return 0;
  // The time is the word with a colon and what follows it.
  static const QRegularExpression timeWord(QStringLiteral("(^|\\s)\\S*:"));
  const QRegularExpressionMatch m = timeWord.match(t);
  const QString datePart = m.hasMatch() ? t.left(m.capturedStart()).trimmed() : t;
  const QString timePart = m.hasMatch() ? t.mid(m.capturedStart()).trimmed() : QString();
  double days = 0;
  if (!datePart.isEmpty()) {
    QDate d;
    if (!readDate(datePart, &d)) return 0;
    days = vb::FromDateTime(QDateTime(d, QTime(0, 0)));
  }
  QTime time(0, 0);
  if (!timePart.isEmpty() && !readTime(timePart, &time)) return 0;
  if (ok) *ok = true;
  return days + time.msecsSinceStartOfDay() / 86400000.0;
}

int FindStampComma(const QString& stamp) {
  const qsizetype first = stamp.indexOf(u',');
  if (first < 0) return 0;
  const qsizetype second = stamp.indexOf(u',', first + 1);
  return static_cast<int>((second >= 0 ? second : first) + 1);
}

QString DatePartOfStamp(const QString& stamp) {
  const int c = FindStampComma(stamp);
  QString d = c > 0 ? stamp.left(c - 1) : QString();
  const qsizetype comma = d.indexOf(u',');
  if (comma >= 0) d = d.mid(comma + 1);
  return d.trimmed();
}

QString TimePartOfStamp(const QString& stamp) { return stamp.mid(FindStampComma(stamp)).trimmed(); }

std::optional<double> DurationTextSeconds(const QString& text) {
  static const QRegularExpression form(
      QStringLiteral("^\\s*([0-9]{1,6}):([0-9]{1,2}):([0-9]{1,2})(?:[.,]([0-9]{1,9}))?\\s*$"));
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) return std::nullopt;
  const int minutes = m.captured(2).toInt();
  const int seconds = m.captured(3).toInt();
  if (minutes > 59 || seconds > 59) return std::nullopt;
  const QString fraction = m.captured(4);
  const double part = fraction.isEmpty() ? 0 : fraction.toDouble() / std::pow(10.0, fraction.size());
  return m.captured(1).toDouble() * 3600 + minutes * 60 + seconds + part;
}

vb::Date StampToDate(const QString& stamp) {
  if (FindStampComma(stamp) == 0) return RegionalTextToDate(stamp);
  return RegionalTextToDate(DatePartOfStamp(stamp) + u' ' + TimePartOfStamp(stamp));
}

// ---- transformer ratio as a fraction ----------------------------------------

namespace {

// The digits after the decimal point of 0 <= f < 1: at most 15 significant
// digits and at most maxDecimals decimals, trailing zeros dropped. carry is
// set when f rounds up to 1 at that length.
QString fractionDigits(double f, int maxDecimals, bool* carry) {
  *carry = false;
  if (f <= 0) return QString();
  const int exponent = static_cast<int>(std::floor(std::log10(f)));
  const int decimals = std::clamp(std::min(maxDecimals, 14 - exponent), 0, 60);
  const QString text = QString::number(f, 'f', decimals);
  if (text.startsWith(u'1')) {
    *carry = true;
    return QString();
  }
  const qsizetype point = text.indexOf(u'.');
  QString digits = point < 0 ? QString() : text.mid(point + 1);
  while (digits.endsWith(u'0')) digits.chop(1);
  return digits;
}

int32_t euclid(int32_t a, int32_t b) {
  while (b != 0) {
    const int32_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

}  // namespace

void RatioToFraction(double& x, double& numerator, double& denominator) {
  if (!std::isfinite(x)) {
    numerator = x;
    denominator = 1;
    return;
  }
  double whole = vb::Fix(x);
  const double sign = x < 0 ? -1.0 : 1.0;
  double f = std::fabs(x - whole);
  bool carry = false;
  QString digits = fractionDigits(f, std::numeric_limits<int>::max(), &carry);
  bool rounded = false;
  // Tenths, hundredths, ... as 32-bit numbers: at most nine decimals.
  while (digits.size() > 9 || carry) {
    if (carry) {
      whole += sign;
      f = 0;
      digits.clear();
      carry = false;
      rounded = true;
      break;
    }
    const int fewer = static_cast<int>(digits.size()) - 1;
    f = vb::RoundHalfEven(f, fewer);
    digits = fractionDigits(f, fewer, &carry);
    rounded = true;
  }
  const int32_t a = digits.isEmpty() ? 0 : digits.toInt();
  int32_t d = 1;
  for (qsizetype i = 0; i < digits.size(); ++i) d *= 10;
  const int32_t g = a == 0 ? d : euclid(a, d);
  denominator = d / g;
  numerator = whole * (d / g) + sign * (a / g);
  if (rounded) x = whole + sign * static_cast<double>(a) / d;
}

// ---- the import ------------------------------------------------------------

namespace {

// A file that is not what it claims to be: reading stops, the import is
// refused.
struct BadFile {};

// Reads the bytes of the file from a position, a piece at a time: only the
// piece around the read position is held, however long the file. Every read
// is checked against what is left. Several readers may share one open file;
// each piece is read from its own position.
class ByteReader {
 public:
  static constexpr qint64 kPiece = 64 * 1024;

  explicit ByteReader(QFile& file) : file_(file), size_(file.isOpen() ? file.size() : 0) {}
  qint64 pos() const { return pos_; }
  qint64 left() const { return size_ - pos_; }
  void seek(qint64 p) { pos_ = p; }

  const char* take(qint64 n) {
    if (n < 0 || n > left()) throw BadFile{};
    if (pos_ < pieceStart_ || pos_ + n > pieceStart_ + piece_.size()) load(n);
    const char* p = piece_.constData() + (pos_ - pieceStart_);
    pos_ += n;
    return p;
  }
  // Passes over n bytes without reading them.
  void skip(qint64 n) {
    if (n < 0 || n > left()) throw BadFile{};
    pos_ += n;
  }
  // Another reader of the same file, from position p.
  ByteReader at(qint64 p) const {
    ByteReader other(file_, size_);
    other.pos_ = p;
    return other;
  }
  // The n bytes at p, or nothing when they are not all in the file.
  QByteArray peek(qint64 p, qint64 n) const {
    if (p < 0 || n < 0 || p > size_ || n > size_ - p) return {};
    if (p >= pieceStart_ && p + n <= pieceStart_ + piece_.size())
      return QByteArray(piece_.constData() + (p - pieceStart_), n);
    if (!file_.seek(p)) return {};
    const QByteArray bytes = file_.read(n);
    return bytes.size() == n ? bytes : QByteArray();
  }

  int32_t int32() { return qFromLittleEndian<qint32>(take(4)); }
  int16_t int16() { return qFromLittleEndian<qint16>(take(2)); }
  double dbl() {
    const quint64 bits = qFromLittleEndian<quint64>(take(8));
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) throw BadFile{};
    return v;
  }
  float f32() {
    const quint32 bits = qFromLittleEndian<quint32>(take(4));
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) throw BadFile{};
    return v;
  }

 private:
  // The piece that starts at the read position and holds at least n bytes.
  // The file ending sooner than its size said (it changed while read) is a
  // broken file too.
  void load(qint64 n) {
    const qint64 length = std::min(std::max(n, kPiece), left());
    piece_.resize(length);
    pieceStart_ = pos_;
    if (!file_.seek(pos_) || file_.read(piece_.data(), length) != length) {
      piece_.clear();
      throw BadFile{};
    }
  }

  ByteReader(QFile& file, qint64 size) : file_(file), size_(size) {}

  QFile& file_;
  qint64 size_;
  qint64 pos_ = 0;
  QByteArray piece_;
  qint64 pieceStart_ = 0;
};

constexpr int32_t kLongestText = 32767;

// A chunk identifier is four characters of text. Four bytes that hold
// anything else are no chunk: the values of records, say, read where a
// chunk was expected because the file is not what its lengths claim.
bool IsChunkId(QByteArrayView id) {
  if (id.size() != 4) return false;
  for (const char c : id)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return false;
  return true;
}

// One entry of the edit marks (a 16-bit type tag and the value): the mark, or
// nothing for an entry the file may not hold.
std::optional<uint8_t> MarkOf(const char* entry) {
  const int16_t tag = qFromLittleEndian<qint16>(entry);
  int32_t value = 0;
  if (tag == 2)
    value = qFromLittleEndian<qint16>(entry + 2);
  else if (tag == 17)
    value = static_cast<uint8_t>(entry[2]);
  else if (tag != 0)
    return std::nullopt;
  if (value < 0 || value > 255) return std::nullopt;
  return static_cast<uint8_t>(value);
}

// How a field of a family chunk is stored.
enum class Kind { Text, Stamp, Double, OptDouble, Long, Integer, Flag };

class OldFileImport {
 public:
  OldFileImport(ByteReader& r, int16_t dbErrorsBefore) : r_(r), dbErrorsBefore_(dbErrorsBefore) {}

  // False when a database failure (reported by the store) ended the import.
  bool run();

 private:
  ProgramState& s = St();
  store::OldImportContext& c_ = StoreOwn().OldImport;
  ByteReader& r_;
  int16_t dbErrorsBefore_;
  QByteArray id_;
  int32_t length_ = 0;  // L of the current chunk
  bool newNumbering_ = false;
  bool bodyRead_ = false;
  int16_t tableConfig_ = 0;  // configuration the value tables were made for
  qint64 budget_ = 0;        // what the chunk budget leaves after the current chunk
  // The edit marks of a "BODX" chunk that directly follows the sets: stored
  // with the sets, so that the chunk itself need not write them again.
  bool marksStored_ = false;
  // t of the last set as stored, when the file held sets.
  std::optional<double> lastSetTime_;

  bool dbFailed() const { return s.ErrorCounters.DbErrorCount != dbErrorsBefore_; }
  bool dbStep(bool ok) {
    if (!ok) ReportStoreFailure(4, StoreOwn().DbErrorText);
    return ok;
  }
  // Beginning or committing the unit of work: the reason is the database's.
  bool unitStep(bool ok) {
    if (!ok) ReportStoreFailure(4, s.ProjectDb ? s.ProjectDb->errorText() : StoreOwn().DbErrorText);
    return ok;
  }

  QString text() {
    if (length_ < 0 || length_ > kLongestText) throw BadFile{};
    const QByteArray bytes(r_.take(length_), length_);
    if (length_ % 2 != 0) {
      r_.take(1);
      ++length_;
    }
    return DecodeWindows1252(bytes);
  }
  std::optional<double> optDouble() {
    if (length_ == 8) return r_.dbl();
    text();  // "NULL" (no value) or another text (an empty value): both missing
    return std::nullopt;
  }
  void skip() {
    qint64 n = length_;
    if (n % 4 != 0) n += 4 - n % 4;
    r_.skip(n);
  }

  void readFamily();
  void readField(const QByteArray& family, int sub);
  // The readers of the families: false for a field the family (in the
  // file's numbering) does not have, which is then skipped.
  bool readGeneral(int sub);
  bool readConfiguration(int sub);
  bool readMachine(int sub);
  bool readShownQuantities(int sub);
  bool readMethod(int sub);
  bool readExportParts(int sub);
  bool readMoreShown(int sub);
  bool readPrinting(int sub);
  bool readMeasurement(int sub);
  bool readMachineExtras(int sub);
  void readBody();
  void readBodx();
  // The entries of a "BODX" chunk: file position of the first, and how many.
  struct MarkEntries {
    qint64 at = 0;
    int32_t count = 0;
  };
  std::optional<MarkEntries> marksThatFollow(qint64 at, int32_t count) const;
  bool chunkFollows() const;
  bool remakeValueTables();
  bool makeEmptyValueTables();

  // The steps of readBody.
  // The records of a "BODY" chunk: how many, where, and with angles or not.
  struct BodyLayout {
    int32_t sets = 0;
    qint64 start = 0;
    bool angles = false;  // 24-byte records with phi sum, else 20 bytes
    qint64 recordsEnd() const { return start + static_cast<qint64>(angles ? 24 : 20) * sets; }
  };
  // The marks of a "BODX" chunk right behind the sets, read alongside them;
  // sets past its entries are valid measured samples (mark 0).
  class MarksAhead {
   public:
    MarksAhead(const ByteReader& file, const std::optional<MarkEntries>& entries)
        : count_(entries ? entries->count : 0) {
      if (entries) reader_.emplace(file.at(entries->at));
    }
    bool present() const { return reader_.has_value(); }
    // The mark of set i (counted from 1, in order); an entry the chunk may
    // not hold refuses the file, as the chunk would be refused anyway.
    uint8_t next(int32_t i) {
      if (i > count_) return 0;
      const std::optional<uint8_t> mark = MarkOf(reader_->take(4));
      if (!mark) throw BadFile{};
      return *mark;
    }

   private:
    std::optional<ByteReader> reader_;
    int32_t count_;
  };
  BodyLayout bodyLayout() const;
  void settleConfigurationForSets();
  bool storeSets(const BodyLayout& body, MarksAhead& marks, CurrentSetPass& counting);
  void readRecord(SetRecord& set, bool angles);
  double angleOfPowers(double U, double I, double P) const;
  SetRecord storedRow();
};

bool OldFileImport::run() {
  // The budget is the sum of L + 8 over the chunks. One that is negative,
  // that ends inside a chunk, or that leaves whole chunks unread after it
  // does not add up with the file.
  budget_ = r_.int32();
  if (budget_ < 0) throw BadFile{};
  while (budget_ >= 1) {
    id_ = QByteArray(r_.take(4), 4);
    length_ = r_.int32();
    if (!IsChunkId(id_) || length_ < 0 || length_ > r_.left()) throw BadFile{};
    budget_ -= static_cast<qint64>(length_) + 8;
    if (budget_ < 0) throw BadFile{};
    if (id_ == "$VER") {
      c_.OldFileVersion = text();
      newNumbering_ = c_.OldFileVersion == QStringLiteral("FV-2");
    } else if (id_ == "BODY") {
      readBody();
    } else if (id_ == "BODX") {
      readBodx();
    } else {
      readFamily();
    }
    if (dbFailed()) return false;
  }
  // Bytes after the last chunk may stay, as long as they form no chunk.
  if (chunkFollows()) throw BadFile{};
  // The end of the measurement: its start and the duration the file gives,
  // else the time of its last set; none without a start.
  auto& info = s.ProjectFileInfo;
  if (info.MeasureStart != 0) {
    const std::optional<double> duration = DurationTextSeconds(info.MeasureDurationText);
    info.MeasureEnd = info.MeasureStart + duration.value_or(lastSetTime_.value_or(0)) / 86400.0;
  }
  if (info.MeasureDurationText.isEmpty()) UpdateMeasureDuration();
  if (!newNumbering_ && s.MachineI.Pmech.has_value()) {
    s.ProjectMachinePresent = true;
    s.iNetConfIndex = 2;
  }
  // The machine goes into the new project's table as the file gives it: a
  // value that the table cannot hold is the file's, not the new file's.
  if (s.ProjectMachinePresent && !MachineNumbersStorable(s.MachineI)) throw BadFile{};
  if (bodyRead_) {
    // The configuration stays the one the value tables were made for (the
    // machine row is stored all the same).
    s.iNetConfIndex = tableConfig_;
  } else if (!remakeValueTables()) {
    return false;
  }
  return !dbFailed();
}

// Whether a whole chunk (identifier, a length and as many bytes of data)
// begins at the read position.
bool OldFileImport::chunkFollows() const {
  const QByteArray header = r_.peek(r_.pos(), 8);
  if (header.size() != 8 || !IsChunkId(QByteArrayView(header).first(4))) return false;
  const int32_t length = qFromLittleEndian<qint32>(header.constData() + 4);
  return length >= 0 && length <= r_.left() - 8;
}

// Without sets the new file's empty value tables take the columns of the
// configuration read.
bool OldFileImport::remakeValueTables() {
  if (!OpenProjectDbChecked()) return false;
  bool ok = false;
  {
    db::Transaction unit(*s.ProjectDb);
    ok = unitStep(unit.active()) && makeEmptyValueTables() && unitStep(unit.commit());
  }  // an unfinished unit is rolled back here
  CloseProjectDbChecked();
  return ok && !dbFailed();
}

void OldFileImport::readFamily() {
  const QByteArray family = id_.left(2);
  const QByteArray subText = id_.mid(2);
  const bool digits = subText.size() == 2 && std::isdigit(static_cast<unsigned char>(subText[0])) &&
                      std::isdigit(static_cast<unsigned char>(subText[1]));
  if (!digits) {
    skip();
    return;
  }
  readField(family, subText.toInt());
}

// One field of the family tables; a family the program does not know, and a
// field the file's numbering does not have, is skipped.
void OldFileImport::readField(const QByteArray& family, int sub) {
  using Reader = bool (OldFileImport::*)(int);
  static const std::pair<const char*, Reader> readers[] = {
      {"F1", &OldFileImport::readGeneral},   {"F2", &OldFileImport::readConfiguration},
      {"F3", &OldFileImport::readMachine},   {"F4", &OldFileImport::readShownQuantities},
      {"F5", &OldFileImport::readMethod},    {"F6", &OldFileImport::readExportParts},
      {"F7", &OldFileImport::readMoreShown}, {"F8", &OldFileImport::readPrinting},
      {"R1", &OldFileImport::readMeasurement}, {"RZ", &OldFileImport::readMachineExtras},
  };
  for (const auto& [name, reader] : readers)
    if (family == name) {
      if (!(this->*reader)(sub)) skip();
      return;
    }
  skip();
}

// Family "F1": the general data; in the old numbering also the type plate,
// the mass and the dimensions.
bool OldFileImport::readGeneral(int sub) {
  MachineData& m = s.MachineI;
  switch (newNumbering_ ? sub + 1 : sub) {  // the new numbering counts from 0
    case 1: s.ProjectInfo.ProjectName = text(); return true;
    case 2: s.ProjectInfo.ProjectCreated = StampToDate(text()); return true;
    case 3: s.ProjectInfo.ProjectSaved = StampToDate(text()); return true;
    case 4: s.ProjectInfo.ProjectCompany = text(); return true;
    case 5: s.ProjectInfo.ProjectEditor = text(); return true;
    case 6: s.ProjectInfo.ProjectDescription = text(); return true;
    default: break;
  }
  if (newNumbering_) return false;
  auto dimension = [&](int label) {
    const double v = r_.dbl();
    if (v > 0)
      s.ProjectInfo.ProjectDescription +=
          QStringLiteral("\r\n") + LT(u"TypePlateLabels", label) + NumberToLocalText(v);
  };
  switch (sub) {
    case 7:
    case 8: {
      // The type-plate texts are added to the manufacturer.
      const QString t = text();
      if (!t.isEmpty()) m.Hersteller += LT(u"TypePlateLabels", sub - 7) + t + u' ';
      return true;
    }
    case 9: {
      const double v = r_.dbl();
      if (v > 0)
        m.Masse = v;
      else
        m.Masse.reset();
      return true;
    }
    case 10: dimension(2); return true;
    case 11: dimension(3); return true;
    case 12: dimension(4); return true;
    default: return false;
  }
}

// Family "F2": the flag word of the configuration, and whether the project
// has a machine.
bool OldFileImport::readConfiguration(int sub) {
  const bool nw = newNumbering_;
  auto readWord = [&]() {
    int32_t w = r_.int32();
    if (w < 256) w |= 1 << 14;
    c_.OldConfigFlags = w;
    s.iNetConfIndex = (w >> 14) & 1;
    return w;
  };
  if (nw && sub == 0) {
    readWord();
    return true;
  }
  if (nw && sub == 1) {
    s.ProjectMachinePresent = r_.int16() != 0;
    if (s.ProjectMachinePresent) s.iNetConfIndex = 2;
    return true;
  }
  if (!nw && sub == 1) {
    const int32_t w = readWord();
    c_.OldNoLoadValid = (w & (1 << 4)) == 0;
    c_.OldBreakdownValid = (w & (1 << 6)) == 0;
    return true;
  }
  return false;
}

// Family "F3": the machine's rated and no-load data, the instrument and its
// settings, the transformer ratios and the scales.
bool OldFileImport::readMachine(int sub) {
  MachineData& m = s.MachineI;
  const bool nw = newNumbering_;
  // Machine values: optional doubles in the new numbering, doubles in the old.
  auto machineValue = [&]() -> std::optional<double> {
    if (nw) return optDouble();
    return r_.dbl();
  };
  auto ratio = [&](int k) {
    s.TransRatio[k] = r_.dbl();
    RatioToFraction(s.TransRatio[k], s.TransPrim[k], s.TransSec[k]);
  };
  // Machine values that both numberings hold: new, old, destination.
  struct MachineField {
    int nw, old;
    std::optional<double> MachineData::*field;
    bool noLoad;
  };
  static const MachineField fields[] = {
      {0, 1, &MachineData::Pmech, false}, {1, 3, &MachineData::U, false},   {3, 2, &MachineData::n, false},
      {4, 4, &MachineData::I, false},     {5, 5, &MachineData::f, false},   {6, 6, &MachineData::cosphi, false},
      {10, 7, &MachineData::Po, true},    {11, 9, &MachineData::Uo, true},  {12, 10, &MachineData::Io, true},
      {13, 11, &MachineData::fo, true},
  };
  for (const MachineField& f : fields)
    if (sub == (nw ? f.nw : f.old)) {
      std::optional<double> v = machineValue();
      if (!nw && f.noLoad && !c_.OldNoLoadValid) v.reset();
      m.*f.field = v;
      if (!nw && sub == 1) s.iNetConfIndex = 2;
      return true;
    }
  if (sub == (nw ? 24 : 17)) {
    std::optional<double> v = machineValue();
    if (!nw && !c_.OldBreakdownValid) v.reset();
    m.Mkipp_Mn = v;
    return true;
  }
  if (sub == (nw ? 30 : 12)) {
    s.MeasurementDevice = text();
    return true;
  }
  if (sub == (nw ? 31 : 18)) {
    s.ComPort = r_.int32();
    return true;
  }
  if (sub == (nw ? 34 : 13)) {
    s.AcousticBeat = r_.int32();
    return true;
  }
  if (sub == (nw ? 40 : 14)) {
    ratio(0);
    return true;
  }
  if (sub == (nw ? 41 : 16)) {
    ratio(1);
    return true;
  }
  if (!nw) return false;
  switch (sub) {
    case 2: m.M = optDouble(); return true;
    case 7: m.eta = optDouble(); return true;
    case 20: m.Hersteller = text(); return true;
    case 21: m.Polpaarzahl = r_.int16(); return true;
    case 22: m.Schaltungsart = text(); return true;
    case 23: m.Rs = optDouble(); return true;
    case 25: m.Tth = optDouble(); return true;
    case 26: m.I_CL = text(); return true;
    case 27: m.Masse = optDouble(); return true;
    case 28: m.Mreib = r_.int16() != 0; return true;
    case 32: s.ModbusAddress = r_.int16(); return true;
    case 33: s.Interval = r_.dbl(); return true;
    case 43: s.ScaleEndValues[0] = r_.dbl(); return true;
    case 44: s.ScaleEndValues[1] = r_.dbl(); return true;
    case 45: s.ScaleEndValues[2] = r_.dbl() / 1000; return true;
    case 46:
    case 47:
    case 48: s.ScaleEndValues[sub - 43] = r_.dbl(); return true;
    case 49:
    case 50: s.StartTrigger[sub - 49] = r_.dbl(); return true;
    default: return false;
  }
}

// Family "F4": the quantities shown; in the old numbering also the interval.
bool OldFileImport::readShownQuantities(int sub) {
  if (newNumbering_) {
    if (sub > 13) return false;
    s.QuantityVisible[sub] = r_.int32();
    return true;
  }
  static const int visible[9] = {-1, -1, -1, 1, 2, 3, 7, 8, 0};  // by old sub-identifier
  if (sub == 1) {
    s.Interval = r_.dbl();
    return true;
  }
  if (sub >= 3 && sub <= 8) {
    s.QuantityVisible[visible[sub]] = r_.int32();
    return true;
  }
  return false;
}

// Family "F5": the method of the operating point (new numbering only).
bool OldFileImport::readMethod(int sub) {
  if (!newNumbering_ || sub != 1) return false;
  const int16_t method = r_.int16();
  if (method != 0 && method != 1) throw BadFile{};  // 0 space vector, 1 power balance
  s.iCalcMethod = method;
  return true;
}

// Family "F6": the parts of the evaluation.
bool OldFileImport::readExportParts(int sub) {
  const int first = newNumbering_ ? 0 : 1;
  if (sub != first && sub != first + 1) return false;
  s.ExportParts[sub - first] = r_.int32();
  return true;
}

// Family "F7": two more quantities shown (old numbering only).
bool OldFileImport::readMoreShown(int sub) {
  if (newNumbering_ || (sub != 1 && sub != 2)) return false;
  s.QuantityVisible[8 + sub] = r_.int32();
  return true;
}

// Family "F8": the print parts, the quantities printed and the sets printed.
bool OldFileImport::readPrinting(int sub) {
  int printed = -1;  // QuantityPrinted element
  if (newNumbering_) {
    if (sub <= 8) {
      s.PrintIt[sub] = r_.int32();
      return true;
    }
    if (sub >= 10 && sub <= 19) printed = sub - 10;
    if (sub >= 47 && sub <= 49) printed = sub - 40;
    if (sub == 20 || sub == 50) printed = 10;
    if (sub >= 21 && sub <= 23) printed = sub - 10;
    switch (sub) {
      case 30: s.PrintSetsOpt = r_.int32(); return true;
      case 31: s.StartAtSet = r_.int32(); return true;
      case 32: s.StopAtSet = r_.int32(); return true;
      default: break;
    }
  } else {
    switch (sub) {
      case 1: s.PrintIt[0] = r_.int32(); return true;
      case 24:
        s.PrintIt[4] = r_.int32();
        s.PrintSetsOpt = 1;
        return true;
      case 23: {
        const int32_t start = r_.int32();
        if (start > std::numeric_limits<int32_t>::max() - 55) throw BadFile{};
        s.StartAtSet = start;
        s.StopAtSet = start + 55;
        return true;
      }
      case 2:
      case 3: printed = sub - 2; break;
      case 5:
      case 6: printed = sub - 3; break;
      case 9: printed = 7; break;
      case 10: printed = 8; break;
      case 7: printed = 9; break;
      case 8: printed = 10; break;
      default: break;
    }
  }
  if (printed < 0) return false;
  s.QuantityPrinted[printed] = r_.int32();
  return true;
}

// Family "R1": the measurement's start and duration; in the old numbering
// also machine values.
bool OldFileImport::readMeasurement(int sub) {
  MachineData& m = s.MachineI;
  const bool nw = newNumbering_;
  if (sub == (nw ? 0 : 16)) {
    s.ProjectFileInfo.MeasureStart = RegionalTextToDate(text());
    return true;
  }
  if (nw && sub == 1) {
    s.ProjectFileInfo.MeasureDurationText = text();
    return true;
  }
  if (nw) return false;
  switch (sub) {
    case 3: m.eta = r_.dbl(); return true;
    case 4: {
      const int32_t v = r_.int32();
      if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) throw BadFile{};
      m.Polpaarzahl = static_cast<int16_t>(v);
      return true;
    }
    case 7: m.M = r_.dbl(); return true;
    default: return false;
  }
}

// Family "RZ", the same in both numberings: the machine's winding
// resistance, connection and friction.
bool OldFileImport::readMachineExtras(int sub) {
  MachineData& m = s.MachineI;
  switch (sub) {
    case 13: m.Rs = r_.dbl(); return true;
    case 14: {
      const double v = r_.dbl();
      if (v == 0) m.Schaltungsart = QStringLiteral("Y");
      if (v == -1) m.Schaltungsart = QStringLiteral("D");
      return true;
    }
    case 15:
      if (r_.dbl() == 1) m.Mreib = true;
      return true;
    default: return false;
  }
}

// The project file, open for a pass over the sets, is closed however the
// pass ends (also when a value read late refuses the file: the unit of work
// inside it has been rolled back by then).
class ProjectDbOpen {
 public:
  ProjectDbOpen() = default;
  ~ProjectDbOpen() { close(); }
  ProjectDbOpen(const ProjectDbOpen&) = delete;
  ProjectDbOpen& operator=(const ProjectDbOpen&) = delete;
  void close() {
    if (!open_) return;
    open_ = false;
    CloseProjectDbChecked();
  }

 private:
  bool open_ = true;
};

// The sets: N records of U, I, f, P, (phi,) t as 32-bit floats, stored as
// edited sets with their derived values computed anew. The records are read
// one at a time as they are stored; a value that the new file cannot take
// (no finite number, a time that is no 32-bit whole number of seconds, a
// derived value that is none) refuses the file, and the unit of work that
// holds the sets stored so far is rolled back. CurrentSet counts the sets;
// the pages hear once, at the end, that it is back on set 1.
void OldFileImport::readBody() {
  const BodyLayout body = bodyLayout();
  bodyRead_ = true;
  s.SetViewState.SetCount = body.sets;
  if (!OpenProjectDbChecked()) return;
  ProjectDbOpen open;
  settleConfigurationForSets();
  // The marks of a "BODX" chunk right behind the sets go in with them, read
  // alongside the records.
  MarksAhead marks(r_, marksThatFollow(body.recordsEnd(), body.sets));
  marksStored_ = false;
  CurrentSetPass counting;
  const bool ok = storeSets(body, marks, counting);
  if (ok && body.sets > 0) {
    // The buffer ends on the last set as stored, as after a pass over them.
    ReadSet(body.sets);
    lastSetTime_ = s.SetViewState.SetBuffer.t;
    s.EvaluationValid = 0;
    marksStored_ = marks.present();
  }
  open.close();
  counting.Finish(1);
}

// N from L (20 bytes a record whatever the records hold), and whether the
// records carry angles: they do when "BODX" follows 24-byte records. Records
// that the file cannot hold refuse it.
OldFileImport::BodyLayout OldFileImport::bodyLayout() const {
  BodyLayout body;
  body.sets = vb::CLng(length_ / 20.0);
  body.start = r_.pos();
  body.angles = r_.peek(body.start + 24 * static_cast<qint64>(body.sets), 4) == "BODX";
  if (body.recordsEnd() - body.start > r_.left()) throw BadFile{};
  return body;
}

// Configuration 2 needs the machine model for the operating points: without
// one the sets are stored as configuration 1, and the value tables are made
// for the configuration chosen here.
void OldFileImport::settleConfigurationForSets() {
  if (s.iNetConfIndex == 2) {
    const MachineData asRead = s.MachineI;
    ShowAsmError(ComputeAsmModel());
    if (!s.MachineUsable) {
      // No model: the sets are stored without machine values, and the
      // machine keeps what the file holds (the model's tidying of an
      // incomplete record must not lose it).
      s.MachineI = asRead;
      s.iNetConfIndex = 1;
    }
  }
  tableConfig_ = s.iNetConfIndex;
}

// The value tables of the open file made again, empty, with the columns of the
// current configuration.
bool OldFileImport::makeEmptyValueTables() {
  return dbStep(DropTableIfExists(QStringLiteral("SampledValues")) &&
                DropTableIfExists(QStringLiteral("ComputedValues")) && CreateValueTables());
}

// The value tables made anew and all sets stored in them, in one unit of
// work, with the progress display; false when the store failed (it has said
// why).
bool OldFileImport::storeSets(const BodyLayout& body, MarksAhead& marks, CurrentSetPass& counting) {
  ProgressScope progress;
  db::Transaction unit(*s.ProjectDb);
  SetRecord& set = s.SetViewState.SetBuffer;
  const int32_t threshold = s.SetViewState.ProgressThreshold;
  bool ok = unitStep(unit.active()) && makeEmptyValueTables() && OpenValuesRecordset();
  // The energies are integrated over the sets as they are stored (t a whole
  // number of seconds), from t = 0, as a pass over the stored sets
  // (RecalcEnergiesAllSets) integrates them.
  s.EnergyAccumulators = EnergyAccumulatorsRec{};
  s.LastSetTime = 0;
  for (int32_t i = 1; ok && i <= body.sets; ++i) {
    counting.Count(i);
    readRecord(set, body.angles);
    SetRecord row = storedRow();
    if (marks.present()) row.Edit = marks.next(i);
    // What the sets of the file give must fit the new file's columns: a
    // value that does not is the old file's fault, not the new file's.
    if (!FirstUnstorableColumn(row).isEmpty()) throw BadFile{};
    ok = AppendSetRows(row, i, 0, false);
    if (threshold > 0 && (static_cast<int64_t>(i) * 20) % threshold == 0)
      progress.set(static_cast<double>(i) / body.sets);
    else
      progress.breathe();
  }
  return ok && unitStep(unit.commit());
}

// One record into the set buffer, marked measured: U, I, f, P, the angle (read,
// or computed from the powers) and t, which must be a whole number of seconds
// in a 32-bit column once rounded.
void OldFileImport::readRecord(SetRecord& set, bool angles) {
  set.U_sum = r_.f32();
  set.I_sum = r_.f32();
  set.f_sum = r_.f32();
  set.P_sum = r_.f32();
  set.phi_sum = angles ? r_.f32() : angleOfPowers(set.U_sum, set.I_sum, set.P_sum);
  set.t = r_.f32();
  const double whole = vb::RoundHalfEven(set.t);
  if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max())
    throw BadFile{};
  set.Edit = 0;
}

// The angle in degrees of the power factor P / (sqrt 3 U I), as arccos by the
// arctangent; 0 without a voltage or current, and for a factor of magnitude 1
// or more.
double OldFileImport::angleOfPowers(double U, double I, double P) const {
  double c = 1;
  if (U != 0 && I != 0) c = P / (U * I * s.Sqrt3);
  return c > -1 && c < 1 ? (std::atan(-c / std::sqrt(1 - c * c)) + 2 * std::atan(1.0)) * 180 / s.Pi : 0;
}

// The row stored for the set in the buffer: its derived values computed as
// for an edited set, and the running energies up to it.
SetRecord OldFileImport::storedRow() {
  ComputeSetValues(true);
  SetRecord row = EditedSetRecord(s.SetViewState.SetBuffer);
  AccumulateEnergy(row.P_sum, row.Q_sum, vb::RoundHalfEven(row.t));
  row.Wp = s.EnergyAccumulators.Wp;
  row.Wp_plus = s.EnergyAccumulators.Wp_plus;
  row.Wp_minus = s.EnergyAccumulators.Wp_minus;
  row.Wq = s.EnergyAccumulators.Wq;
  return row;
}

// The entries of the "BODX" chunk at the file position at, when that is the
// chunk the import reads next and its length fits count sets and the file;
// nothing otherwise (readBodx then reads the chunk, or refuses it, as it
// comes). The entries themselves are checked as they are read.
std::optional<OldFileImport::MarkEntries> OldFileImport::marksThatFollow(qint64 at, int32_t count) const {
  if (budget_ < 1 || count < 1) return std::nullopt;
  const QByteArray header = r_.peek(at, 8);
  if (header.size() != 8 || !header.startsWith("BODX")) return std::nullopt;
  const int32_t length = qFromLittleEndian<qint32>(header.constData() + 4);
  const qint64 left = r_.left() - (at - r_.pos()) - 8;
  if (length < 0 || length > left || length > count || static_cast<qint64>(length) * 4 > left)
    return std::nullopt;
  return MarkEntries{at + 8, length};
}

// The edit marks of the sets: L entries of 4 bytes, a type tag and the value.
// Every entry is checked before any set changes; the sets then take them in a
// second reading of the chunk.
void OldFileImport::readBodx() {
  const int32_t count = s.SetViewState.SetCount;
  if (length_ > count || static_cast<qint64>(length_) * 4 > r_.left()) throw BadFile{};
  const qint64 entriesAt = r_.pos();
  for (int32_t i = 0; i < length_; ++i) {
    if (!MarkOf(r_.take(4))) throw BadFile{};
    if (i % 4096 == 0) QuietWindow::Breathe();
  }
  if (count < 1) return;
  if (marksStored_) {
    marksStored_ = false;  // stored with the sets just before
    return;
  }
  // The sets are read and written with the columns they were stored with.
  if (bodyRead_) s.iNetConfIndex = tableConfig_;
  if (!OpenProjectDbChecked()) return;
  ProjectDbOpen open;
  ByteReader entries = r_.at(entriesAt);
  {
    ProgressScope progress;
    db::Transaction unit(*s.ProjectDb);
    bool ok = unitStep(unit.active());
    for (int32_t i = 1; ok && i <= count; ++i) {
      if (i % 64 == 0 || i == count) progress.set(static_cast<double>(i) / count);
      std::optional<uint8_t> mark = 0;
      if (i <= length_ && !(mark = MarkOf(entries.take(4)))) throw BadFile{};  // changed since checked
      if (!ReadSet(i)) {
        ok = !dbFailed();  // a set that is not there is passed over
        continue;
      }
      s.SetViewState.SetBuffer.Edit = *mark;
      ok = UpdateSet(i);
    }
    if (ok) unitStep(unit.commit());
  }
}

}  // namespace

void ImportOldProject(const QString& source) {
  ProgramState& s = St();
  // The window keeps its turns from the opening of the file to the end.
  QuietWindow quiet;
  s.OperationFailed = false;
  QFile file(source);
  const bool readable = file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  ByteReader reader(file);
  if (!readable || reader.peek(0, 4) != "FORM" || reader.peek(4, 4) != "QORS") {
    ShowErrorDetail(source);
    s.OperationFailed = true;
    return;
  }
  reader.seek(8);
  StoreOwn().OldImport = {};
  NewProjectData();
  // The type-plate texts of the old file are added to the manufacturer: they
  // start from nothing, not from the project that was open before.
  s.MachineI.Hersteller.clear();
  s.SetViewState.SetCount = 0;  // the new file holds no sets yet
  OldFileImport import(reader, s.ErrorCounters.DbErrorCount);
  try {
    if (!import.run()) s.OperationFailed = true;  // the store has said why
  } catch (const BadFile&) {
    ShowErrorDetail(source);
    s.OperationFailed = true;
  }
}
