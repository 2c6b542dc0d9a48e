/*
 * Builds the text lines of the machine information dialog for two machines: the project machine
 * from its computed model, the comparison machine from its record plus the model values of the
 * simulation. MachineInfoLines picks the builder by mode; each builder chains its lines onto a
 * Lines object and hands the list out at the end. Nothing is computed here beyond unit conversion
 * and rounding, so the results shown are those the program state holds at the time of the call.
 */
#include "machine/MachineInfo.h"

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "platform/VbRuntime.h"

namespace {

// A tie goes to the even digit: 0.0625 shows as 0.062, and 0.1875 as 0.188.
QString RoundedText(double x) { return NumberToLocalText(vb::RoundHalfEven(x, 3)); }
QString RoundedText(const std::optional<double>& x, double divisor = 1.0) {
  // The division comes before the rounding, so the three decimals belong to the displayed unit:
  // 7512.6 W with a divisor of 1000 gives 7.513. A missing value gives an empty text, not 0.
  return x ? RoundedText(*x / divisor) : QString();
}
// For values shown as the record holds them, without rounding to three decimals.
QString AsStored(const std::optional<double>& x) { return x ? NumberToLocalText(*x) : QString(); }

// A label of the list from the text table: a heading, or the name of a
// value followed by " = ".
QString Heading(int key) { return LT(u"MachineInfoLabels", key); }
QString Named(int key) { return LT(u"MachineInfoLabels", key) + QStringLiteral(" = "); }

class Lines {
 public:
  Lines& add(const QString& label, const QString& value, const char* unit = "") {
    // Units are decoded as UTF-8 because some, such as the degree sign, are not ASCII. Label and
    // unit are written even when the value is empty.
    list_ << label + value + QString::fromUtf8(unit);
    return *this;
  }
  Lines& add(const char* label, const QString& value, const char* unit = "") {
    return add(QString::fromUtf8(label), value, unit);
  }
  // A value in the unit of the model: W shown as kW, fractions as %, s as min.
  Lines& num(const QString& label, double value, const char* unit = "") {
    return add(label, RoundedText(value), unit);
  }
  Lines& num(const char* label, double value, const char* unit = "") {
    return add(label, RoundedText(value), unit);
  }
  Lines& kW(const char* label, double watts) { return num(label, watts / 1000.0, " kW"); }
  Lines& dash() { return add("---", QString()); }
  // Moves the list out, so it has to be the last call on the object.
  QStringList take() { return std::move(list_); }

 private:
  QStringList list_;
};

}  // namespace

QStringList MachineModelInfoLines() {
  const auto& s = St();
  const auto& r = s.AsmResults;
  const bool* k = s.AsmKnownFlags;
  Lines l;
  l.num("Mreib rech = ", r.Mreib_rech, " Nm");
  // k[0] admits the lines of the rated point, k[1] those of the no-load point and k[3] the last
  // line. The flags 5, 7 and 8 are looked at only inside this block, so without k[0] their lines
  // stay away too.
  if (k[0]) {
    l.kW("Pelec n = ", r.Pelec_n)
        .num("n syn n= ", r.nSyn_n, " rpm")
        .num("phi n = ", r.phi_n, " °")
        .num(Named(5), r.Nennschlupf * 100.0, " %")
        .dash()
        .kW("Po regress = ", r.Po_regress)
        .kW("Po polynom = ", r.Po_polynom)
        .kW("Po RZM = ", r.Po_RZM)
        .kW("Po rech = ", r.Po_rech)
        .dash()
        .num("M RZM D n = ", r.M_RZM_D_n, " Nm")
        .num("M RZM Y n = ", r.M_RZM_Y_n, " Nm")
        .num("Mreib D n = ", r.Mreib_D_n, " Nm")
        .num("Mreib Y n = ", r.Mreib_Y_n, " Nm")
        .kW("Po D n = ", r.Po_D_n)
        .kW("Po Y n = ", r.Po_Y_n)
        .dash()
        .num("k maschine = ", r.k_maschine)
        .num("R2 = ", r.R2, " Ohm")
        .num("Rs polynom = ", r.Rs_polynom, " Ohm")
        .num("Rs rech = ", r.Rs_rech, " Ohm");
    if (k[5])
      l.dash().num(Named(6), r.Kippschlupf * 100.0, " %").num(Named(7), r.Kippmoment, " Nm");
    // Needs both flags; the stored seconds are divided by 60, so 3600 shows as 60 min.
    if (k[8] && k[7]) l.dash().num("Tth ICL = ", r.Tth_ICL / 60.0, " min");
  }
  if (k[1]) {
    l.dash()
        .num("cosphi o = ", r.cosphi_o)
        .num("phi o = ", r.phi_o, " °")
        .num("n syn o = ", r.nSyn_o, " rpm")
        .dash()
        .num("M RZM D o = ", r.M_RZM_D_o, " Nm")
        .num("M RZM Y o = ", r.M_RZM_Y_o, " Nm")
        .kW("Po D o = ", r.Po_D_o)
        .kW("Po Y o = ", r.Po_Y_o);
  }
  if (k[3]) l.dash().num("k RZM = ", r.k_RZM);
  return l.take();
}

