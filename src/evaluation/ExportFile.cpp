#include "evaluation/ExportFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

#include "computation/MachineModel.h"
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
#include "measurement/OnlineGridF4.h"
#include "platform/DatabaseFiles.h"
#include "platform/PlatformTexts.h"
#include "platform/UserFolders.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"

namespace {

const QString TAB = QStringLiteral("\t");
const QString CRLF = QStringLiteral("\r\n");

// The value table's divisor of a quantity: energies in Wh and varh, the rest
// as stored. 0 for the codes whose cell stays empty (the energy totals 38,
// 41, 44, 47, which no column list holds).
double Divisor(int code) {
  if (code == 38 || code == 41 || code == 44 || code == 47) return 0;
  if ((code >= 12 && code <= 15) || (code >= 38 && code <= 49)) return 3600;
  return 1;
}

// The file under construction: text goes in as lines, out as Windows-1252.
class ExportWriter {
 public:
  explicit ExportWriter(const QString& path) : file_(path) {}
  bool open() { return file_.open(QIODevice::WriteOnly); }
  void put(const QString& text) {
    const QByteArray bytes = EncodeWindows1252(text, &replaced_);
    if (file_.write(bytes) < 0) {
      if (failure_ == QFileDevice::NoError) failure_ = file_.error();
      file_.cancelWriting();
      return;
    }
    // A large file goes to the disk as it grows: the commit at the end then
    // syncs only the last part and does not hold the window up.
    unsynced_ += bytes.size();
    if (unsynced_ >= kSyncBytes) {
      unsynced_ = 0;
      db::FlushWrittenData(file_);
    }
  }
  void line(const QString& text = QString()) { put(text + CRLF); }
  bool commit() { return file_.commit(); }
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

void WriteValuePart(ExportWriter& out) {
  auto& s = St();
  const std::vector<int16_t> codes = s.ColumnOrder;
  out.line(ExportHeaderLine(codes));
  if (!OpenProjectDbChecked()) return;
  {
    ProgressScope progress;
    SetReadScope scope;
    const int32_t count = s.SetViewState.SetCount;
    for (int32_t i = 1; i <= count; ++i) {
      progress.set(double(i) / count);
      // A set that cannot be read keeps its line, without the values of the
      // set read before it.
      if (ReadSet(i, false))
        out.line(ExportDataLine(i, s.SetViewState.SetBuffer, s.CurrentSetTimeText, codes));
      else
        out.line(ExportUnreadLine(i, codes));
    }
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
  auto& s = St();
  AssessValueQuality(0, QString(), QStringLiteral("Set"), false);
  QString line = u' ' + QString::number(set);
  for (int16_t code : codes) {
    line += TAB;
    switch (code) {
      case ColSampleTime: line += SetTimeText(rec.t); break;
      case ColTimeStamp: line += timeText; break;
      case ColModel: line += LT(u"QualityLabels", s.SetQuality); break;
      case ColMethod: line += rec.Method; break;
      default: {
        double v = 0;
        const double divisor = Divisor(code);
        if (divisor == 0 || !SetQuantityValue(rec, code, v)) break;
        AssessValueQuality(v, QString::number(code), QString(), false);
        line += NumberToLocalText(v / divisor);
        break;
      }
    }
  }
  return line;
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
