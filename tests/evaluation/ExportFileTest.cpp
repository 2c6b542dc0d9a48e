// The evaluation export file: golden files of the value part under "." and
// "," and of the evaluation part, the byte form (Windows-1252, CR LF, the
// end of the file), header and data following one column list, the machine
// part, the proposed name and folder, and the command's checks of the chosen
// file.
#include "evaluation/ExportFile.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <limits>
#include <random>

#include "core/ColumnOrder.h"
#include "core/Common.h"
#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgSettings.h"
#include "core/Start.h"
#include "core/Windows1252.h"
#include "evaluation/ui/ExportF6.h"
#include "platform/DialogService.h"
#include "platform/SystemInfo.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace export_file_test_file {

namespace {

const QString kGoldenDir = QStringLiteral(KORVELTA_TEST_SOURCE_DIR "/tests/evaluation/golden/");

class ExportFileTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    NewProjectData();
    auto& s = St();
    s.ProjectPath = path(QStringLiteral("Pumpe.1.MDB"));
    s.ProjectFileInfo.ProjectTitle = s.ProjectPath;
    s.ProjectFlags.ProjectOpen = true;
    s.Interval = 1;
    s.ProgramSettings->setTWindowSelection(0);
    s.ProgramSettings->setTWindowSize(2);
    s.ProgramSettings->setUsedCurrency(QStringLiteral("EUR"));
    s.ProgramSettings->setEnergyCosts(0, 0.25);
    s.ProjectInfo.ProjectName = QStringLiteral("Prüfstand ä");
    s.ProjectInfo.ProjectCompany = QStringLiteral("Firma");
    s.ProjectInfo.ProjectEditor = QStringLiteral("Bearbeiter");
    s.ProjectInfo.ProjectCreated = 45000.5;
    s.ProjectInfo.ProjectSaved = 45001.25;
    s.MeasurementDevice = QStringLiteral("YOKOGAWA WT130 3Ø4W");
    s.TransPrim[0] = 400;
    s.TransSec[0] = 100;
    s.TransPrim[1] = 5;
    s.TransSec[1] = 1;
    s.ComPort = 2;
  }

  // A project of configuration conf with three sets; every stored column is
  // written.
  void makeProject(int conf) {
    auto& s = St();
    s.iNetConfIndex = int16_t(conf);
    BuildColumnList();
    QFile::remove(s.ProjectPath);
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    for (int i = 1; i <= 3; ++i) {
      SetRecord r;
      r.U_sum = 230.125 + i;
      r.U_1 = 231.5;
      r.U_2 = 229.25;
      r.U_3 = 230;
      r.I_sum = 4.35 * i;
      r.I_N = 0.125;
      r.f_sum = 49.98;
      r.P_sum = i == 2 ? -1000 : 950.5 * i;
      r.S_sum = 1000.935 * i;
      r.Q_sum = 312.25;
      r.phi_sum = 18.2;
      r.cosphi_sum = 0.9496;
      r.n = 1440 + i;
      r.M = 26.5;
      r.Pmech = 4000.5;
      r.eta = 0.8312;
      r.Method = QStringLiteral("V");
      r.t = i - 1;
      r.Wp = 1234.5678 * i;
      r.Wp_plus = 3600 * i;
      r.Wp_minus = -360;
      r.Wq = 1800;
      r.Wp_plus_rel = 7200;
      s.SetViewState.SetBuffer = r;
      ASSERT_TRUE(AppendEditedSet(i));
      ASSERT_TRUE(UpdateSet(i));
    }
    CloseProjectDbChecked();
    s.SetViewState.SetCount = 3;
    s.EvaluationValid = 0;
  }

  void useMachine() {
    auto& s = St();
    s.MachineUsable = true;
    MachineData& m = s.MachineI;
    m.Polpaarzahl = 2;
    m.Pmech = 4000;
    m.U = 400;
    m.M = 26.3456;
    m.n = 1450;
    m.I = 8.6;
    m.eta = 0.845;
    m.f = 50;
    m.cosphi = 0.82;
    m.Po = 250;
    m.Uo = 400;
    m.Io = 4.1;
    m.fo = 50;
    m.Rs = 1.234;
    m.Mkipp_Mn = 2.5;
    m.Tth = 1800;  // 30 minutes
    m.I_CL = QStringLiteral("F");
    m.Masse = 42.5;
    m.Mreib = true;
  }

  QByteArray exportBytes(const QString& name = QStringLiteral("out.xls")) {
    const QString file = path(name);
    EXPECT_TRUE(ExportEvaluationText(file));
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  static QStringList lines(const QByteArray& bytes) {
    return DecodeWindows1252(bytes).split(QStringLiteral("\r\n"));
  }

  // The golden file holds the text with LF line ends, in UTF-8, with the
  // date texts of the system's locale as {CREATED} and {SAVED}.
  void expectGolden(const QByteArray& actual, const QString& name) {
    const auto& p = St().ProjectInfo;
    const QString created = DateTimeToText(p.ProjectCreated), saved = DateTimeToText(p.ProjectSaved);
    QFile g(kGoldenDir + name);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << name.toStdString();
    QString text = QString::fromUtf8(g.readAll());
    text.replace(QStringLiteral("{CREATED}"), created).replace(QStringLiteral("{SAVED}"), saved);
    text.replace(u'\n', QStringLiteral("\r\n"));
    const QByteArray expected = EncodeWindows1252(text);
    if (actual != expected) {
      QString back = DecodeWindows1252(actual);
      back.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      if (!created.isEmpty()) back.replace(created, QStringLiteral("{CREATED}"));
      if (!saved.isEmpty()) back.replace(saved, QStringLiteral("{SAVED}"));
      QFile out(QDir::temp().filePath(name + QStringLiteral(".actual")));
      if (out.open(QIODevice::WriteOnly)) out.write(back.toUtf8());
      ADD_FAILURE() << name.toStdString() << " differs; actual text in " << out.fileName().toStdString();
    }
  }
};

