/*
 * Moves machine data between the texts of the entry page and a MachineData record, checks entries
 * as their fields are left, and carries a confirmed machine into the motor database. The rated and
 * no-load groups are all or nothing in both directions: one missing value drops the whole group.
 * Motor or generator is not stored separately but shows in the sign of the rated power, which the
 * power factor follows on the page. Confirming works on the shared MachineI and MotorDb of the
 * program state, in the order transfer, model, search for an equal row, write.
 */
#include "machine/MachineFields.h"

#include <cmath>

#include "computation/MachineModel.h"
#include "core/Common.h"
#include "core/LangText.h"
#include "core/MessageText.h"
#include "core/ProgramState.h"
#include "core/WaitCursor.h"
#include "platform/Database.h"
#include "platform/MessageBoxService.h"
#include "platform/VbRuntime.h"
#include "store/MotorDb.h"

namespace {

// Smallest magnitude and largest magnitude below 1 a power factor keeps.
constexpr double kCosphiLow = 0.0000001;
constexpr double kCosphiHigh = 0.9999999;

// Ranges of the rated fields for a motor (Pmech in kW).
constexpr FieldRange kRatedRange[6] = {{0, 1000000}, {0, 100000}, {0, 1000},
                                       {0, 6000},    {0, 100000}, {0, 1}};
// The order is that of txtLeerlauf, with the frequency last; in the rated table the frequency
// stands at index 2.
constexpr FieldRange kNoLoadRange[4] = {{0, 1000000}, {0, 100000}, {0, 100000}, {0, 1000}};

// The whole text is a number (either decimal separator).
bool IsNumberText(const QString& text, double* value) {
  bool ok = false;
  const double v = TypedTextToNumber(text, &ok);
  if (ok) *value = v;
  return ok;
}

QString FieldText(double v) { return NumberToLocalText(v); }

// A power factor kept off 0 or 1, with its seven decimals (never in the
// exponent form).
QString CosphiLimitText(double v) {
  // QString::number writes "." whatever the locale, so the separator is exchanged afterwards.
  QString t = QString::number(v, 'f', 7);
  t.replace(u'.', St().DecimalSep);
  return t;
}

bool Empty(const QString& text) { return text.isEmpty(); }

// An unticked box or an empty text gives a missing value, but a text without a number gives 0. The
// factor leads from the unit of the page to that of the record: 5 minutes times 60 are stored as
// 300 s.
std::optional<double> OptionalField(bool known, const QString& text, double factor = 1.0) {
  if (!known || Empty(text)) return std::nullopt;
  return MachineFieldNumber(text) * factor;
}

// The way back from OptionalField: the divisor must equal the factor used there, or a value would
// change each time it is shown and saved.
QString ShowOptional(const std::optional<double>& v, double divisor = 1.0) {
  return v ? FieldText(*v / divisor) : QString();
}

}  // namespace

double MachineFieldNumber(const QString& text) { return TypedNumber(text); }

FieldRange NoLoadRange(int index) { return kNoLoadRange[index]; }

