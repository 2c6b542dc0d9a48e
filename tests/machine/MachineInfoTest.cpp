// The machine information dialog: the lines of the project machine's model
// and of the comparison machine, and the dialog that shows them.
#include <QCoreApplication>
#include <QListWidget>

#include "computation/MachineModel.h"
#include "core/Common.h"
#include "machine/MachineInfo.h"
#include "machine/MachineTestUtil.h"
#include "machine/ui/FormH8.h"
#include "support/ModalDialog.h"

// This file's names, kept apart from those of the other test files.
namespace machine_info_test_file {

namespace {

class MachineInfo : public MachineTest {
 protected:
  static QStringList Lines(const char* const* begin, const char* const* end) {
    QStringList l;
    for (auto p = begin; p != end; ++p) l << QString::fromUtf8(*p);
    return l;
  }
};

TEST_F(MachineInfo, ModelLinesOfTheWorkedExample) {
  St().MachineI = ExampleMotor();
  ComputeAsmModel();
  ASSERT_EQ(St().AsmErrorCount, 0);
  // Rated data and a connection: the rated block and "k RZM", nothing else.
  static const char* const want[] = {
      "Mreib rech = 3,411 Nm",
      "Pelec n = 4,829 kW",
      "n syn n= 1500 rpm",
      "phi n = 34,915 °",
      "Nennschlupf = 4 %",
      "---",
      "Po regress = 0,478 kW",
      "Po polynom = 0,486 kW",
      "Po RZM = 0,409 kW",
      "Po rech = 0,486 kW",
      "---",
      "M RZM D n = 29,937 Nm",
      "M RZM Y n = 28,326 Nm",
      "Mreib D n = 3,411 Nm",
      "Mreib Y n = 1,8 Nm",
      "Po D n = 0,536 kW",
      "Po Y n = 0,283 kW",
      "---",
      "k maschine = 0,567",
      "R2 = 9,651 Ohm",
      "Rs polynom = 1,751 Ohm",
      "Rs rech = 1,751 Ohm",
      "---",
      "k RZM = 1",
  };
  const QStringList expected = Lines(std::begin(want), std::end(want));
  EXPECT_EQ(MachineModelInfoLines(), expected);
  EXPECT_EQ(MachineInfoLines(10), expected);
}

TEST_F(MachineInfo, ModelGroupsFollowTheKnownFlags) {
  auto& s = St();
  auto& r = s.AsmResults;
  // No-load data and connection without rated data.
  MachineData noLoad;
  noLoad.Polpaarzahl = 2;
  noLoad.Schaltungsart = QStringLiteral("Y");
  noLoad.Po = 300;
  noLoad.Uo = 400;
  noLoad.Io = 4;
  noLoad.fo = 50;
  s.MachineI = noLoad;
  ComputeAsmModel();
  ASSERT_EQ(s.AsmErrorCount, 0);
  QStringList l = MachineModelInfoLines();
  ASSERT_EQ(l.size(), 12);
  EXPECT_TRUE(l[0].startsWith(QStringLiteral("Mreib rech = ")));
  EXPECT_EQ(l[1], QStringLiteral("---"));
  EXPECT_TRUE(l[2].startsWith(QStringLiteral("cosphi o = 0,108")));
  EXPECT_EQ(l[4], QStringLiteral("n syn o = 1500 rpm"));
  EXPECT_TRUE(l[9].startsWith(QStringLiteral("Po Y o = ")) && l[9].endsWith(QStringLiteral(" kW")));
  EXPECT_EQ(l[11], QStringLiteral("k RZM = 1"));
  EXPECT_FALSE(l.join(u'|').contains(QStringLiteral("Pelec n")));

  // Breakdown ratio and thermal class: their blocks follow the rated block;
  // the weight alone (without the class) adds nothing.
  for (bool& k : s.AsmKnownFlags) k = false;
  s.AsmKnownFlags[0] = true;
  s.AsmKnownFlags[5] = true;
  s.AsmKnownFlags[8] = true;
  r.Nennschlupf = 0.04;
  r.Kippschlupf = 0.1234567;
  r.Kippmoment = 70.5;
  r.Tth_ICL = 3600;
  l = MachineModelInfoLines();
  ASSERT_EQ(l.size(), 1 + 21 + 3);
  EXPECT_EQ(l[4], QStringLiteral("Nennschlupf = 4 %"));
  EXPECT_EQ(l.mid(22), (QStringList{QStringLiteral("---"), QStringLiteral("Kippschlupf = 12,346 %"),
                                    QStringLiteral("Kippmoment = 70,5 Nm")}));
  s.AsmKnownFlags[7] = true;
  l = MachineModelInfoLines();
  EXPECT_EQ(l.mid(25), (QStringList{QStringLiteral("---"), QStringLiteral("Tth ICL = 60 min")}));
  // Only the friction torque without any group.
  for (bool& k : s.AsmKnownFlags) k = false;
  r.Mreib_rech = 0;
  EXPECT_EQ(MachineModelInfoLines(), QStringList{QStringLiteral("Mreib rech = 0 Nm")});
}

TEST_F(MachineInfo, ComparisonMachineLines) {
  MachineData m = ExampleMotor();
  m.Polpaarzahl = 2;
  m.M = 26.52582;
  m.eta = 0.8283361;
  m.I = 8.54321;  // shown as stored
  ComparisonModelValues model;
  model.Pelec = 4828.958;
  model.nSyn = 1500.0 / 7;  // full precision
  model.slip = 0.04;
  model.PoPolynom = 485.794;
  const QStringList l = ComparisonMachineInfoLines(m, model);
  const QStringList want = {
      QStringLiteral("Nenndaten:"),
      QStringLiteral("Mnenn = 26,526 Nm"),
      QStringLiteral("Pmech = 4 kW"),
      QStringLiteral("Pel = 4,829 kW"),
      QStringLiteral("U = 400 V"),
      QStringLiteral("I = 8,54321 A"),
      QStringLiteral("f = 50 Hz"),
      QStringLiteral("n = 1440 rpm"),
      QStringLiteral("eta nenn = 0,828"),
      QStringLiteral("cosphi = 0,82"),
      QStringLiteral("PPZ = 2"),
      QStringLiteral("Leerlaufdaten:"),
      // No no-load data: nothing between label and unit.
      QStringLiteral("P0 =  kW"),
      QStringLiteral("U0 =  V"),
      QStringLiteral("f0 =  Hz"),
      QStringLiteral("I =  A"),
      QStringLiteral("sonstiges:"),
      QStringLiteral("n syn = ") + NumberToLocalText(1500.0 / 7) + QStringLiteral(" rpm"),
      QStringLiteral("Schlupf = 4 %"),
      QStringLiteral("P0 regress =  kW"),
      QStringLiteral("P0 polynom = 0,486kW"),
      QStringLiteral("P0 rech =  kW"),
      QStringLiteral("k maschine = "),
  };
  EXPECT_EQ(l, want);

  // Mode 6 lists MachineII; any mode but 6 and 10 lists nothing.
  St().MachineII = m;
  const QStringList six = MachineInfoLines(6);
  ASSERT_EQ(six.size(), want.size());
  EXPECT_EQ(six[1], want[1]);
  for (int mode : {0, 5, 7, 11, -1}) EXPECT_TRUE(MachineInfoLines(mode).isEmpty()) << mode;
}

TEST_F(MachineInfo, DialogShowsTheLinesOfItsModeAndClosesWithOK) {
  St().MachineI = ExampleMotor();
  ComputeAsmModel();
  // Nothing left over from elsewhere may act on this dialog.
  QCoreApplication::processEvents();
  for (int mode : {10, 3}) {
    SCOPED_TRACE(mode);
    QStringList shown;
    QString title;
    WhenShown<FormH8> read([&](FormH8& d) {
      title = d.windowTitle();
      for (int i = 0; i < d.lstInfo->count(); ++i) shown << d.lstInfo->item(i)->text();
      d.cmdOK->click();
    });
    FormH8::ShowInfo(mode);
    ASSERT_TRUE(read.seen());
    EXPECT_EQ(title, QStringLiteral("Motor/Generator Info"));
    EXPECT_EQ(shown, MachineInfoLines(mode));
  }
  // A second filling starts with an empty list.
  FormH8 d;
  d.FillList(10);
  d.FillList(10);
  EXPECT_EQ(d.lstInfo->count(), MachineInfoLines(10).size());
}

}  // namespace

}  // namespace machine_info_test_file
