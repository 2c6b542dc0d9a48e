#include "evaluation/ExportFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "computation/MachineModel.h"
#include "computation/ValueQuality.h"
#include "core/ColumnOrder.h"
#include "core/Common.h"
#include "core/FileCopy.h"
#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "core/Symbols.h"
#include "core/WaitCursor.h"
#include "core/Windows1252.h"
#include "evaluation/Evaluation.h"
#include "evaluation/ResultTables.h"
#include "measurement/NetConfiguration.h"
#include "core/QuantityCatalogue.h"
#include "platform/DatabaseFiles.h"
#include "platform/PlatformTexts.h"
#include "platform/UserFolders.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"

namespace {

const QString TAB = QStringLiteral("\t");
const QString CRLF = QStringLiteral("\r\n");

// The value table's divisor of a quantity (its number format): energies in
// Wh and varh, the rest as stored. 0 for the codes whose cell stays empty:
// the energy totals 38, 41, 44, 47, which no column list holds, and the codes
// of no quantity.
double Divisor(int code) {
  QuantityNumberForm form;
  return QuantityNumberFormat(code, form) ? form.divisor : 0;
}

// The file under construction: text goes in as lines, out as Windows-1252.
class ExportWriter {
 public:
  explicit ExportWriter(const QString& path) : file_(path) {}
  bool open() { return file_.open(QIODevice::WriteOnly); }
  void put(const QString& text) {
    const QByteArray bytes = EncodeWindows1252(text, &replaced_);
    putBytes(bytes.constData(), bytes.size());
  }
  // Text already in Windows-1252.
  void putBytes(const char* data, qint64 size) {
    if (failure_ != QFileDevice::NoError) return;
    if (file_.write(data, size) < 0) {
      failure_ = file_.error();
      file_.cancelWriting();
      return;
    }
    // A large file goes to the disk as it grows: the commit at the end then
    // syncs only the last part and does not hold the window up.
    unsynced_ += size;
    if (unsynced_ >= kSyncBytes) {
      unsynced_ = 0;
      db::FlushWrittenData(file_);
    }
  }
  void noteReplaced() { replaced_ = true; }
  void line(const QString& text = QString()) { put(text + CRLF); }
  bool commit() { return db::CommitSavedFile(file_); }
  // Why the file could not be written, in German: the first failure of a
  // write (cancelling the file replaces it by one of its own), else the
  // file's last one.
  QString error() const {
    return FileWriteReason(failure_ != QFileDevice::NoError ? failure_ : file_.error(), file_.fileName());
  }
  bool replaced() const { return replaced_; }

 private:
  static constexpr qint64 kSyncBytes = 4 << 20;
  QSaveFile file_;
  qint64 unsynced_ = 0;
  QFileDevice::FileError failure_ = QFileDevice::NoError;
  bool replaced_ = false;
};

// ---- value part ----

// The lines of the value part, written straight into Windows-1252 bytes: one
// plan of the columns for all sets, numbers without a QString in between.
// The text is the same as the program's number and time texts give
// (NumberToLocalText, SetTimeText, the quality labels).
class ValueLines {
 public:
  explicit ValueLines(const std::vector<int16_t>& codes) {
    const QByteArray sep = EncodeWindows1252(QString(St().DecimalSep));
    fastNumbers_ = sep.size() == 1 && sep[0] != '?' && (sep[0] < '0' || sep[0] > '9');
    sep_ = fastNumbers_ ? sep[0] : '.';
    // The "Modell" column shows the class of the values to its left: only
    // those are rated.
    const auto lastModel = std::find(codes.rbegin(), codes.rend(), ColModel);
    const size_t rated = size_t(codes.rend() - lastModel);
    for (size_t k = 0; k < codes.size(); ++k) {
      Column c{codes[k], Divisor(codes[k]), QuantityField(codes[k]), k < rated};
      columns_.push_back(c);
    }
    for (int q = 0; q < 4; ++q) {
      labels_[q] = EncodeWindows1252(LT(u"QualityLabels", q), &labelsReplaced_[q]);
      labelRoom_ = std::max(labelRoom_, size_t(labels_[q].size()));
    }
  }