TEST_F(ExportFileTest, DefaultsWriteHeaderOneLinePerSetAndTwoEmptyLinesUnderBothSeparators) {
  struct Case {
    QChar sep;
    const char* golden;
  } cases[] = {{u'.', "export_values_c.txt"}, {u',', "export_values_de.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    SetLocaleDecimalSeparatorForTests(c.sep);
    St().DecimalSep = c.sep;
    St().OtherSep = c.sep == u'.' ? u',' : u'.';
    makeProject(0);
    const QByteArray bytes = exportBytes();
    expectGolden(bytes, QString::fromLatin1(c.golden));
    const QStringList l = lines(bytes);
    ASSERT_EQ(l.size(), 1 + 3 + 3);  // header, three sets, two empty lines and nothing after them
    EXPECT_TRUE(l[0].startsWith(u'\t'));
    EXPECT_TRUE(l[0].endsWith(u'\t'));
    EXPECT_TRUE(l[1].startsWith(QStringLiteral(" 1\t")));
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n\r\n"));
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
  }
}

// Numbers at the edges of their text: 15 significant digits, a value half
// way between two such texts, the exponent form and its rewriting, the
// smallest and largest plain forms; times past 100 hours; a time stamp; a
// method letter outside ASCII; the classes of the "Modell" column.
TEST_F(ExportFileTest, MachineLinesKeepTheTextOfEveryNumberTimeAndClass) {
  auto& s = St();
  SetLocaleDecimalSeparatorForTests(u',');
  s.DecimalSep = u',';
  s.OtherSep = u'.';
  s.iNetConfIndex = 2;
  BuildColumnList();
  useMachine();
  QFile::remove(s.ProjectPath);
  ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
  ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
  SetRecord a;
  a.U_sum = 400.125;
  a.I_sum = 2.0 / 3;
  a.f_sum = 49.99999999999999;
  a.P_sum = -1234567.891234567;
  a.Q_sum = 1e-7;
  a.S_sum = 12345678901234567;
  a.phi_sum = -0.000012345678;
  a.cosphi_sum = 0.1 + 0.2;
  a.n = 1450.5;
  a.M = -0.0001;
  a.Pmech = 4000;
  a.eta = 0.845;
  a.Method = QStringLiteral("V");
  a.t = 0;
  a.Wp = 3600 * 1234.5;
  a.Wp_plus = 1;
  a.Wp_minus = -3600e20;
  a.Wq = 0.36;
  SetRecord b = a;
  b.U_sum = 123456789012344.5;  // half way: the text rounds it up
  b.I_sum = 999999999999999.5;
  b.f_sum = 0.0001;
  b.P_sum = 9.999999999999999e-5;
  b.Q_sum = -0.0;
  b.S_sum = 5e-324;
  b.phi_sum = 99999999999999.95;
  b.cosphi_sum = -0.5;
  b.n = 1e15;
  b.M = 123456.78901234;
  b.Pmech = 1e300;
  b.eta = 0.99999999999999994;
  b.Method = QStringLiteral("P");
  b.t = 360000;
  b.Wp = -1.5;
  SetRecord c = a;  // every value in its range: the class of U, 7.5 % above its rating
  c.U_sum = 430;
  c.P_sum = 0;
  c.S_sum = 1000;
  c.Wp_minus = -360;
  c.M = 20;
  c.n = 1440;
  c.Method = QStringLiteral("Ü");
  c.t = 3599;
  ASSERT_TRUE(AppendSetRows(a, 1, s.ProjectInfo.ProjectCreated, true));
  ASSERT_TRUE(AppendSetRows(b, 2, 0, true));
  ASSERT_TRUE(AppendSetRows(c, 3, s.ProjectInfo.ProjectSaved, true));
  CloseProjectDbChecked();
  s.SetViewState.SetCount = 3;
  s.EvaluationValid = 0;
  expectGolden(exportBytes(), QStringLiteral("export_values_machine_de.txt"));
}

// The data lines write numbers and times as the program's own texts do,
// under both separators: edge values and many drawn from every magnitude.
TEST_F(ExportFileTest, DataLineNumbersAndTimesAreTheProgramsTexts) {
  std::vector<double> values = {0.0, -0.0, 1, -1, 0.1, 1.0 / 3, 2.0 / 3, 0.1 + 0.2, 1e-4, -1e-4,
                                9.99999999999999e-5, 9.999999999999995e-5, 1.2345678e-5, 1e-5, 1e14,
                                99999999999999.95, 999999999999999.4, 999999999999999.5, 1e15, 123456789012344.5,
                                123456789012345.5, 0.5, 2.5, 1234.5678901234567, 5e-324, 1e300, -1.7976931348623157e308,
                                std::nan(""), std::numeric_limits<double>::infinity()};
  std::mt19937_64 random(54);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> exponent(-8, 17);
  for (int k = 0; k < 5000; ++k) {
    values.push_back(unit(random) * std::pow(10.0, exponent(random)));
    // 16 digits ending in 5: half way between two texts or a hair beside it.
    const QString halfWay = QString::number(qint64(std::fabs(unit(random)) * 1e14) * 10 + 5) + u'e' +
                            QString::number(exponent(random) - 15);
    values.push_back(halfWay.toDouble());
  }
  const double times[] = {0, -5, 59.999, 3599.5, 360000, 1e13, 1e16, std::nan("")};
  for (QChar sep : {QChar(u','), QChar(u'.')}) {
    St().DecimalSep = sep;
    St().OtherSep = sep == u'.' ? u',' : u'.';
    int wrong = 0;
    SetRecord rec;
    for (double v : values) {
      rec.U_sum = v;
      const QString expected = QStringLiteral(" 7\t") + NumberToLocalText(v);
      if (ExportDataLine(7, rec, QString(), {0}) != expected && ++wrong <= 5)
        ADD_FAILURE() << QString::number(v, 'g', 17).toStdString() << " gives "
                      << ExportDataLine(7, rec, QString(), {0}).toStdString() << ", not " << expected.toStdString();
    }
    for (double t : times) {
      rec.t = t;
      EXPECT_EQ(ExportDataLine(7, rec, QString(), {ColSampleTime}), QStringLiteral(" 7\t") + SetTimeText(t)) << t;
    }
  }
}

TEST_F(ExportFileTest, EvaluationAloneStartsWithTheProjectAndEndsWithoutLineEnd) {
  makeProject(2);
  useMachine();
  St().ExportParts[0] = 0;
  St().ExportParts[1] = 1;
  const QByteArray bytes = exportBytes();
  expectGolden(bytes, QStringLiteral("export_evaluation_de.txt"));
  EXPECT_TRUE(bytes.startsWith("Projektbezeichnung: \t\tPr\xFC" "fstand \xE4\r\n"));
  EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
  EXPECT_FALSE(bytes.endsWith("\n"));
  // Single bytes of Windows-1252: "ä" of "Messgerät", "Ø" of the instrument.
  EXPECT_TRUE(bytes.contains("Messger\xE4t: YOKOGAWA WT130 3\xD8" "4W\r\n"));
  EXPECT_FALSE(bytes.contains("\xC3"));  // no UTF-8 sequence
  EXPECT_TRUE(St().EvaluationValid);     // evaluated first, the results were stale
}

TEST_F(ExportFileTest, BothPartsFollowEachOtherAndTheMachinePartNeedsAUsableMachine) {
  makeProject(2);
  St().ExportParts[1] = 1;
  const QStringList without = lines(exportBytes());
  const qsizetype project = without.indexOf(QStringLiteral("Projektbezeichnung: \t\tPrüfstand ä"));
  ASSERT_EQ(project, 1 + 3 + 2);  // right after the value part's two empty lines
  EXPECT_FALSE(without.contains(QStringLiteral("Asynchronmaschine")));
  EXPECT_FALSE(without.contains(QStringLiteral("Bemessungsdaten:")));
  useMachine();
  const QStringList with = lines(exportBytes());
  EXPECT_TRUE(with.contains(QStringLiteral("Asynchronmaschine")));
  EXPECT_TRUE(with.contains(QStringLiteral("Erwärmungszeitkonstante\t\t30 min")));
  EXPECT_TRUE(with.contains(QStringLiteral("Schaltungsart\t\t-")));
  EXPECT_TRUE(with.contains(QStringLiteral("ASM Auslastung:")));
}

TEST_F(ExportFileTest, NetworkLineAndResultTabsFollowTheConfiguration) {
  struct Case {
    int conf;
    bool threePhase, energy, machine;
  } cases[] = {{0, false, true, false}, {1, true, true, false}, {2, true, true, true}, {3, false, true, false},
               {4, true, true, false},  {5, true, true, true},  {6, true, false, false}};
  St().ExportParts[0] = 0;
  St().ExportParts[1] = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conf);
    makeProject(c.conf);
    const QStringList l = lines(exportBytes());
    EXPECT_TRUE(l.contains(QStringLiteral("Netzkonfiguration: ") +
                           (c.threePhase ? QStringLiteral("3-Phasen-Netz /Drehstrombetriebsmittel")
                                         : QStringLiteral("1-Phasen-Netz /Wechselstrombetriebsmittel"))));
    EXPECT_TRUE(l.contains(QStringLiteral("Extremwerte:")));
    EXPECT_EQ(l.contains(QStringLiteral("Energie (Sample):")), c.energy);
    EXPECT_EQ(l.contains(QStringLiteral("ASM Auslastung:")), c.machine);
  }
}

