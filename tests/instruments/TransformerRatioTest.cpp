// The external transformers of every instrument name against its simulated
// instrument. Each name reads one sample with both ratios 1 and one with a
// voltage transformer 10 000 V / 100 V and a current transformer 25 A / 5 A
// (ratios 100 and 5, set as a measurement start sets them); between the two,
// each value the name stores must change by the factor of its kind: voltages
// by 100, currents by 5, powers and energies by 500, frequency, angle and
// power factor not at all. Every other value of the sample stays as it was.
#include <QByteArray>
#include <QString>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DeviceNames.h"
#include "core/ProgramState.h"
#include "instruments/DeviceCommands.h"
#include "instruments/DeviceDispatcher.h"
#include "instruments/InstrumentTable.h"
#include "instruments/iskra/IskraProtocol.h"
#include "measurement/InstrumentPage.h"
#include "support/SimDriverRig.h"
#include "support/SimInstrument.h"
#include "support/SimNanovip.h"
#include "support/SimNorma.h"
#include "support/SimWt130.h"
#include "support/SimY2535.h"

// This file's names, kept apart from those of the other test files.
namespace transformer_ratio_test_file {

namespace {

constexpr double kVoltageRatio = 10000.0 / 100.0;
constexpr double kCurrentRatio = 25.0 / 5.0;
// What a value of the sample holds before a read.
constexpr double kUntouched = -777.25;

enum class Kind { Voltage, Current, Power, Unscaled };

double FactorOf(Kind k) {
  switch (k) {
    case Kind::Voltage: return kVoltageRatio;
    case Kind::Current: return kCurrentRatio;
    case Kind::Power: return kVoltageRatio * kCurrentRatio;
    default: return 1.0;
  }
}

const char* KindText(Kind k) {
  switch (k) {
    case Kind::Voltage: return "the voltage ratio";
    case Kind::Current: return "the current ratio";
    case Kind::Power: return "both ratios";
    default: return "no ratio";
  }
}

struct Field {
  double SetRecord::*member;
  const char* name;
};
#define KORV_FIELD(f) Field{&SetRecord::f, #f}

// Every number of a sample.
const Field kAllFields[] = {
    KORV_FIELD(U_sum),      KORV_FIELD(U_1),          KORV_FIELD(U_2),         KORV_FIELD(U_3),
    KORV_FIELD(I_sum),      KORV_FIELD(I_1),          KORV_FIELD(I_2),         KORV_FIELD(I_3),
    KORV_FIELD(I_N),        KORV_FIELD(f_sum),        KORV_FIELD(P_sum),       KORV_FIELD(P_1),
    KORV_FIELD(P_2),        KORV_FIELD(P_3),          KORV_FIELD(S_sum),       KORV_FIELD(S_1),
    KORV_FIELD(S_2),        KORV_FIELD(S_3),          KORV_FIELD(Q_sum),       KORV_FIELD(Q_1),
    KORV_FIELD(Q_2),        KORV_FIELD(Q_3),          KORV_FIELD(cosphi_sum),  KORV_FIELD(cosphi_1),
    KORV_FIELD(cosphi_2),   KORV_FIELD(cosphi_3),     KORV_FIELD(phi_sum),     KORV_FIELD(phi_1),
    KORV_FIELD(phi_2),      KORV_FIELD(phi_3),        KORV_FIELD(t),           KORV_FIELD(n),
    KORV_FIELD(M),          KORV_FIELD(Pmech),        KORV_FIELD(eta),         KORV_FIELD(Wp),
    KORV_FIELD(Wp_plus),    KORV_FIELD(Wp_minus),     KORV_FIELD(Wq),          KORV_FIELD(Wp_abs),
    KORV_FIELD(Wp_plus_abs), KORV_FIELD(Wp_minus_abs), KORV_FIELD(Wq_abs),     KORV_FIELD(Wq_plus_abs),
    KORV_FIELD(Wq_minus_abs), KORV_FIELD(Wp_rel),     KORV_FIELD(Wp_plus_rel), KORV_FIELD(Wp_minus_rel),
    KORV_FIELD(Wq_rel),     KORV_FIELD(Wq_plus_rel),  KORV_FIELD(Wq_minus_rel),
};

struct Stored {
  Field field;
  Kind kind;
};
using StoredList = std::vector<Stored>;

StoredList Join(std::initializer_list<StoredList> parts) {
  StoredList all;
  for (const StoredList& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The sums every name but the voltage-only one stores.
const StoredList kSums = {
    {KORV_FIELD(U_sum), Kind::Voltage},       {KORV_FIELD(I_sum), Kind::Current},
    {KORV_FIELD(P_sum), Kind::Power},         {KORV_FIELD(S_sum), Kind::Power},
    {KORV_FIELD(Q_sum), Kind::Power},         {KORV_FIELD(f_sum), Kind::Unscaled},
    {KORV_FIELD(cosphi_sum), Kind::Unscaled}, {KORV_FIELD(phi_sum), Kind::Unscaled},
};
const StoredList kNeutral = {{KORV_FIELD(I_N), Kind::Current}};
const StoredList kEnergies = {
    {KORV_FIELD(Wp_abs), Kind::Power}, {KORV_FIELD(Wp_plus_abs), Kind::Power}, {KORV_FIELD(Wp_minus_abs), Kind::Power},
    {KORV_FIELD(Wq_abs), Kind::Power}, {KORV_FIELD(Wq_plus_abs), Kind::Power}, {KORV_FIELD(Wq_minus_abs), Kind::Power},
};
const StoredList kPhaseVoltages = {
    {KORV_FIELD(U_1), Kind::Voltage}, {KORV_FIELD(U_2), Kind::Voltage}, {KORV_FIELD(U_3), Kind::Voltage}};
const StoredList kPhases = {
    {KORV_FIELD(I_1), Kind::Current},     {KORV_FIELD(I_2), Kind::Current},     {KORV_FIELD(I_3), Kind::Current},
    {KORV_FIELD(P_1), Kind::Power},       {KORV_FIELD(P_2), Kind::Power},       {KORV_FIELD(P_3), Kind::Power},
    {KORV_FIELD(Q_1), Kind::Power},       {KORV_FIELD(Q_2), Kind::Power},       {KORV_FIELD(Q_3), Kind::Power},
    {KORV_FIELD(S_1), Kind::Power},       {KORV_FIELD(S_2), Kind::Power},       {KORV_FIELD(S_3), Kind::Power},
    {KORV_FIELD(cosphi_1), Kind::Unscaled}, {KORV_FIELD(cosphi_2), Kind::Unscaled}, {KORV_FIELD(cosphi_3), Kind::Unscaled},
    {KORV_FIELD(phi_1), Kind::Unscaled},  {KORV_FIELD(phi_2), Kind::Unscaled},  {KORV_FIELD(phi_3), Kind::Unscaled},
};
#undef KORV_FIELD

// The WT130 with a lagging load: 30 degrees (1Ø2W by its "G" sense, the
// three-phase wirings by a negative sign field, so -30 there).
std::unique_ptr<SimResponder> Wt130(bool threePhase) {
  auto m = std::make_unique<Wt130Responder>();
  m->threePhase = threePhase;
  m->angle = 30;
  m->angleSense = 'G';
  m->signField = -1.5;
  return m;
}

// The 2535 with its own scaling switched on (voltage 2, current 0.5), which
// command 4 reads when the measurement starts.
std::unique_ptr<SimResponder> Y2535(int wiring) {
  auto m = std::make_unique<Y2535Responder>();
  m->wiring = wiring;
  m->status = "MDL2535,SC1,KV02.00,KA0.500";
  return m;
}

// The ISKRA on a slightly unbalanced three-phase load: every value register
// answers (each wiring reads its own), the phases differ, one phase's
// reactive power is capacitive.
std::unique_ptr<SimResponder> Iskra() {
  auto m = std::make_unique<IskraResponder>();
  auto& v = m->values;
  using namespace iskra;
  v[MActiveEnergyPos] = "  5000.00000 Wh";
  v[MReactiveEnergyPos] = "   2000.000varh";
  v[MActiveEnergyNeg] = "  1000.00000 Wh";
  v[MReactiveEnergyNeg] = "    500.000varh";
  const char* active[] = {"5975.58 W", "1981.20 W", "1995.10 W", "1999.28 W"};
  const char* reactive[] = {"3450.0 var L", "1150.0 var L", "1140.0 var L", "1160.0 var C"};
  const char* apparent[] = {"6900.0 VA", "2310.0 VA", "2290.0 VA", "2300.0 VA"};
  const char* factor[] = {"0.866025", "0.857000", "0.871000", "0.870000"};
  const char* angle[] = {" 30.0  ", " 31.0  ", " 29.4  ", " 29.6  "};
  const char* current[] = {" 30.00 A", " 10.10 A", "  9.90 A", " 10.00 A"};
  const char* lineToNeutral[] = {"230.0 V", "231.0 V", "229.0 V", "230.0 V"};
  const char* lineToLine[] = {"398.4 V", "399.1 V", "397.6 V", "398.5 V"};
  for (int k = 0; k < 4; ++k) {
    v[MActivePower + k] = active[k];
    v[MReactivePower + k] = reactive[k];
    v[MApparentPower + k] = apparent[k];
    v[MPowerFactor + k] = factor[k];
    v[MAngle + k] = angle[k];
    v[MCurrent + k] = current[k];
    v[MVoltageLN + k] = lineToNeutral[k];
    v[MVoltageLL + k] = lineToLine[k];
  }
  v[MNeutralCurrent] = "  0.52 A";
  v[MFrequency] = " 50.00 Hz";
  return m;
}

struct RatioCase {
  const char* id;  // the test's name
  const char16_t* device;
  int16_t conf;  // iNetConfIndex
  std::function<std::unique_ptr<SimResponder>()> instrument;
  StoredList stored;
};

const RatioCase kCases[] = {
    {"WT130_1P2W", DevNameWT130_1P2W, 0, [] { return Wt130(false); }, kSums},
    // A three-phase net measured on one phase: the sums are extrapolated
    // after the ratios.
    {"WT130_1P2W_OnThreePhaseNet", DevNameWT130_1P2W, 1, [] { return Wt130(false); }, kSums},
    {"WT130_3P3W", DevNameWT130_3P3W, 2, [] { return Wt130(true); }, kSums},
    {"WT130_3P4W", DevNameWT130_3P4W, 2, [] { return Wt130(true); }, kSums},
    {"Y2535_1P2W", DevName2535_1P2W, 0, [] { return Y2535(1); }, kSums},
    {"Y2535_1P2W_OnThreePhaseNet", DevName2535_1P2W, 1, [] { return Y2535(1); }, kSums},
    {"Y2535_3P3W", DevName2535_3P3W, 2, [] { return Y2535(3); }, kSums},
    {"Y2535_3P4W", DevName2535_3P4W, 2, [] { return Y2535(4); }, kSums},
    {"Nanovip_1P2W", DevNameNanovip_1P2W, 0, [] { return std::make_unique<NanovipResponder>(); }, kSums},
    {"Nanovip_3P3W", DevNameNanovip_3P3W, 2, [] { return std::make_unique<NanovipResponder>(); }, kSums},
    {"Norma_1P2W", DevNameNorma_1P2W, 0, [] { return std::make_unique<NormaResponder>(); }, kSums},
    {"Norma_3P4W", DevNameNorma_3P4W, 2, [] { return std::make_unique<NormaResponder>(); }, kSums},
    {"Iskra_1b", DevNameIskra_1b, 0, Iskra, kSums},
    {"Iskra_3u", DevNameIskra_3u, 2, Iskra, kSums},
    {"Iskra_4u", DevNameIskra_4u, 2, Iskra, kSums},
    {"Iskra_3b", DevNameIskra_3b, 2, Iskra, kSums},
    {"Iskra_4b", DevNameIskra_4b, 2, Iskra, kSums},
    {"Iskra_1bRec", DevNameIskra_1bRec, 3, Iskra, Join({kSums, kNeutral, kEnergies})},
    {"Iskra_4uRecLN", DevNameIskra_4uRecLN, 4, Iskra, Join({kSums, kPhaseVoltages, kPhases, kNeutral, kEnergies})},
    {"Iskra_4uRecLL", DevNameIskra_4uRecLL, 5, Iskra, Join({kSums, kPhaseVoltages, kPhases, kNeutral, kEnergies})},
    {"Iskra_VoltageOnly", DevNameIskra_VoltageOnly, 6, Iskra,
     Join({{{{&SetRecord::U_sum, "U_sum"}, Kind::Voltage}, {{&SetRecord::f_sum, "f_sum"}, Kind::Unscaled}},
           kPhaseVoltages})},
};

class TransformerRatioTest : public DriverRigTest, public ::testing::WithParamInterface<RatioCase> {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    StartRig(GetParam().instrument(), QString::fromUtf16(GetParam().device));
    St().iNetConfIndex = GetParam().conf;
  }

  // One sample as a measurement takes it with these transformers: the ratios
  // applied and command 4 sent when it starts, then command 5.
  SetRecord ReadWith(double uPrim, double uSec, double iPrim, double iSec) {
    auto& s = St();
    s.TransPrim[0] = uPrim;
    s.TransSec[0] = uSec;
    s.TransPrim[1] = iPrim;
    s.TransSec[1] = iSec;
    ApplyTransformerRatios();
    EXPECT_TRUE(RunDeviceCommand(CmdStartMeasurement)) << Error().toStdString();
    SetRecord untouched;
    for (const Field& f : kAllFields) untouched.*f.member = kUntouched;
    Sample() = untouched;
    EXPECT_TRUE(Measure()) << Error().toStdString();
    EXPECT_EQ(Status(), QStringLiteral("NNNN"));
    return Sample();
  }
};

TEST_P(TransformerRatioTest, EveryStoredValueIsScaledByItsOwnTransformer) {
  const RatioCase& c = GetParam();
  OpenPort();
  const SetRecord direct = ReadWith(1, 1, 1, 1);
  const SetRecord scaled = ReadWith(10000, 100, 25, 5);
  ASSERT_DOUBLE_EQ(St().TransRatio[0], kVoltageRatio);
  ASSERT_DOUBLE_EQ(St().TransRatio[1], kCurrentRatio);

  for (const Stored& v : c.stored) {
    const double before = direct.*v.field.member;
    const double after = scaled.*v.field.member;
    ASSERT_NE(before, kUntouched) << v.field.name << " is not read";
    ASSERT_NE(before, 0.0) << v.field.name << " reads 0, which no factor changes";
    EXPECT_NEAR(after / before, FactorOf(v.kind), 1e-9 * FactorOf(v.kind))
        << v.field.name << " must change by " << KindText(v.kind) << ": " << before << " became " << after;
  }
  // Nothing else of the sample is written.
  for (const Field& f : kAllFields) {
    bool listed = false;
    for (const Stored& v : c.stored) listed = listed || v.field.member == f.member;
    if (!listed) {
      EXPECT_EQ(scaled.*f.member, kUntouched) << f.name << " was written";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryInstrumentName, TransformerRatioTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RatioCase>& info) { return std::string(info.param.id); });

// The table holds every name of the instrument table, each in a measurement
// configuration that offers it.
TEST(TransformerRatioCases, CoverEveryInstrumentName) {
  int count = 0;
  const DeviceTableEntry* table = DeviceTable(&count);
  for (int k = 0; k < count; ++k) {
    const QString name = QString::fromUtf16(table[k].name);
    int found = 0;
    for (const RatioCase& c : kCases) {
      if (QString::fromUtf16(c.device) != name) continue;
      ++found;
      EXPECT_TRUE(DevicesForConfiguration(c.conf).contains(name)) << c.id;
    }
    EXPECT_GE(found, 1) << name.toStdString();
  }
}

}  // namespace

}  // namespace transformer_ratio_test_file