  // Room one line needs at most: the set number, each column's TAB and field
  // (a number takes at most 32 bytes, a text one per character), the line end.
  size_t room(const QString& timeText, const QString& method) const {
    return 16 + columns_.size() * (33 + labelRoom_ + size_t(timeText.size() + method.size())) + 2;
  }

  // The data line of set (with its line end) from p on; returns its end.
  char* data(char* p, int32_t set, const SetRecord& rec, const QString& timeText, bool* replaced) const {
    int quality = 0;
    *p++ = ' ';
    p = std::to_chars(p, p + 16, set).ptr;
    for (const Column& c : columns_) {
      *p++ = '\t';
      switch (c.code) {
        case ColSampleTime: p = SampleTime(p, rec.t); break;
        case ColTimeStamp: p = Text(p, timeText, replaced); break;
        case ColModel: {
          const QByteArray& label = labels_[quality];
          std::memcpy(p, label.constData(), size_t(label.size()));
          p += label.size();
          if (labelsReplaced_[quality]) *replaced = true;
          break;
        }
        case ColMethod: p = Text(p, rec.Method, replaced); break;
        default: {
          if (c.divisor == 0) break;
          const double v = rec.*c.field;
          if (c.rated) quality = std::max<int>(quality, MachineValueClass(v, c.code));
          p = Number(p, v / c.divisor, replaced);
          break;
        }
      }
    }
    *p++ = '\r';
    *p++ = '\n';
    return p;
  }

  // The line of a set that could not be read: its number and empty fields.
  char* unread(char* p, int32_t set) const {
    *p++ = ' ';
    p = std::to_chars(p, p + 16, set).ptr;
    std::memset(p, '\t', columns_.size());
    p += columns_.size();
    *p++ = '\r';
    *p++ = '\n';
    return p;
  }

 private:
  struct Column {
    int16_t code;
    double divisor;  // 0: the cell stays empty
    double SetRecord::*field;  // null for the text columns and without a divisor
    bool rated;      // a "Modell" column to its right shows its class
  };

  // x as NumberToLocalText writes it. The digits come from the standard
  // library's exact conversion to 17 significant digits, rounded here to the
  // 15 the text holds; a value within a hair of the middle between two
  // 15-digit texts and one that the text writes in exponent form go the way
  // of NumberToLocalText itself.
  char* Number(char* p, double x, bool* replaced) const {
    if (fastNumbers_ && std::isfinite(x)) {
      if (x == 0) {
        *p++ = '0';
        return p;
      }
      char* end = Plain(p, x);
      if (end) return end;
    }
    return Text(p, NumberToLocalText(x), replaced);
  }

  // The plain form of a finite x other than 0 ("-0,00012", "1234,5",
  // "12000"), or nullptr where it is not sure to be NumberToLocalText's.
  char* Plain(char* p, double x) const {
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 16);
    // "-d.dddddddddddddddde+xx": 17 digits and the exponent.
    const char* q = buf;
    if (*q == '-') ++q;
    char d[17];
    d[0] = q[0];
    std::memcpy(d + 1, q + 2, 16);
    int exp = 0;
    if (std::from_chars(q + 19 + (q[19] == '+' ? 1 : 0), r.ptr, exp).ec != std::errc()) return nullptr;
    // Digits 16 and 17 decide the rounding to 15; "50" may stand for a value
    // just below the middle as well as one just above it.
    const int tail = (d[15] - '0') * 10 + (d[16] - '0');
    if (tail == 50) return nullptr;
    int n = 15;
    if (tail > 50) {
      int k = 14;
      while (k >= 0 && d[k] == '9') d[k--] = '0';
      if (k < 0) {
        d[0] = '1';
        n = 1;
        ++exp;
      } else {
        ++d[k];
      }
    }
    while (n > 1 && d[n - 1] == '0') --n;
    // Digits before the separator; outside -3..15 the number would be
    // written in exponent form or rewritten from it.
    const int point = exp + 1;
    if (point < -3 || point > 15) return nullptr;
    if (x < 0) *p++ = '-';
    if (point <= 0) {
      *p++ = '0';
      *p++ = sep_;
      std::memset(p, '0', size_t(-point));
      p += -point;
      std::memcpy(p, d, size_t(n));
      return p + n;
    }
    if (point >= n) {
      std::memcpy(p, d, size_t(n));
      p += n;
      std::memset(p, '0', size_t(point - n));
      return p + (point - n);
    }
    std::memcpy(p, d, size_t(point));
    p += point;
    *p++ = sep_;
    std::memcpy(p, d + point, size_t(n - point));
    return p + (n - point);
  }

