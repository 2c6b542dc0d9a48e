// Identification of the project machine's model, its formulas and the
// operating point of a set.
#include <QString>
#include <cmath>
#include <stdexcept>

#include "computation/MachineFormulas.h"
#include "computation/MachineModel.h"
#include "core/MessageText.h"
#include "machine/MachineTestUtil.h"

// This file's names, kept apart from those of the other test files.
namespace machine_model_test_file {

using namespace asmf;

namespace {

class MachineModel : public MachineTest {};

// The expected figures can be followed by hand from 4000 W, 1440 rpm and 50 Hz: the torque is 4000
// / (2 pi * 1440 / 60) = 26.52582, and the synchronous speed for 2 pole pairs is 60 * 50 / 2 =
// 1500.
TEST_F(MachineModel, WorkedExampleIdentifiesTheRatedDeltaMotor) {
  auto& s = St();
  s.MachineI = ExampleMotor();
  // Set beforehand so that the check for 0 further down shows that a successful identification
  // discards the old evaluation.
  s.EvaluationValid = 1;
  ComputeAsmModel();
  ASSERT_EQ(s.AsmErrorCount, 0);
  EXPECT_TRUE(boxes.shown.empty());
  const auto& r = s.AsmResults;
  const auto& m = s.MachineI;
  EXPECT_TRUE(MatchesPrinted(r.Rs_polynom, "1.751259"));
  EXPECT_TRUE(MatchesPrinted(r.Rs_rech, "1.751259"));
  EXPECT_TRUE(MatchesPrinted(*m.M, "26.52582"));
  EXPECT_TRUE(MatchesPrinted(r.Pelec_n, "4828.958"));
  EXPECT_EQ(m.Polpaarzahl, 2);
  EXPECT_DOUBLE_EQ(r.nSyn_n, 1500);
  EXPECT_NEAR(r.Nennschlupf, 0.04, 1E-12);
  EXPECT_TRUE(MatchesPrinted(r.phi_n, "34.9152"));
  EXPECT_TRUE(MatchesPrinted(r.Po_regress, "478.004"));
  EXPECT_TRUE(MatchesPrinted(r.Po_polynom, "485.794"));
  EXPECT_TRUE(MatchesPrinted(r.M_RZM_D_n, "29.93659"));
  EXPECT_TRUE(MatchesPrinted(r.M_RZM_Y_n, "28.32558"));
  // The friction torque is the air-gap torque less the rated torque: 29.93659 - 26.52582 = 3.41077
  // for delta and 28.32558 - 26.52582 = 1.79976 for star. Multiplied by the synchronous angular
  // speed they give the two losses below, whose mean is the 409.234 in Po_RZM.
  EXPECT_TRUE(MatchesPrinted(r.Mreib_D_n, "3.41077"));
  EXPECT_TRUE(MatchesPrinted(r.Mreib_Y_n, "1.79976"));
  EXPECT_TRUE(MatchesPrinted(r.Po_D_n, "535.762"));
  EXPECT_TRUE(MatchesPrinted(r.Po_Y_n, "282.706"));
  EXPECT_TRUE(MatchesPrinted(r.Po_RZM, "409.234"));
  EXPECT_TRUE(MatchesPrinted(r.Po_rech, "485.794"));
  // Rated output over rated input: 4000 / 4828.958 = 0.828336. The motor states no efficiency of
  // its own, so this value is written into the machine data.
  EXPECT_TRUE(MatchesPrinted(*m.eta, "0.828336"));
  // The figure agrees with (828.958 - 485.794 * 0.96^3) / 26.52582^2, where 828.958 is the total
  // loss and 0.96 is 1440 / 1500.
  EXPECT_TRUE(MatchesPrinted(r.k_maschine, "0.567293"));
  EXPECT_TRUE(MatchesPrinted(r.R2, "9.650973"));
  EXPECT_EQ(r.ThermalTimeConstant, 0);
  EXPECT_TRUE(MatchesPrinted(r.Mreib_rech, "3.41077"));
  EXPECT_EQ(r.k_RZM, 1.0);
  const double ends[6] = {1000, 50, 10000, 100, 100, 5000};
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(s.ScaleEndValues[k], ends[k]) << k;
  EXPECT_TRUE(s.MachineUsable);
  EXPECT_EQ(s.EvaluationValid, 0);
  // The two loops together cover all nine flags, so a flag set by mistake fails as well as one
  // that is missing.
  for (int k : {0, 3}) EXPECT_TRUE(s.AsmKnownFlags[k]) << k;
  for (int k : {1, 2, 4, 5, 6, 7, 8}) EXPECT_FALSE(s.AsmKnownFlags[k]) << k;
}

// Walks through machines with different groups of data. A missing group skips its step without an
// error, so the state is preset before several runs to show what a run writes and what it leaves
// alone.
TEST_F(MachineModel, GroupsPresentDecideStepsAndUsability) {
  auto& s = St();
  // Rated data without a connection: no friction torque, usable, scale ends replaced.
  MachineData rated = ExampleMotor();
  rated.Schaltungsart.reset();
  s.MachineI = rated;
  ComputeAsmModel();
  EXPECT_EQ(s.AsmErrorCount, 0);
  EXPECT_EQ(s.AsmResults.Mreib_rech, 0);
  EXPECT_TRUE(s.MachineUsable);
  EXPECT_DOUBLE_EQ(s.ScaleEndValues[0], 1000);

  // No-load data, pole pairs and connection only: Rs 1E-6, scale ends kept.
  for (double& e : s.ScaleEndValues) e = 7;
  MachineData noLoad;
  noLoad.Polpaarzahl = 2;
  noLoad.Schaltungsart = QStringLiteral("Y");
  noLoad.Po = 300;
  noLoad.Uo = 400;
  noLoad.Io = 4;
  noLoad.fo = 50;
  s.MachineI = noLoad;
  // The rated machine above left this true, so it is cleared to make the run set it again.
  s.MachineUsable = false;
  ComputeAsmModel();
  EXPECT_EQ(s.AsmErrorCount, 0);
  // There is no rated power to estimate a resistance from, so the tiny substitute is used in place
  // of 0.
  EXPECT_EQ(s.AsmResults.Rs_rech, 1E-6);
  EXPECT_DOUBLE_EQ(s.AsmResults.nSyn_o, 1500);
  EXPECT_NEAR(s.AsmResults.cosphi_o, 300 / (std::sqrt(3.0) * 400 * 4), 1E-12);
  // The connection is "Y", so the friction torque comes from the star result; the delta motor of
  // the first test uses the delta one.
  EXPECT_DOUBLE_EQ(s.AsmResults.Mreib_rech, s.AsmResults.M_RZM_Y_o);
  EXPECT_TRUE(s.MachineUsable);
  for (double e : s.ScaleEndValues) EXPECT_EQ(e, 7);

  // Mreib set: the friction torque is taken as zero.
  s.MachineI.Mreib = true;
  ComputeAsmModel();
  EXPECT_EQ(s.AsmResults.Mreib_rech, 0);

  // A connection alone: no message, not usable.
  MachineData connOnly;
  connOnly.Schaltungsart = QStringLiteral("D");
  s.MachineI = connOnly;
  // The opposite preset to the one above: a run that finds too little data has to clear the flag,
  // not just leave it.
  s.MachineUsable = true;
  ComputeAsmModel();
  EXPECT_EQ(s.AsmErrorCount, 0);
  EXPECT_FALSE(s.MachineUsable);
  EXPECT_TRUE(boxes.shown.empty());

  // Breakdown ratio without rated data: step 4 skipped.
  s.AsmResults.Kippmoment = 123;
  connOnly.Mkipp_Mn = 2.5;
  s.MachineI = connOnly;
  ComputeAsmModel();
  EXPECT_EQ(s.AsmResults.Kippmoment, 123);

  // Breakdown point, thermal class and a stated time constant.
  MachineData full = ExampleMotor();
  full.Mkipp_Mn = 2.5;
  full.I_CL = QStringLiteral("F");
  full.Masse = 40;
  s.MachineI = full;
  ComputeAsmModel();
  ASSERT_EQ(s.AsmErrorCount, 0);
  // Taken after the run, because the efficiency is derived there; ExampleMotor does not supply it.
  const double eta = *s.MachineI.eta;
  // With a ratio of 2.5 this is 0.04 * (2.5 + 2.2913) = 0.1917. The root needs a ratio of at least
  // 1.
  EXPECT_NEAR(s.AsmResults.Kippschlupf, 0.04 * (2.5 + std::sqrt(2.5 * 2.5 - 1)), 1E-12);
  EXPECT_NEAR(s.AsmResults.Kippmoment, 2.5 * *s.MachineI.M, 1E-9);
  // The divisor is the rated loss, 4000 * (1 - eta) / eta = 828.96, so the result is about 2254.6.
  const double tth = 105 * 445.0 * 40 / (4000 * (1 - eta) / eta);
  EXPECT_NEAR(s.AsmResults.Tth_ICL, tth, 1E-6);
  EXPECT_NEAR(s.AsmResults.ThermalTimeConstant, tth, 1E-6);
  // A stated time constant wins over the one computed from thermal class and mass.
  s.MachineI.Tth = 1800;
  ComputeAsmModel();
  EXPECT_EQ(s.AsmResults.ThermalTimeConstant, 1800);
}

// One case per model message the identification can reach; the first error
// stops the identification with exactly one box.
struct FailureCase {
  const char* name;
  // Serves both as the expected return value of ComputeAsmModel and as the index into the message
  // texts.
  int code;
  // A plain function pointer, so the lambdas in the table cannot capture anything. Each changes a
  // fresh example motor in place.
  void (*change)(MachineData&);
};

const QString kHead = QStringLiteral("Ein Bearbeitungsproblem ist aufgetreten.");

TEST_F(MachineModel, EachReachableMessageStopsTheIdentification) {
  // Each case is built to pass the checks that come before the one it is meant to fail, since the
  // first error ends the run. Pole pairs fail at 250 rpm because 60 * 50 / 250 = 12 is above 10.
  const FailureCase cases[] = {
      {"rated speed 0", 1, [](MachineData& m) { m.n = 0; }},
      {"slip 0 at synchronous speed", 1, [](MachineData& m) { m.n = 1500; }},
      {"rated frequency 0", 1, [](MachineData& m) { m.f = 0; }},
      {"pole pairs above 10", 2, [](MachineData& m) { m.n = 250; }},
      {"no-load voltage 0", 3,
       [](MachineData& m) {
         // The whole motor is replaced, which removes the rated data and leaves only the no-load
         // group to be checked.
         m = MachineData();
         m.Polpaarzahl = 2;
         m.Po = 300;
         m.Uo = 0;
         m.Io = 4;
         m.fo = 50;
       }},
      {"no-load power factor above 1", 3,
       [](MachineData& m) {
         m = MachineData();
         m.Polpaarzahl = 2;
         // 10000 / (sqrt(3) * 400 * 5) is about 2.89, which is no possible power factor.
         m.Po = 10000;
         m.Uo = 400;
         m.Io = 5;
         m.fo = 50;
       }},
      {"scaled no-load loss above rated power", 4,
       [](MachineData& m) {
         // 6000 W exceeds the rated 4000 W, while 10 A stays below 1.5 * 8.5 = 12.75 A, so only
         // the loss is out of range.
         m.Po = 6000;
         m.Uo = 400;
         m.Io = 10;
         m.fo = 50;
       }},
      {"no-load current above 1.5 rated", 4,
       [](MachineData& m) {
         m.I = 10;
         m.Po = 300;
         m.Uo = 400;
         // Just above the limit of 1.5 * 10 = 15 A; the loss of 300 W is harmless here.
         m.Io = 16;
         m.fo = 50;
       }},
      {"no-load power factor above rated", 4,
       [](MachineData& m) {
         m.I = 10;
         m.cosphi = 0.25;
         // The rated input is sqrt(3) * 400 * 10 * 0.25 = 1732 W, so the output is lowered to 1500
         // W to stay below it. The no-load loss of about 1039 W is below that again, which leaves
         // the power factor, 0.3 against 0.25, as the only conflict.
         m.Pmech = 1500;
         m.Po = 0.3 * std::sqrt(3.0) * 400 * 5;
         m.Uo = 400;
         m.Io = 5;
         m.fo = 50;
       }},
      {"no pole pairs for the no-load data", 5,
       [](MachineData& m) {
         m = MachineData();
         m.Po = 300;
         m.Uo = 400;
         m.Io = 4;
         m.fo = 50;
       }},
      {"no-load frequency 5.2 % off", 8,
       [](MachineData& m) {
         m.Po = 300;
         m.Uo = 400;
         m.Io = 4;
         // (50 - 47.4) / 50 = 5.2 %, just past the accepted 5 %.
         m.fo = 47.4;
       }},
  };
  // Indexed by message code. Codes 0, 6 and 7 are empty because no case in the table expects them.
  const QString texts[9] = {
      QString(),
      kHead + QStringLiteral("\rBitte prüfen Sie ihre Bemessungsdaten."),
      kHead + QStringLiteral("\rDie Angabe der Nenndrehzahl ist ungültig."),
      kHead + QStringLiteral("\rBitte prüfen Sie ihre Leerlaufdaten."),
      kHead + QStringLiteral("\rLeerlaufdaten überschreiten interne Toleranzen in Bezug auf die Bemessungsdaten."),
      kHead + QStringLiteral("\rBitte prüfen Sie die Bemessungsdaten und die Angabe der Polpaarzahl."),
      QString(),
      QString(),
      kHead + QStringLiteral("\rLeerlauffrequenz weicht zu stark von den Nennfrequenz ab."),
  };
  auto& s = St();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MachineData m = ExampleMotor();
    c.change(m);
    s.MachineI = m;
    // Presets for the checks at the end of the loop: a failed run must clear this flag but leave
    // the evaluation state and the scale ends as set here.
    s.MachineUsable = true;
    s.EvaluationValid = 1;
    for (double& e : s.ScaleEndValues) e = 7;
    boxes.clear();
    const int16_t code = ComputeAsmModel();
    EXPECT_EQ(s.AsmErrorCount, 1);
    // The model only computes: the message is its caller's to show, once.
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(code, c.code);
    // The run has already taken the code and returned it, so none is left pending. A code left
    // behind would be reported with a later, unrelated calculation.
    EXPECT_EQ(TakeAsmErrorCode(), 0);
    ShowAsmError(code);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // Compared with the written-out text and then with the text table, so a changed table entry is
    // noticed as well as a wrong lookup.
    EXPECT_EQ(boxes.shown[0].text, texts[c.code]);
    EXPECT_EQ(boxes.shown[0].text, LT(u"AsmErrorMessages", c.code));
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Information"));
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
    // A half-identified model must not compute operating points; the scale
    // ends and the evaluation state stay as they were.
    EXPECT_FALSE(s.MachineUsable);
    EXPECT_EQ(s.EvaluationValid, 1);
    for (double e : s.ScaleEndValues) EXPECT_EQ(e, 7);
  }
}

// An error does not roll anything back. The values written up to that point stay in the machine
// data and the results, and callers have to go by the error count or MachineUsable.
TEST_F(MachineModel, FailedStepsKeepTheValuesAlreadyStored) {
  auto& s = St();
  MachineData m = ExampleMotor();
  m.n = 0;
  s.MachineI = m;
  ComputeAsmModel();
  // The field must hold an actual 0; an unset value would not compare equal to 0.0.
  EXPECT_EQ(s.MachineI.M, 0.0);

  m = ExampleMotor();
  m.n = 250;
  s.MachineI = m;
  ComputeAsmModel();
  EXPECT_EQ(s.MachineI.Polpaarzahl, 0);

  // The no-load current check runs after step 2 computed this machine's values.
  m = ExampleMotor();
  m.I = 10;
  m.Po = 300;
  m.Uo = 400;
  m.Io = 16;
  m.fo = 50;
  s.MachineI = m;
  ComputeAsmModel();
  // 300 / (sqrt(3) * 400 * 16) is about 0.027. Finding it here shows that step 2 had finished
  // before the current check stopped the run.
  EXPECT_NEAR(s.AsmResults.cosphi_o, 300 / (std::sqrt(3.0) * 400 * 16), 1E-12);

  // Too much no-load loss: Po_rech keeps the scaled loss, eta is not derived.
  m = ExampleMotor();
  m.Po = 6000;
  m.Uo = 400;
  m.Io = 10;
  m.fo = 50;
  s.MachineI = m;
  ComputeAsmModel();
  // The voltage and frequency of the no-load data equal the rated ones, so scaling leaves the 6000
  // W unchanged.
  EXPECT_DOUBLE_EQ(s.AsmResults.Po_rech, 6000);
  EXPECT_FALSE(s.MachineI.eta.has_value());

  // The power-factor check compares this machine's values only.
  m = ExampleMotor();
  m.I = 10;
  // The same data as the failing power-factor case except for 0.85 in place of 0.25. The no-load
  // value of 0.3 is now below it, and results left by the runs above must not cause an error.
  m.cosphi = 0.85;
  m.Pmech = 1500;
  m.Po = 0.3 * std::sqrt(3.0) * 400 * 5;
  m.Uo = 400;
  m.Io = 5;
  m.fo = 50;
  s.MachineI = m;
  boxes.clear();
  ComputeAsmModel();
  EXPECT_EQ(s.AsmErrorCount, 0);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(s.MachineUsable);
}

// An unknown step number is counted, so a caller that looks at AsmErrorCount notices it, but the
// user sees no box.
TEST_F(MachineModel, UnknownStepCountsAnErrorSilently) {
  AsmCalcStep(9);
  EXPECT_EQ(St().AsmErrorCount, 1);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MachineModel, FormulaExamples) {
  MachineData m;
  m.f = 50;
  m.n = 1450;
  m.Pmech = 5500;
  // 60 * 50 / 1450 = 2.07 gives 2. A motor runs below synchronous speed, so the fraction is
  // dropped; a generator runs above it, so its quotient falls short of the whole number.
  EXPECT_EQ(CalcPolePairs(m), 2);
  m.Pmech = -5500;
  m.n = 1520;
  EXPECT_EQ(CalcPolePairs(m), 2);  // generator: Int(1.97) + 1
  EXPECT_EQ(St().AsmErrorCount, 0);
  m.Pmech = 5500;
  m.n = 250;
  EXPECT_EQ(CalcPolePairs(m), 0);
  EXPECT_EQ(St().AsmErrorCount, 1);
  EXPECT_EQ(TakeAsmErrorCode(), 2);
  // The formulas add to this count but do not reset it, so the test clears it before the next
  // group.
  St().AsmErrorCount = 0;

  // The accepted range ends just below 0.5: 0.49 passes, while 750 rpm gives exactly 0.5 and is
  // refused like a slip of 0. These two refusals make up the count of 2.
  m.n = 1500 * (1 - 0.49);
  EXPECT_NEAR(CalcRatedSlip(m, 1500), 0.49, 1E-12);
  m.n = 1500 * 1.2;
  EXPECT_NEAR(CalcRatedSlip(m, 1500), -0.2, 1E-12);  // generator slip
  EXPECT_EQ(St().AsmErrorCount, 0);
  m.n = 750;
  EXPECT_EQ(CalcRatedSlip(m, 1500), 0);  // abs(s) = 0.5
  m.n = 1500;
  EXPECT_EQ(CalcRatedSlip(m, 1500), 0);  // s = 0
  EXPECT_EQ(St().AsmErrorCount, 2);
  St().AsmErrorCount = 0;

  MachineData poly;
  poly.Polpaarzahl = 2;
  poly.Pmech = 132000;
  // 132 kW is the last power the polynomial covers; one watt more gives 0, which callers take as
  // "use the estimate".
  EXPECT_TRUE(MatchesPrinted(CalcNoLoadLossPolynomial(poly), "2866.37"));
  poly.Pmech = 132001;
  EXPECT_EQ(CalcNoLoadLossPolynomial(poly), 0);
  // One value for each number of pole pairs from 1 to 4. With 5 there is no polynomial, and only
  // the estimate still gives a loss.
  const char* at5500[4] = {"408.55", "596.70", "849.47", "544.13"};
  poly.Pmech = 5500;
  for (int p = 1; p <= 4; ++p) {
    poly.Polpaarzahl = static_cast<int16_t>(p);
    EXPECT_TRUE(MatchesPrinted(CalcNoLoadLossPolynomial(poly), at5500[p - 1])) << p;
  }
  poly.Polpaarzahl = 5;
  EXPECT_EQ(CalcNoLoadLossPolynomial(poly), 0);
  EXPECT_TRUE(MatchesPrinted(CalcNoLoadLossEstimate(poly), "606.96"));

  MachineData rs;
  rs.Pmech = 1000;
  EXPECT_TRUE(MatchesPrinted(CalcStatorResistanceEstimate(rs), "9.57065"));
  rs.Pmech = 5500;
  EXPECT_TRUE(MatchesPrinted(CalcStatorResistanceEstimate(rs), "1.2210"));
  // Above about 600 kW the polynomial turns negative (about -0.0040 Ohm at
  // 1000 kW): the estimate is the resistance used when none is known.
  rs.Pmech = 1000000;
  EXPECT_EQ(CalcStatorResistanceEstimate(rs), 1E-6);
  rs.Pmech.reset();
  // Without a rated power the estimate is 0, but GetStatorResistance replaces that by 1E-6. A
  // stated resistance is taken before either of them.
  EXPECT_EQ(CalcStatorResistanceEstimate(rs), 0);
  EXPECT_EQ(GetStatorResistance(rs), 1E-6);
  rs.Rs = 2.5;
  EXPECT_EQ(GetStatorResistance(rs), 2.5);

  // Equal voltages leave the plain frequency ratio, 1000 * 60 / 50 = 1200. At half the voltage the
  // result agrees with 1000 * 0.5^2 * 1.2^0.5 = 273.86. A reference voltage of 0 gives 0 and no
  // division.
  EXPECT_DOUBLE_EQ(ScaleByVoltageFrequency(1000, 400, 400, 60, 50), 1200);
  EXPECT_TRUE(MatchesPrinted(ScaleByVoltageFrequency(1000, 200, 400, 60, 50), "273.86"));
  EXPECT_EQ(ScaleByVoltageFrequency(1000, 400, 0, 60, 50), 0);

  // A motor divides mechanical by electrical power, a generator the other way round: 4200 / 5000 =
  // 0.84. The third case has an input of 400 below its no-load loss of 500 and yields 0.
  EXPECT_TRUE(MatchesPrinted(CalcEfficiency(5000, 5900, 0), "0.847"));
  EXPECT_DOUBLE_EQ(CalcEfficiency(-5000, -4200, 0), 0.84);
  EXPECT_EQ(CalcEfficiency(5000, 400, 500), 0);

  // A phase angle or a resistance of exactly 0 gives no torque at all. This is why an unknown
  // resistance has to be passed on as 1E-6 and not as 0.
  EXPECT_EQ(TorqueSpaceVector(400, 8.5, 50, 0, 2, 1.75, QStringLiteral("D")), 0);
  EXPECT_EQ(TorqueSpaceVector(400, 8.5, 50, 34.9, 2, 0, QStringLiteral("D")), 0);

  // The ends of the arc cosine and the cases without a real value give 0.
  EXPECT_EQ(AcosDeg(1), 0);
  EXPECT_EQ(AcosDeg(-1), 180);
  EXPECT_NEAR(AcosDeg(0.5), 60, 1E-9);
  MachineData k;
  // Below 1 the root of 0.8^2 - 1 would be taken of a negative number.
  k.Mkipp_Mn = 0.8;
  EXPECT_EQ(CalcBreakdownSlip(k, 0.04), 0);
  MachineData th;
  th.Pmech = 4000;
  // An efficiency of 1 means no losses, and the time constant would be divided by 0.
  th.eta = 1;
  th.Masse = 40;
  th.I_CL = QStringLiteral("F");
  EXPECT_EQ(CalcThermalTimeConstant(th), 0);

  EXPECT_DOUBLE_EQ(DifferenceMagnitude(5000, -4000), 9000);
  EXPECT_DOUBLE_EQ(DifferenceMagnitude(5000, 4000), 1000);
}

TEST_F(MachineModel, RatedNoLoadLossChecksFrequencyAndPower) {
  auto& s = St();
  // No identification runs in this test, so the results it would have left are filled in by hand.
  s.AsmResults.Pelec_n = 4828.958;
  MachineData m = ExampleMotor();
  m.Po = 300;
  m.Uo = 400;
  m.Io = 4;
  m.fo = 47.5;  // exactly 5 % off: accepted
  // The voltages are equal, so only the frequency ratio counts: 300 * 50 / 47.5 = 315.79.
  const double expected = 300 * std::pow(50 / 47.5, 1.0);
  EXPECT_NEAR(GetRatedNoLoadLoss(m), expected, 1E-9);
  EXPECT_EQ(s.AsmErrorCount, 0);
  m.fo = 47.4;
  // The scaled loss, about 316.46, is returned in spite of the error, so the return value alone
  // does not show the failure.
  EXPECT_NEAR(GetRatedNoLoadLoss(m), 300 * 50 / 47.4, 1E-9);  // returned after the error
  EXPECT_EQ(s.AsmErrorCount, 1);
  EXPECT_EQ(TakeAsmErrorCode(), 8);

  // Without no-load data: the polynomial, or the estimate when that is 0.
  s.AsmErrorCount = 0;
  m.Po.reset();
  // 0 stands for "no polynomial value", for example with more than 4 pole pairs, and sends the
  // function to the estimate.
  s.AsmResults.Po_polynom = 0;
  s.AsmResults.Po_regress = 478;
  EXPECT_EQ(GetRatedNoLoadLoss(m), 478);
  s.AsmResults.Po_polynom = 485;
  EXPECT_EQ(GetRatedNoLoadLoss(m), 485);
}

TEST_F(MachineModel, LoadLossCoefficientDropsANegativeNoLoadTerm) {
  MachineData m = ExampleMotor();
  m.M = 26.52582;
  // The no-load loss is passed by reference and may be changed. 2000 W would leave a negative load
  // loss, so it is set to 0 and the whole 4828.958 - 4000 = 828.958 counts as load loss.
  double po = 2000;  // more than the rated losses
  const double k = LoadLossCoefficient(m, 4828.958, po, 1500);
  EXPECT_EQ(po, 0);
  EXPECT_NEAR(k, 828.958 / (26.52582 * 26.52582), 1E-12);
  // A torque of 0 would be a divisor of 0; the coefficient is then 0.
  m.M = 0;
  po = 100;
  EXPECT_EQ(LoadLossCoefficient(m, 4828.958, po, 1500), 0);
}

// ---- operating point ------------------------------------------------------

struct PointCase {
  double U, I, f, P, phi;
  // 0 selects the space-vector method, reported as "V", and 1 the power balance, reported as "P".
  int16_t method;
  // Expected values as printed text, which MatchesPrinted compares within the tolerance given in
  // the loop.
  const char *M, *n, *Pmech, *eta;
};

TEST_F(MachineModel, OperatingPointsOfTheExampleMachine) {
  auto& s = St();
  s.MachineI = ExampleMotor();
  ComputeAsmModel();
  ASSERT_EQ(s.AsmErrorCount, 0);
  // Three load points, each by both methods. At the rated point the two nearly agree, 26.5258
  // against 26.5221, while at part load they differ clearly. In each row the efficiency is Pmech
  // over P, for example 1812.6 / 2500 = 0.725.
  const PointCase cases[] = {
      {400, 8.5, 50, 4828.96, 34.915, 0, "26.5258", "1440.00", "4000.0", "0.82834"},
      {400, 8.5, 50, 4828.96, 34.915, 1, "26.5221", "1440.01", "3999.5", "0.82822"},
      {400, 5.0, 50, 2500, 45.573, 0, "11.7477", "1473.43", "1812.6", "0.72505"},
      {400, 5.0, 50, 2500, 45.573, 1, "12.6574", "1471.37", "1950.3", "0.78011"},
      {380, 8.0, 50, 4500, 35, 0, "23.3343", "1441.52", "3522.4", "0.78276"},
      {380, 8.0, 50, 4500, 35, 1, "24.9773", "1437.40", "3759.7", "0.83548"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("U %1 P %2 method %3").arg(c.U).arg(c.P).arg(c.method).toStdString());
    ComputeAsmOperatingPoint(c.U, c.I, c.f, c.P, c.phi, c.method);
    const auto& op = s.AsmOperatingPoint;
    EXPECT_TRUE(MatchesPrinted(op.M, c.M, 1E-4));
    EXPECT_TRUE(MatchesPrinted(op.n, c.n, 1E-4));
    EXPECT_TRUE(MatchesPrinted(op.Pmech, c.Pmech, 1E-4));
    EXPECT_TRUE(MatchesPrinted(op.eta, c.eta, 1E-4));
    EXPECT_EQ(op.Method, c.method == 0 ? QStringLiteral("V") : QStringLiteral("P"));
    EXPECT_EQ(op.U_sum, c.U);
    EXPECT_EQ(op.phi_sum, c.phi);
    EXPECT_EQ(s.AsmErrorCount, 0);
    // The machine has rated data, so the correction factor stays at 1 for all points.
    EXPECT_EQ(s.AsmResults.k_RZM, 1.0);
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MachineModel, OperatingPointEdgeCases) {
  auto& s = St();
  s.MachineI = ExampleMotor();
  ComputeAsmModel();
  ASSERT_EQ(s.AsmErrorCount, 0);
  const auto& op = s.AsmOperatingPoint;

  // No voltage: speed, power and efficiency 0; the power balance gives no torque.
  for (int16_t method : {0, 1}) {
    ComputeAsmOperatingPoint(0, 5, 50, 1000, 40, method);
    EXPECT_EQ(op.n, 0) << method;
    EXPECT_EQ(op.Pmech, 0) << method;
    EXPECT_EQ(op.eta, 0) << method;
  }
  EXPECT_EQ(op.M, 0);

  // Nearly idling, P below the no-load loss: the smaller root, a small
  // negative torque, and no efficiency.
  ComputeAsmOperatingPoint(400, 3, 50, 100, 80, 1);
  EXPECT_LT(op.M, 0);
  EXPECT_LT(std::fabs(op.M), 0.1 * *s.MachineI.M);
  EXPECT_EQ(op.eta, 0);

  // A current of at most 0.01 A: the friction torque is not subtracted.
  ComputeAsmOperatingPoint(400, 0.01, 50, 1, 80, 0);
  // The same pole pairs, resistance and connection as the identified machine, so any friction
  // torque taken off would show as a difference.
  const double bare = TorqueSpaceVector(400, 0.01, 50, 80, 2, s.AsmResults.Rs_rech, QStringLiteral("D"));
  EXPECT_DOUBLE_EQ(op.M, bare);

  // Generator point: eta = P / Pmech.
  ComputeAsmOperatingPoint(400, 8.5, 50, -4000, 150, 0);
  // Fatal, because the next line divides by this power and its expectation holds only for a
  // generator.
  ASSERT_LT(op.Pmech, 0);
  EXPECT_DOUBLE_EQ(op.eta, -4000 / op.Pmech);

  // A method other than 0 or 1 is a programming error and throws; it is not counted as a model
  // error.
  EXPECT_THROW(ComputeAsmOperatingPoint(400, 8.5, 50, 4000, 30, 2), std::out_of_range);
}

// Pole pairs and connection alone are enough for a usable machine. With neither rated nor no-load
// data there is no friction torque, so a fixed factor on the torque takes its place.
TEST_F(MachineModel, SpaceVectorWithoutRatedOrNoLoadData) {
  auto& s = St();
  MachineData m;
  m.Polpaarzahl = 2;
  m.Schaltungsart = QStringLiteral("Y");
  s.MachineI = m;
  ComputeAsmModel();
  ASSERT_EQ(s.AsmErrorCount, 0);
  ASSERT_TRUE(s.MachineUsable);
  const auto& op = s.AsmOperatingPoint;
  ComputeAsmOperatingPoint(400, 8, 50, 4000, 30, 0);
  // 0.95 lowers the torque of a motor; the generator point with negative P gets 1.05.
  EXPECT_EQ(s.AsmResults.k_RZM, 0.95);
  EXPECT_EQ(s.AsmResults.Mreib_rech, 0);
  // No rated slip is known, so the speed is the synchronous one, 60 * 50 / 2.
  EXPECT_DOUBLE_EQ(op.n, 1500);
  EXPECT_DOUBLE_EQ(op.M, 0.95 * TorqueSpaceVector(400, 8, 50, 30, 2, 1E-6, QStringLiteral("Y")));
  ComputeAsmOperatingPoint(400, 8, 50, -4000, 150, 0);
  EXPECT_EQ(s.AsmResults.k_RZM, 1.05);
  // Mreib set: the identification's factor stays.
  s.MachineI.Mreib = true;
  // Needed to bring the factor back to 1, since the generator point above left 1.05 in the
  // results.
  ComputeAsmModel();
  ComputeAsmOperatingPoint(400, 8, 50, 4000, 30, 0);
  EXPECT_EQ(s.AsmResults.k_RZM, 1.0);
}

// A 1 MW, 6 kV, 4-pole star motor with rated data only: the resistance
// estimate would be negative, and a negative resistance turns the sign of the
// space-vector torque (efficiencies of several times 1 followed).
TEST_F(MachineModel, LargeMachineWithoutStatorResistanceUsesTheUnknownResistance) {
  auto& s = St();
  MachineData m;
  m.Hersteller = QStringLiteral("1 MW 6 kV");
  m.Pmech = 1000000;
  m.U = 6000;
  m.I = 112;
  m.cosphi = 0.88;
  m.f = 50;
  m.n = 1490;
  m.Schaltungsart = QStringLiteral("Y");
  s.MachineI = m;
  ComputeAsmModel();
  ASSERT_EQ(s.AsmErrorCount, 0);
  ASSERT_EQ(s.MachineI.Polpaarzahl, 2);
  // The substitute already appears in the polynomial's own result, so no later step sees the
  // negative estimate.
  EXPECT_EQ(s.AsmResults.Rs_polynom, 1E-6);
  EXPECT_EQ(s.AsmResults.Rs_rech, 1E-6);
  EXPECT_GT(s.AsmResults.M_RZM_Y_n, 0);

  const auto& op = s.AsmOperatingPoint;
  struct Point {
    const char* name;
    double I, P;
  } points[] = {{"half load", 62, 520000}, {"no load", 30, 25000}};
  for (const Point& p : points) {
    const double phi = std::acos(p.P / (std::sqrt(3.0) * 6000 * p.I)) * 180 / M_PI;
    ComputeAsmOperatingPoint(6000, p.I, 50, p.P, phi, 0);
    EXPECT_GT(op.M, 0) << p.name;
    // Both points carry less than rated load, so the speed must lie between the rated 1490 and the
    // synchronous 1500.
    EXPECT_GT(op.n, 1490) << p.name;
    EXPECT_LT(op.n, 1500) << p.name;
    EXPECT_GT(op.eta, 0) << p.name;
    EXPECT_LT(op.eta, 1) << p.name;
  }
}

// The air-gap torque does not depend on the sign of the stored phase angle
// (a capacitive reading); results for positive angles are those of the
// load angle arctan(psiA / psiB).
TEST_F(MachineModel, SpaceVectorTorqueIsTheSameForBothSignsOfThePhaseAngle) {
  auto& s = St();
  s.MachineI = ExampleMotor();
  ComputeAsmModel();
  ASSERT_EQ(s.AsmErrorCount, 0);
  const auto& op = s.AsmOperatingPoint;
  for (double phi : {34.915, -34.915}) {
    ComputeAsmOperatingPoint(400, 8.5, 50, 4828.96, phi, 0);
    EXPECT_TRUE(MatchesPrinted(op.M, "26.5258", 1E-4)) << phi;
    EXPECT_TRUE(MatchesPrinted(op.n, "1440.00", 1E-4)) << phi;
    EXPECT_TRUE(MatchesPrinted(op.eta, "0.82834", 1E-4)) << phi;
  }

  // The load angle as arctan(psiA / psiB), which holds for psiB > 0.
  auto positiveAngleTorque = [](double U, double I, double f, double phi, int p, double R, bool star) {
    // Peak values for one winding: in star the line voltage is divided by sqrt(3), in delta the
    // line current.
    double uHat = std::sqrt(2.0) * U, iHat = std::sqrt(2.0) * I;
    if (star)
      uHat /= std::sqrt(3.0);
    else
      iHat /= std::sqrt(3.0);
    const double w = 2 * M_PI * f, ph = phi * M_PI / 180;
    const double a = (uHat - R * iHat * std::cos(ph)) / w, b = R * iHat * std::sin(ph) / w;
    // atan sees only the quotient and cannot tell the quadrant. That is enough here because b is
    // positive for R above 0 and angles between 0 and 180 degrees.
    const double delta = std::atan(a / b) * 180 / M_PI;
    return 1.5 * std::sqrt(a * a + b * b) * iHat * std::sin((delta - phi) * M_PI / 180) * p;
  };
  for (const char* conn : {"Y", "D"}) {
    const bool star = conn[0] == 'Y';
    // From almost no resistance to an extreme one: at 5000 the voltage drop exceeds the supply for
    // the angles below 90 degrees, so a turns negative while b stays positive.
    for (double R : {1E-6, 0.05, 1.7513, 40.0, 5000.0}) {
      // 0 and 180 degrees are left out, since the reference formula needs a positive sine and the
      // function returns 0 for an angle of 0.
      for (double phi : {0.5, 10.0, 34.915, 60.0, 89.0, 120.0, 150.4, 179.0}) {
        const QString c = QString::fromLatin1(conn);
        const double plus = TorqueSpaceVector(400, 8.5, 50, phi, 2, R, c);
        // The tolerance grows with the torque and is at least 1E-9, so it works for results near 0
        // as well as for large ones.
        EXPECT_NEAR(plus, positiveAngleTorque(400, 8.5, 50, phi, 2, R, star), 1E-9 * (1 + std::fabs(plus)))
            << conn << " R " << R << " phi " << phi;
        EXPECT_NEAR(TorqueSpaceVector(400, 8.5, 50, -phi, 2, R, c), plus, 1E-9 * (1 + std::fabs(plus)))
            << conn << " R " << R << " phi " << phi;
      }
    }
  }
}

}  // namespace

}  // namespace machine_model_test_file