TEST_F(ExportFileTest, HeaderNamesTheColumnsOfTheDataInEveryConfigurationAndOrder) {
  for (int conf = 0; conf <= 6; ++conf) {
    SCOPED_TRACE(conf);
    makeProject(conf);
    const QStringList l = lines(exportBytes());
    const QStringList header = l[0].split(u'\t');
    ASSERT_EQ(header.size(), int(St().ColumnOrder.size()) + 2);  // the leading and the closing TAB
    for (int set = 1; set <= 3; ++set) EXPECT_EQ(l[set].split(u'\t').size(), header.size() - 1);
    for (size_t i = 0; i < St().ColumnOrder.size(); ++i)
      EXPECT_EQ(header[qsizetype(i) + 1], GridHeaderText(St().ColumnOrder[i]));
  }
  // The units of the header are those of the numbers: Pmech in W, Wp in Wh.
  auto field = [](const QStringList& l, const QString& caption, int set) {
    return l[set].split(u'\t').value(l[0].split(u'\t').indexOf(caption));
  };
  makeProject(2);
  QStringList l = lines(exportBytes());
  EXPECT_EQ(field(l, QStringLiteral("Pmech [W]"), 1), QStringLiteral("4000,5"));
  EXPECT_EQ(field(l, QStringLiteral("Wp [Wh]"), 3), NumberToLocalText(3 * 1234.5678 / 3600));
  EXPECT_EQ(field(l, QStringLiteral("Wp+ [Wh]"), 2), QStringLiteral("2"));
  EXPECT_EQ(field(l, QStringLiteral("Methode"), 1), QStringLiteral("V"));
  // A changed column order: the model column moved first sees no values yet.
  St().ColumnOrder = {ColModel, 9, ColSampleTime, 0};
  l = lines(exportBytes());
  EXPECT_EQ(l[0], QStringLiteral("\tModell\tPmech [W]\tt Sample\tU [V]\t"));
  EXPECT_EQ(l[2], QStringLiteral(" 2\t-\t4000,5\t00:00:01\t232,125"));
}