  // SetTimeText(t): hours (at least two digits), minutes and seconds.
  static char* SampleTime(char* p, double t) {
    if (!std::isfinite(t) || t >= 1e12) {
      const QByteArray text = SetTimeText(t).toLatin1();
      std::memcpy(p, text.constData(), size_t(text.size()));
      return p + text.size();
    }
    const auto whole = static_cast<int64_t>(std::floor(t > 0 ? t : 0));
    const int64_t h = whole / 3600, m = whole % 3600 / 60, sec = whole % 60;
    if (h < 10) *p++ = '0';
    p = std::to_chars(p, p + 24, h).ptr;
    *p++ = ':';
    *p++ = char('0' + m / 10);
    *p++ = char('0' + m % 10);
    *p++ = ':';
    *p++ = char('0' + sec / 10);
    *p++ = char('0' + sec % 10);
    return p;
  }

  // A text in Windows-1252; plain ASCII is copied as it is.
  static char* Text(char* p, QStringView text, bool* replaced) {
    const char16_t* c = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && c[i] < 0x80) p[i] = char(c[i]), ++i;
    if (i == n) return p + n;
    const QByteArray bytes = EncodeWindows1252(text, replaced);
    std::memcpy(p, bytes.constData(), size_t(bytes.size()));
    return p + bytes.size();
  }

  std::vector<Column> columns_;
  QByteArray labels_[4];
  size_t labelRoom_ = 0;
  bool labelsReplaced_[4] = {};
  bool fastNumbers_ = false;
  char sep_ = '.';
};

// The lines collect in a buffer that goes to the file in large pieces.
class LineBuffer {
 public:
  explicit LineBuffer(ExportWriter& out) : out_(out), data_(new char[kSize]) {}
  ~LineBuffer() { flush(); }
  // Where a line of at most `room` bytes goes.
  char* reserve(size_t room) {
    if (used_ + room > kSize) flush();
    if (room > kSize) {  // a line longer than the buffer (texts of any length)
      big_.reset(new char[room]);
      return big_.get();
    }
    return data_.get() + used_;
  }
  // The line ends at end.
  void commit(char* end) {
    if (big_) {
      out_.putBytes(big_.get(), end - big_.get());
      big_.reset();
      return;
    }
    used_ = size_t(end - data_.get());
    if (used_ >= kFlushAt) flush();
  }
  void flush() {
    if (used_ > 0) out_.putBytes(data_.get(), qint64(used_));
    used_ = 0;
  }

 private:
  static constexpr size_t kSize = size_t(1) << 20;
  static constexpr size_t kFlushAt = kSize - (kSize >> 3);
  ExportWriter& out_;
  std::unique_ptr<char[]> data_;
  std::unique_ptr<char[]> big_;
  size_t used_ = 0;
};