void FormToMachineRecord(const MachineFields& f, MachineData& rec) {
  rec.Hersteller = f.txtComment;
  bool ratedComplete = f.chkstatus[GroupRated];
  for (const QString& t : f.txtBemess) ratedComplete = ratedComplete && !Empty(t);
  if (ratedComplete) {
    rec.Pmech = MachineFieldNumber(f.txtBemess[0]) * 1000.0;
    rec.U = MachineFieldNumber(f.txtBemess[1]);
    rec.f = MachineFieldNumber(f.txtBemess[2]);
    rec.n = MachineFieldNumber(f.txtBemess[3]);
    rec.I = MachineFieldNumber(f.txtBemess[4]);
    rec.cosphi = MachineFieldNumber(f.txtBemess[5]);
  } else {
    // M and eta go together with the rated data they belong to; the branch above leaves them
    // standing.
    rec.Pmech.reset();
    rec.U.reset();
    rec.M.reset();
    rec.n.reset();
    rec.I.reset();
    rec.f.reset();
    rec.cosphi.reset();
    rec.eta.reset();
  }
  bool noLoadComplete = f.chkstatus[GroupNoLoad];
  for (const QString& t : f.txtLeerlauf) noLoadComplete = noLoadComplete && !Empty(t);
  if (noLoadComplete) {
    rec.Po = MachineFieldNumber(f.txtLeerlauf[0]) * 1000.0;
    rec.Uo = MachineFieldNumber(f.txtLeerlauf[1]);
    rec.Io = MachineFieldNumber(f.txtLeerlauf[2]);
    rec.fo = MachineFieldNumber(f.txtLeerlauf[3]);
  } else {
    rec.Po.reset();
    rec.Uo.reset();
    rec.Io.reset();
    rec.fo.reset();
  }
  // An unticked pole box leaves the record's old number in place, whereas the optional groups
  // below are reset.
  if (f.chkstatus[GroupPoles]) rec.Polpaarzahl = vb::CInt(MachineFieldNumber(f.cboPPZ));
  if (f.chkstatus[GroupConnection])
    rec.Schaltungsart = f.cboSchaltung == 0 ? QStringLiteral("Y") : QStringLiteral("D");
  else
    rec.Schaltungsart.reset();
  rec.Rs = OptionalField(f.chkstatus[GroupRs], f.txtStaender);
  rec.Mkipp_Mn = OptionalField(f.chkstatus[GroupBreakdown], f.txtMoment);
  rec.Tth = OptionalField(f.chkstatus[GroupThermal], f.txtErwaerm, 60.0);
  rec.Masse = OptionalField(f.chkstatus[GroupMass], f.txtMasse);
  if (f.chkstatus[GroupClass])
    rec.I_CL = f.cboWaermKlasse;
  else
    rec.I_CL.reset();
  rec.Mreib = f.chkReibM;
}

void ShowMachineRecord(const MachineData& rec, MachineFields& f) {
  f.txtComment = rec.Hersteller;
  // These tests ask whether a value is present, so a stored 0 counts as known.
  const bool rated = rec.Pmech && rec.U && rec.f && rec.n && rec.I && rec.cosphi;
  f.chkstatus[GroupRated] = rated;
  if (rated) {
    f.txtBemess = {FieldText(*rec.Pmech / 1000.0), FieldText(*rec.U), FieldText(*rec.f),
                   FieldText(*rec.n),              FieldText(*rec.I), FieldText(*rec.cosphi)};
    // Choosing the option applies its sign to power and power factor.
    f.generator = *rec.Pmech / 1000.0 < 0;
    // Must come after the texts are filled, because it reads and rewrites them. A power of -7500 W
    // with a power factor of 0.85 ends as -7.5 and -0.85; a 0 in either field ends as an empty
    // text.
    ApplyGeneratorSign(f, f.generator);
  } else {
    for (QString& t : f.txtBemess) t.clear();
  }
  const bool noLoad = rec.Po && rec.Uo && rec.Io && rec.fo;
  f.chkstatus[GroupNoLoad] = noLoad;
  if (noLoad)
    f.txtLeerlauf = {FieldText(*rec.Po / 1000.0), FieldText(*rec.Uo), FieldText(*rec.Io), FieldText(*rec.fo)};
  else
    for (QString& t : f.txtLeerlauf) t.clear();
  f.chkstatus[GroupPoles] = true;
  // A record with 0 pole pairs leaves the list at its previous entry, since 0 is not one of its
  // choices.
  if (rec.Polpaarzahl != 0) f.cboPPZ = QString::number(rec.Polpaarzahl);
  if (rec.Schaltungsart == QStringLiteral("Y")) {
    f.chkstatus[GroupConnection] = true;
    f.cboSchaltung = 0;
  } else if (rec.Schaltungsart == QStringLiteral("D")) {
    f.chkstatus[GroupConnection] = true;
    f.cboSchaltung = 1;
  } else {
    f.chkstatus[GroupConnection] = false;
    f.cboSchaltung = 0;
  }
  f.chkstatus[GroupRs] = rec.Rs.has_value();
  f.txtStaender = ShowOptional(rec.Rs);
  f.chkstatus[GroupBreakdown] = rec.Mkipp_Mn.has_value();
  f.txtMoment = ShowOptional(rec.Mkipp_Mn);
  f.chkstatus[GroupThermal] = rec.Tth.has_value();
  f.txtErwaerm = ShowOptional(rec.Tth, 60.0);
  f.chkstatus[GroupMass] = rec.Masse.has_value();
  f.txtMasse = ShowOptional(rec.Masse);
  f.chkstatus[GroupClass] = rec.I_CL.has_value();
  f.cboWaermKlasse = rec.I_CL ? *rec.I_CL : QString::fromLatin1(kThermalClasses[0]);
  f.chkReibM = rec.Mreib;
}