TEST_F(ExportFileTest, CharactersOutsideTheCodePageBecomeQuestionMarksAndTheUserIsToldOnce) {
  makeProject(0);
  St().ExportParts[1] = 1;
  St().ProjectInfo.ProjectName = QStringLiteral("Motor ≠ 1 → 2 €");
  const QByteArray bytes = exportBytes();
  EXPECT_TRUE(bytes.contains("\t\tMotor ? 1 ? 2 \x80\r\n"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("\"?\"")));
}

TEST_F(ExportFileTest, AFileThatCannotBeWrittenIsReportedAndMarksTheOperationFailed) {
  makeProject(0);
  const QString target = path(QStringLiteral("missing/folder/out.xls"));
  EXPECT_FALSE(ExportEvaluationText(target));
  EXPECT_TRUE(St().OperationFailed);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastTitle(), QStringLiteral("Fehlermeldung"));
  // The file and the reason in German, not the system's words.
  EXPECT_EQ(boxes.lastText(), QStringLiteral("Die Exportdatei konnte nicht geschrieben werden:\r") +
                                  QDir::toNativeSeparators(target) +
                                  QStringLiteral("\rDer Ordner fehlt oder ist nicht beschreibbar."));
}

TEST_F(ExportFileTest, ProposedNameComesFromTheProjectFileAndTheFolderFromTheSettings) {
  auto& s = St();
  EXPECT_EQ(DefaultExportFileName(), QStringLiteral("Pumpe"));
  s.ProjectFileInfo.ProjectTitle = QStringLiteral("C:\\Mess\\Motor.1.MDB");
  EXPECT_EQ(DefaultExportFileName(), QStringLiteral("Motor"));
  s.ProjectFileInfo.ProjectTitle = QStringLiteral("/daten/.MDB");
  EXPECT_EQ(DefaultExportFileName(), QStringLiteral("PROJECT1"));
  s.ProgramSettings->setExportPath(path(QStringLiteral("missing/")));
  EXPECT_EQ(DefaultExportFolder(), path(QStringLiteral("home/Documents")));
  ASSERT_TRUE(QDir(path(QString())).mkpath(QStringLiteral("exports")));
  s.ProgramSettings->setExportPath(path(QStringLiteral("exports/")));
  EXPECT_EQ(DefaultExportFolder(), path(QStringLiteral("exports")));
}