void WriteValuePart(ExportWriter& out) {
  auto& s = St();
  const std::vector<int16_t> codes = s.ColumnOrder;
  out.line(ExportHeaderLine(codes));
  if (!OpenProjectDbChecked()) return;
  {
    ProgressScope progress;
    SetPassReader reading;
    const ValueLines lines(codes);
    LineBuffer buffer(out);
    bool replaced = false;
    const int32_t count = s.SetViewState.SetCount;
    for (int32_t i = 1; i <= count; ++i) {
      progress.set(double(i) / count);
      // A set that cannot be read keeps its line, without the values of the
      // set read before it.
      if (reading.read(i)) {
        const SetRecord& rec = reading.record();
        const QString& time = reading.timeText();
        char* p = buffer.reserve(lines.room(time, rec.Method));
        buffer.commit(lines.data(p, i, rec, time, &replaced));
      } else {
        buffer.commit(lines.unread(buffer.reserve(lines.room(QString(), QString())), i));
      }
    }
    buffer.flush();
    if (replaced) out.noteReplaced();
  }
  CloseProjectDbChecked();
  out.line();
  out.line();
}

// ---- evaluation part ----

void LabelledLine(ExportWriter& out, const QString& label, const QString& value) {
  out.line(label + TAB + TAB + value);
}

void WriteMachinePart(ExportWriter& out) {
  const MachineData& m = St().MachineI;
  out.line(LT(u"PrintTexts", 11));
  out.line();
  out.line(LT(u"MachineTexts", 3) + u':');
  const std::optional<double> pairs =
      m.Polpaarzahl != 0 ? std::optional<double>(m.Polpaarzahl) : std::nullopt;
  LabelledLine(out, LT(u"MachineTexts", 6), FormatScaledValueUnit(pairs, QString(), 1, 1));
  struct Field {
    const char* label;
    const std::optional<double>* value;
    double divisor, factor;
    const char* unit;
  };
  const Field rated[] = {
      {"Pmech:", &m.Pmech, 1000, 1000, "kW"}, {"U:", &m.U, 1, 1000, "V"},   {"M:", &m.M, 1, 100, "Nm"},
      {"n:", &m.n, 1, 1, "rpm"},              {"I:", &m.I, 1, 1000, "A"},   {"eta:", &m.eta, 1, 100, ""},
      {"f:", &m.f, 1, 100, "Hz"},             {"cosphi:", &m.cosphi, 1, 100, ""},
  };
  const Field noLoad[] = {
      {"Po:", &m.Po, 1000, 1000, "kW"},
      {"Uo:", &m.Uo, 1, 1000, "V"},
      {"Io:", &m.Io, 1, 1000, "A"},
      {"fo:", &m.fo, 1, 100, "Hz"},
  };
  auto write = [&out](const Field& f) {
    LabelledLine(out, QString::fromLatin1(f.label),
                 FormatScaledValueUnit(*f.value, QString::fromLatin1(f.unit), f.divisor, f.factor));
  };
  for (const Field& f : rated) write(f);
  out.line();
  out.line(LT(u"MachineTexts", 4) + u':');
  for (const Field& f : noLoad) write(f);
  out.line();
  out.line(LT(u"MachineParamLabels", 0) + u':');
  const QString connection = m.Schaltungsart.value_or(QString());
  LabelledLine(out, LT(u"MachineParamLabels", 1),
               connection.isEmpty() ? QStringLiteral("-") : LT(u"ConnectionNames", connection == u"Y" ? 0 : 1));
  LabelledLine(out, LT(u"MachineParamLabels", 2), FormatScaledValueUnit(m.Rs, QStringLiteral("Ohm"), 1, 100));
  LabelledLine(out, LT(u"MachineParamLabels", 3), FormatScaledValueUnit(m.Mkipp_Mn, QString(), 1, 100));
  LabelledLine(out, LT(u"MachineParamLabels", 4), FormatScaledValueUnit(m.Tth, QStringLiteral("min"), 60, 1));
  const QString insulation = m.I_CL.value_or(QString());
  LabelledLine(out, LT(u"MachineParamLabels", 5), insulation.isEmpty() ? QStringLiteral("-") : insulation);
  LabelledLine(out, LT(u"MachineParamLabels", 6), FormatScaledValueUnit(m.Masse, QStringLiteral("kg"), 1, 100));
  LabelledLine(out, LT(u"MachineParamLabels", 7), LT(u"CommonWords", m.Mreib ? 14 : 15));
}