void ClearMachineFields(MachineFields& f) {
  for (QString& t : f.txtBemess) t.clear();
  for (QString& t : f.txtLeerlauf) t.clear();
  f.txtComment.clear();
  f.txtStaender.clear();
  f.txtMoment.clear();
  f.txtErwaerm.clear();
  f.txtMasse.clear();
  f.generator = false;
  f.cboPPZ = QStringLiteral("1");
  f.cboSchaltung = 0;
  f.cboWaermKlasse = QString::fromLatin1(kThermalClasses[0]);
  f.chkReibM = false;
  f.chkstatus.fill(false);
  // Has to follow the fill, which unticks this box as well.
  f.chkstatus[GroupRated] = true;
}

bool CheckRatedEntry(int index, QString& text, bool generator) {
  double v = 0;
  if (!IsNumberText(text, &v) || v == 0) {
    text.clear();
    return true;
  }
  FieldRange range = kRatedRange[index];
  if (index == 0 || index == 5) {
    // The sign typed by the user is ignored; the option decides. The text is rewritten before the
    // range check, so that check sees the final sign.
    v = generator ? -std::fabs(v) : std::fabs(v);
    text = FieldText(v);
    // The range is mirrored to fit the negative value: 0 to 1000000 becomes -1000000 to 0.
    if (generator) range = {-range.max, 0};
  } else {
    text = text.trimmed();
  }
  if (!CheckRange(text, range.min, range.max)) return false;
  // The limits apply after the range check, so 1.2 is refused with a message and not pulled down
  // to 0.9999999, while 1 is accepted and adjusted. An entry of 0 has already been emptied above.
  if (index == 5) {
    const double a = std::fabs(v);
    if (a < kCosphiLow) text = CosphiLimitText(generator ? -kCosphiLow : kCosphiLow);
    else if (a > kCosphiHigh) text = CosphiLimitText(generator ? -kCosphiHigh : kCosphiHigh);
  }
  return true;
}

bool CheckFieldEntry(QString& text, double min, double max) {
  if (text.isEmpty()) return true;
  text = text.trimmed();
  return CheckRange(text, min, max);
}

void ApplyGeneratorSign(MachineFields& f, bool generator) {
  f.generator = generator;
  for (int i : {0, 5}) {
    QString& t = f.txtBemess[size_t(i)];
    const double v = MachineFieldNumber(t);
    // Taking the magnitude first means a repeated call with the same choice does not flip the sign
    // back.
    t = v == 0 ? QString() : FieldText(generator ? -std::fabs(v) : std::fabs(v));
  }
}

// A known group outside edit mode keeps its fields enabled but locked and without the window
// colour, so its values stay readable.
GroupLook MachineGroupLook(bool boxEnabled, bool known) {
  GroupLook look;
  look.fieldsEnabled = known;
  look.editable = known && boxEnabled;
  look.windowColour = known && boxEnabled;
  look.optionsEnabled = known && boxEnabled;
  return look;
}

ConfirmOutcome ConfirmMachineRecord(const MachineFields& fields, bool newRecord) {
  auto& s = St();
  clsWaitCursor wait;
  wait.Show();
  // MachineI is overwritten before anything is checked and is not restored, so it holds the
  // entered data whatever the outcome.
  FormToMachineRecord(fields, s.MachineI);
  ShowAsmError(ComputeAsmModel());
  // Stops before the database is opened, so a machine whose model fails is neither searched for
  // nor written.
  if (s.AsmErrorCount != 0) return ConfirmOutcome::ModelError;
  if (!OpenMotorDb()) return ConfirmOutcome::Failed;
  const bool asNew = newRecord || !s.MachineI.set_ID;
  if (FindMotorRecord(s.MotorDb.get(), s.MachineI, !asNew)) {
    // The database is closed before the message appears, so it does not stay open while the user
    // reads it.
    CloseMotorDb();
    ShowMessageBox(LT(u"MotorDbMessages", 3));
    return ConfirmOutcome::Duplicate;
  }
  if (!WriteMotorRecord(*s.MotorDb, s.MachineI, asNew)) {
    // The error text is fetched from MotorDb before the close that follows.
    const QString err = s.MotorDb->errorText();
    CloseMotorDb();
    ShowWarning(FileFailureText(4, s.MotorDbPath, err));
    return ConfirmOutcome::Failed;
  }
  CloseMotorDb();
  return ConfirmOutcome::Written;
}
