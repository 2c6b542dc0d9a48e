// Start values of the shared program state: start-up defaults, new-project
// defaults and what passes from one project to the next.
#include <cmath>

#include "core/GraphColours.h"
#include "core/LangText.h"
#include "core/ProgSettings.h"
#include "core/Start.h"
#include "core/Symbols.h"
#include "core/TimeSchedule.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace program_state_test_file {

namespace {

// Runs the start-up and new-project routines against the one program state behind St() and then
// reads its fields. Most tests first put values into that state or into the stored settings that
// differ from the expected result, so a field the routine leaves alone shows as a leftover. The
// default texts are put in place before each test body.
class ProgramStateTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    SetDefaultTexts();
  }
};

TEST_F(ProgramStateTest, DecimalSeparatorGivesTheOtherOne) {
  // Each pair is the locale's separator and the expected counterpart. A comma gives a point; the
  // apostrophe, which is neither, gives a comma.
  const std::pair<QChar, QChar> cases[] = {{u'.', u','}, {u',', u'.'}, {u'\'', u','}};
  for (const auto& [sep, other] : cases) {
    // The locale has to be set first, because ReadDecimalSeparator takes it over into DecimalSep
    // and OtherSep only when it is called.
    SetLocaleDecimalSeparatorForTests(sep);
    ReadDecimalSeparator();
    EXPECT_EQ(St().DecimalSep, sep);
    EXPECT_EQ(St().OtherSep, other);
  }
}

TEST_F(ProgramStateTest, AppPathHasNoTrailingSeparator) {
  // One trailing separator goes and a path without one stays as it is. For the root folder that
  // separator is the whole path, so the result is empty.
  const std::pair<const char*, const char*> cases[] = {{"/opt/korvelta/", "/opt/korvelta"},
                                                      {"/opt/korvelta", "/opt/korvelta"},
                                                      {"/", ""}};
  for (const auto& [folder, expected] : cases) {
    SetProgramFolderForTests(QString::fromLatin1(folder));
    InitAppPath();
    EXPECT_EQ(St().ProjectFileInfo.AppPath, QString::fromLatin1(expected)) << folder;
  }
}

TEST_F(ProgramStateTest, ClearProjectFlags) {
  // All three members start away from their cleared values, so one that ClearProjectFlags missed
  // would fail below.
  St().ProjectFlags = {true, true, 4};
  ClearProjectFlags();
  EXPECT_FALSE(St().ProjectFlags.ProjectOpen);
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  EXPECT_EQ(St().ProjectFlags.WizardPage, 0);
}

TEST_F(ProgramStateTest, InitDefaultsSetsStartUpValuesAndCreatesTheObjects) {
  // Stored before InitDefaults runs, since the check on MotorDbPath below expects this path to
  // have been taken from the settings.
  SaveSetting(QStringLiteral("Settings"), QStringLiteral("Mdb"), QStringLiteral("/data/motors.MDB"));
  InitAppPath();
  InitDefaults();
  const auto& s = St();
  EXPECT_EQ(s.ProjectFileInfo.DefaultProjectName, QStringLiteral("PROJECT1.QOR"));
  // The title is a whole path here, expected under the test's temporary folder and not in the real
  // home of the user running the tests.
  EXPECT_EQ(s.ProjectFileInfo.ProjectTitle, tmp.path() + QStringLiteral("/home/Documents/KORVELTA"));
  EXPECT_EQ(s.SetViewState.CurrentSet, 1);
  const int32_t rows[6] = {5, 5, 16, 14, 17, 7};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.SetViewState.VisibleRows[i], rows[i]) << i;
  EXPECT_EQ(s.SetViewState.ProgressThreshold, 100);
  EXPECT_EQ(s.ErrorCounters.DbErrorCount, 0);
  EXPECT_EQ(s.ErrorCounters.RetryCounter, 5);
  EXPECT_EQ(s.EvaluationValid, 0);
  // This has to stop the test on a null pointer, because the next line calls through TimeSchedule.
  ASSERT_TRUE(s.TimeSchedule && s.GraphColourSet && s.SymbolSet && s.ProgramSettings);
  EXPECT_EQ(s.TimeSchedule->Count(), 1);
  EXPECT_EQ(s.ComPort, 1);
  EXPECT_EQ(s.MethodCodes[0], QStringLiteral("V"));
  EXPECT_EQ(s.MethodCodes[1], QStringLiteral("P"));
  // The colours are kept as decimal text. Read with red in the lowest byte, 49152 = 192 * 256 is
  // green 192, and 40443 = 157 * 256 + 251 is red 251 with green 157.
  const char* colours[4] = {"0", "49152", "40443", "192"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.StateColours[i], QString::fromLatin1(colours[i]));
  EXPECT_EQ(s.MotorDbPath, QStringLiteral("/data/motors.MDB"));
  // No project defaults before the first project.
  EXPECT_EQ(s.Interval, 0.0);
  // NewProjectData turns both this and Interval into 1, so the zeros show that start-up has not
  // already applied the project values.
  EXPECT_EQ(s.iCalcMethod, 0);
  for (int i = 0; i < QuantityCount; ++i) EXPECT_EQ(s.QuantityVisible[i], 0);
}