void WriteProjectBlock(ExportWriter& out) {
  const auto& s = St();
  const ProjectInfoRec& p = s.ProjectInfo;
  LabelledLine(out, LT(u"ProjectInfoLabels", 11), p.ProjectName);
  LabelledLine(out, LT(u"ProjectInfoLabels", 8), DateTimeToText(p.ProjectCreated));
  LabelledLine(out, LT(u"ProjectInfoLabels", 9), DateTimeToText(p.ProjectSaved));
  LabelledLine(out, LT(u"ProjectInfoLabels", 3), p.ProjectCompany);
  LabelledLine(out, LT(u"ProjectInfoLabels", 4), p.ProjectEditor);
  out.line();
  out.line(LT(u"PrintTexts", 6));
  out.line(LT(u"PrintTexts", 9) + NetworkText());
  out.line();
  out.line(LT(u"WiringTexts", 2) + QStringLiteral(": ") + s.MeasurementDevice);
  for (int k = 0; k < 2; ++k)
    out.line(LT(u"TransformerTexts", 36) + s.SymbolSet->Symbol(int16_t(k)) + QStringLiteral(": ") +
             NumberToLocalText(s.TransPrim[k]) + QStringLiteral(" / ") + NumberToLocalText(s.TransSec[k]));
  out.line(LT(u"TransformerTexts", 32) + QStringLiteral(": ") + QString::number(s.ComPort));
  out.line(LT(u"CommonWords", 16) + QStringLiteral("[s]: ") + NumberToLocalText(s.Interval));
  out.line();
  if (s.MachineUsable) {
    WriteMachinePart(out);
    out.line();
  }
}

// Row r of the grid a result table fills: row 0 the captions.
QStringList GridRow(const ResultTable& t, int r) {
  if (r == 0) return t.captions;
  QStringList cells;
  for (const ResultCell& c : t.rows[size_t(r - 1)].cells) cells << c.text;
  return cells;
}

// Writes the rows from start on, each cell right-aligned in ten characters
// and followed by TAB. An empty row is left open and the row after it
// returned; after the last row two empty lines follow and 0 is returned.
int WriteGridRows(ExportWriter& out, const ResultTable& t, int start) {
  const int last = int(t.rows.size());
  for (int r = start; r <= last; ++r) {
    QString text;
    bool empty = true;
    for (const QString& cell : GridRow(t, r)) {
      text += cell.rightJustified(10, u' ') + TAB;
      if (!cell.isEmpty()) empty = false;
    }
    if (empty) {
      out.put(text);
      return r + 1;
    }
    out.line(text);
  }
  out.line();
  out.line();
  return 0;
}

// One result tab: its caption, then block by block the open empty row, the
// title and the data rows. The empty row after the last block stays open: the
// next tab's first line end ends it, and at the end of the file the last line
// has no line end.
void WriteEvaluationTab(ExportWriter& out, const ResultTable& t, const QString& caption) {
  out.line();
  out.line(QStringLiteral("-------------------"));
  out.line(caption + u':');
  out.line();
  const int last = int(t.rows.size());
  int r = 0;
  for (;;) {
    r = WriteGridRows(out, t, r);
    if (r <= 0 || r > last) break;
    const QStringList title = GridRow(t, r);
    out.line();
    out.line(TAB + TAB + (title.size() > 2 ? title[2] : QString()));
    out.line();
    r += 2;
  }
}