TEST_F(ExportFileTest, CommandRefusesProjectAndMotorDatabaseAndAsksBeforeReplacing) {
  makeProject(0);
  auto& s = St();
  DialogRecorder dialogs;
  const QString folderBefore = s.ProgramSettings->ExportPath();
  const QString proposal = JoinPath(DefaultExportFolder(), QStringLiteral("Pumpe"));
  // The project file and the motor database are refused; the dialog comes
  // back, and Cancel writes nothing.
  dialogs.answerFile(s.ProjectPath);
  dialogs.answerFile(s.MotorDbPath);
  dialogs.answerCancel();
  ExportCommandF6(nullptr);
  EXPECT_TRUE(s.OperationFailed);
  ASSERT_EQ(dialogs.fileRequests.size(), 3u);
  EXPECT_EQ(dialogs.fileRequests[0].fileName, proposal);
  EXPECT_EQ(dialogs.fileRequests[0].filter, QStringLiteral("Exceldatei (*.xls)|*.xls|Textdokument (*.txt)|*.txt|"));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("Projektdatei")));
  EXPECT_TRUE(boxes.shown[1].text.contains(QStringLiteral("Motordatenbank")));
  EXPECT_EQ(s.ProgramSettings->ExportPath(), folderBefore);

  // An existing file: No keeps it and shows the dialog again; Yes replaces it
  // and the folder is remembered. A name without extension gets ".xls".
  ASSERT_TRUE(QDir(path(QString())).mkpath(QStringLiteral("out")));
  const QString target = path(QStringLiteral("out/Werte.xls"));
  {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  boxes.clear();
  boxes.answer(MsgResult::No);
  boxes.answer(MsgResult::Yes);
  dialogs.answerFile(target);
  dialogs.answerFile(path(QStringLiteral("out/Werte")));
  ExportCommandF6(nullptr);
  EXPECT_FALSE(s.OperationFailed);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Achtung"));
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("\t"));
  EXPECT_EQ(s.ProgramSettings->ExportPath(), path(QStringLiteral("out/")));
  EXPECT_EQ(DefaultExportFolder(), path(QStringLiteral("out")));
}

}  // namespace

}  // namespace export_file_test_file