TEST_F(ProgramStateTest, NewProjectDataGivesEveryProjectValue) {
  // Must stay a reference: the checks after NewProjectData read the changed state through it, and
  // a copy would still hold the old values.
  auto& s = St();
  // A previous project left values everywhere.
  s.ModbusAddress = 5;
  s.iNetConfIndex = 5;
  s.iCalcMethod = 0;
  s.bASMSim = s.ProjectMachinePresent = s.MachineUsable = true;
  s.MeasurementDevice = QStringLiteral("NORMA D4355");
  s.MeasurementDeviceID = QStringLiteral("id");
  s.AcousticBeat = 1;
  s.ComPort = 3;
  s.TransRatio[2] = 7;
  s.ScaleEndValues[3] = 1;
  s.StartTrigger[1] = 2;
  s.TransPrim[0] = 100;
  s.TransSec[1] = 5;
  s.DeviceCaps[1] = true;
  s.Interval = 10;
  s.MarkedBlockLength = 9;
  s.ExportParts[1] = 1;
  s.PrintIt[7] = 0;
  // Alternating values catch errors both ways: an odd code such as 1 has to be switched on, an
  // even one such as 16 switched off.
  for (int i = 0; i < QuantityCount; ++i) s.QuantityVisible[i] = (i % 2 == 0) ? 1 : 0;
  // Codes 14 and 15 keep what the previous project had, so they are set explicitly and to
  // different values.
  s.QuantityVisible[14] = 1;
  s.QuantityVisible[15] = 0;
  s.StartAtSet = 4;
  s.StopAtSet = 9;
  s.PrintSetsOpt = 1;
  s.EvaluationValid = 1;
  s.OnlineSampleState.DeviceIdentified = true;
  s.ProjectFileInfo.MeasureStart = 45000;
  s.ProjectFileInfo.MeasureEnd = 45001;
  s.ProjectFileInfo.MeasureDurationText = QStringLiteral("1 h");
  s.ProjectInfo.ProjectSaved = 45000;
  s.ProjectInfo.PrintDate = 44000;
  s.MachineI.Hersteller = QStringLiteral("ACME");
  s.MachineI.set_ID = 4;
  s.MachineI.Polpaarzahl = 3;
  s.MachineI.Pmech = 1500;
  s.MachineI.Masse = 20;
  s.MachineI.Schaltungsart = QStringLiteral("D");
  s.MachineI.I_CL = QStringLiteral("F");
  s.MachineI.Mreib = true;
  // Unlike TransPrim above, this and the next two values have to survive NewProjectData.
  s.DevTransPrim[0] = 50;
  s.MinInterval = 2;
  s.QuantityScale[1] = 3;

  // The creation time cannot be known exactly, so it is bracketed by two clock readings. The
  // bounds are inclusive because the clock may not advance in between.
  const vb::Date before = vb::Now();
  NewProjectData();
  const vb::Date after = vb::Now();

  EXPECT_EQ(s.ModbusAddress, 5);
  EXPECT_EQ(s.ProjectInfo.ProjectName, QStringLiteral("Neues Projekt"));
  EXPECT_GE(s.ProjectInfo.ProjectCreated, before);
  EXPECT_LE(s.ProjectInfo.ProjectCreated, after);
  EXPECT_EQ(s.ProjectInfo.ProjectSaved, 0.0);
  // The print date is kept although ProjectSaved beside it is cleared.
  EXPECT_EQ(s.ProjectInfo.PrintDate, 44000.0);
  EXPECT_EQ(s.ProjectInfo.ProjectCompany, QStringLiteral("Ihre Firma"));
  EXPECT_EQ(s.ProjectInfo.ProjectEditor, QStringLiteral("Ihr Name"));
  EXPECT_EQ(s.ProjectInfo.ProjectDescription,
            QStringLiteral("Hersteller:\r\nStandort:\r\nEinbaulage:\r\nweitere Angaben:"));
  EXPECT_EQ(s.ProjectFileInfo.MeasureStart, 0.0);
  EXPECT_EQ(s.ProjectFileInfo.MeasureEnd, 0.0);
  EXPECT_EQ(s.ProjectFileInfo.MeasureDurationText, QString());
  EXPECT_EQ(s.iNetConfIndex, 0);

  const MachineData& m = s.MachineI;
  EXPECT_EQ(m.Hersteller, QStringLiteral("ACME"));
  // Cleared machine values are empty optionals, not zeros. Hersteller keeps its text, and
  // Polpaarzahl falls back to 1.
  EXPECT_FALSE(m.set_ID.has_value());
  EXPECT_EQ(m.Polpaarzahl, 1);
  // Gathered in an array so that a failure reports a position, counted from 0: 12 is
  // Schaltungsart, 17 is Masse.
  const bool present[] = {m.Pmech.has_value(),   m.U.has_value(),        m.M.has_value(),   m.n.has_value(),
                          m.I.has_value(),       m.f.has_value(),        m.cosphi.has_value(), m.eta.has_value(),
                          m.Po.has_value(),      m.Uo.has_value(),       m.Io.has_value(),  m.fo.has_value(),
                          m.Schaltungsart.has_value(), m.Rs.has_value(), m.Mkipp_Mn.has_value(),
                          m.Tth.has_value(),     m.I_CL.has_value(),     m.Masse.has_value()};
  for (size_t i = 0; i < std::size(present); ++i) EXPECT_FALSE(present[i]) << "value field " << i;
  EXPECT_FALSE(m.Mreib);

  EXPECT_EQ(s.iCalcMethod, 1);
  EXPECT_FALSE(s.ProjectMachinePresent);
  EXPECT_FALSE(s.MachineUsable);
  EXPECT_FALSE(s.bASMSim);
  EXPECT_EQ(s.MeasurementDevice, QString());
  EXPECT_EQ(s.MeasurementDeviceID, QString());
  EXPECT_EQ(s.AcousticBeat, 0);
  EXPECT_EQ(s.ComPort, 1);
  for (double r : s.TransRatio) EXPECT_EQ(r, 1.0);
  const double ends[6] = {500, 10, 50, 100, 50, 5000};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.ScaleEndValues[i], ends[i]) << i;
  EXPECT_EQ(s.StartTrigger[0], 0.0);
  EXPECT_EQ(s.StartTrigger[1], 0.0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(s.TransPrim[i], 1.0);
    EXPECT_EQ(s.TransSec[i], 1.0);
  }
  for (bool c : s.DeviceCaps) EXPECT_FALSE(c);
  EXPECT_EQ(s.Interval, 1.0);
  EXPECT_EQ(s.MarkedBlockLength, 1);
  EXPECT_EQ(s.ExportParts[0], 1);
  EXPECT_EQ(s.ExportParts[1], 0);
  for (int32_t p : s.PrintIt) EXPECT_EQ(p, 1);

  for (int i = 0; i < QuantityCount; ++i) {
    // Codes 0 to 13 and 37 are switched on for every new project. Code 14 is 1 only because the
    // previous project had it on, and 15 is 0 for the same reason.
    const int32_t expected = (i <= 13 || i == 37) ? 1 : (i == 14) ? 1 : 0;
    EXPECT_EQ(s.QuantityVisible[i], expected) << i;
    EXPECT_EQ(s.QuantityPrinted[i], s.QuantityVisible[i]) << i;
  }
  EXPECT_EQ(s.StartAtSet, 1);
  EXPECT_EQ(s.StopAtSet, 56);
  EXPECT_EQ(s.PrintSetsOpt, 0);
  EXPECT_FALSE(s.OnlineSampleState.DeviceIdentified);
  EXPECT_EQ(s.EvaluationValid, 0);
  // The constants may differ in the last binary places, so they are compared with a small
  // tolerance; assigned values are compared exactly.
  EXPECT_DOUBLE_EQ(s.Pi, M_PI);
  EXPECT_DOUBLE_EQ(s.Sqrt3, std::sqrt(3.0));
  EXPECT_DOUBLE_EQ(s.Ln10, std::log(10.0));

  // Values that pass on to the next project.
  EXPECT_EQ(s.DevTransPrim[0], 50.0);
  EXPECT_EQ(s.MinInterval, 2);
  EXPECT_EQ(s.QuantityScale[1], 3.0);
}

TEST_F(ProgramStateTest, ModbusAddressZeroBecomes33AndWpPartsCarryOver) {
  auto& s = St();
  // Zero counts as no address and is replaced by 33, while a nonzero one is kept, as 7 is further
  // down.
  s.ModbusAddress = 0;
  // The reverse of the previous test's 14 on and 15 off, which shows that the two are carried over
  // and not set to fixed values.
  s.QuantityVisible[14] = 0;
  s.QuantityVisible[15] = 1;
  NewProjectData();
  EXPECT_EQ(s.ModbusAddress, 33);
  EXPECT_EQ(s.QuantityVisible[14], 0);
  EXPECT_EQ(s.QuantityVisible[15], 1);
  EXPECT_EQ(s.QuantityPrinted[15], 1);

  // A second project in the same run keeps them too.
  s.ModbusAddress = 7;
  NewProjectData();
  EXPECT_EQ(s.ModbusAddress, 7);
  EXPECT_EQ(s.QuantityVisible[15], 1);
  EXPECT_EQ(s.QuantityPrinted[14], 0);
}

}  // namespace

}  // namespace program_state_test_file