void WriteEvaluationPart(ExportWriter& out) {
  WriteProjectBlock(out);
  const int conf = St().iNetConfIndex;
  WriteEvaluationTab(out, ExtremesTable(), LT(u"EvaluationPageLabels", u"TabB"));
  // Configuration 6 (voltages only) has no energy tab, and so no energy part.
  if (conf != 6) WriteEvaluationTab(out, EnergyTable(), LT(u"EvaluationPageLabels", u"TabC"));
  if (IsMachineConfiguration(St().iNetConfIndex)) WriteEvaluationTab(out, UtilisationTable(), LT(u"EvaluationPageLabels", u"TabD"));
}

}  // namespace

QString DefaultExportFileName() {
  const auto& s = St();
  QString name = s.ProjectFileInfo.ProjectTitle.isEmpty() ? s.ProjectPath : s.ProjectFileInfo.ProjectTitle;
  name = name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
  const qsizetype dot = name.indexOf(u'.');
  if (dot >= 0) name.truncate(dot);
  return name.isEmpty() ? QStringLiteral("PROJECT1") : name;
}

QString DefaultExportFolder() {
  const QString folder = St().ProgramSettings ? St().ProgramSettings->ExportPath() : QString();
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) return QDir::cleanPath(folder);
  return UserDocumentsFolder();
}

QString RefusedExportTarget(const QString& path) {
  const auto& s = St();
  if (SameFile(path, s.ProjectPath)) return LT(u"ExportTexts", u"IsProject") + QDir::toNativeSeparators(path);
  const QString setting = s.ProgramSettings ? s.ProgramSettings->MotorDatabase() : QString();
  if (SameFile(path, s.MotorDbPath) || SameFile(path, setting))
    return LT(u"ExportTexts", u"IsMotorDb") + QDir::toNativeSeparators(path);
  return {};
}

QString ExportHeaderLine(const std::vector<int16_t>& codes) {
  QString line = TAB;
  for (int16_t code : codes) line += GridHeaderText(code) + TAB;
  return line;
}

QString ExportDataLine(int32_t set, const SetRecord& rec, const QString& timeText, const std::vector<int16_t>& codes) {
  const ValueLines lines(codes);
  std::vector<char> bytes(lines.room(timeText, rec.Method));
  bool replaced = false;
  const char* end = lines.data(bytes.data(), set, rec, timeText, &replaced);
  return DecodeWindows1252(QByteArray(bytes.data(), qsizetype(end - bytes.data()) - 2));
}

QString ExportUnreadLine(int32_t set, const std::vector<int16_t>& codes) {
  return u' ' + QString::number(set) + QString(qsizetype(codes.size()), u'\t');
}

QString FormatScaledValueUnit(std::optional<double> value, const QString& unit, double divisor, double factor) {
  if (!value) return QStringLiteral("-");
  return NumberWithUnit(NumberToLocalText(RoundByFactor(*value / divisor, factor)), unit);
}

bool ExportEvaluationText(const QString& path) {
  auto& s = St();
  s.OperationFailed = true;
  clsWaitCursor wait;
  wait.Show();
  ExportWriter out(path);
  bool written = false;
  {
    // One operation from the evaluation to the written file: the window stays
    // quiet throughout; a failure is shown after it.
    ProgressScope progress;
    if (s.ExportParts[1] > 0 && s.EvaluationValid == 0 && s.SetViewState.SetCount > 0) EvaluateAllSets();
    if (out.open()) {
      if (s.ExportParts[0] > 0) WriteValuePart(out);
      progress.breathe();
      if (s.ExportParts[1] > 0) WriteEvaluationPart(out);
      progress.breathe();
      written = out.commit();
    }
  }
  if (!written) {
    ShowWarning(LT(u"ExportTexts", u"WriteFailed") + QDir::toNativeSeparators(path) + u'\r' + out.error());
    return false;
  }
  if (out.replaced()) ShowInfo(LT(u"ExportTexts", u"Replaced"));
  s.OperationFailed = false;
  return true;
}