QStringList ComparisonMachineInfoLines(const MachineData& m, const ComparisonModelValues& model) {
  Lines l;
  l.add(Heading(2), QString())
      .add("Mnenn = ", RoundedText(m.M), " Nm")
      .add("Pmech = ", RoundedText(m.Pmech, 1000.0), " kW")
      .add("Pel = ", RoundedText(model.Pelec, 1000.0), " kW")
      .add("U = ", AsStored(m.U), " V")
      .add("I = ", AsStored(m.I), " A")
      .add("f = ", AsStored(m.f), " Hz")
      .add("n = ", AsStored(m.n), " rpm")
      .add("eta nenn = ", RoundedText(m.eta))
      .add("cosphi = ", AsStored(m.cosphi))
      .add("PPZ = ", QString::number(m.Polpaarzahl))
      .add(Heading(3), QString())
      .add("P0 = ", RoundedText(m.Po, 1000.0), " kW")
      .add("U0 = ", RoundedText(m.Uo), " V")
      .add("f0 = ", RoundedText(m.fo), " Hz")
      .add("I = ", RoundedText(m.Io), " A")
      .add(Heading(4), QString())
      .add("n syn = ", AsStored(model.nSyn), " rpm")
      .add(Named(8), RoundedText(model.slip ? std::optional<double>(*model.slip * 100.0) : std::nullopt), " %")
      .add("P0 regress = ", RoundedText(model.PoRegress, 1000.0), " kW")
      .add("P0 polynom = ", RoundedText(model.PoPolynom, 1000.0), "kW")
      .add("P0 rech = ", RoundedText(model.PoRech, 1000.0), " kW")
      .add("k maschine = ", RoundedText(model.kMaschine));
  return l.take();
}

QStringList MachineInfoLines(int mode) {
  switch (mode) {
    case 10:
      return MachineModelInfoLines();
    case 6: {
      // The model values of machine II are those its simulation set up;
      // without a simulation there are none to show.
      ComparisonModelValues v;
      // Without a simulation v stays empty. The model lines still appear, with label and unit but
      // no number, beside the data of the record.
      if (St().bASMSim) {
        const SimMachineModelRec& r = St().SimMachineModel;
        v.Pelec = r.PelRated;
        v.nSyn = r.nSynRated;
        v.slip = r.SlipRated;
        v.PoRegress = r.P0Regress;
        v.PoPolynom = r.P0Polynom;
        v.PoRech = r.P0Rated;
        v.kMaschine = r.kMachine;
      }
      return ComparisonMachineInfoLines(St().MachineII, v);
    }
    default:
      // An unknown mode gives an empty list, not an error.
      return {};
  }
}
