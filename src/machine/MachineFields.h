#pragma once
// The entry fields of the machine data page as plain values: what the fields
// show, their "bekannt" boxes and choices, and the transfer between them and
// a machine record. The page copies its controls into MachineFields and back;
// everything decided about the fields is decided here.
//
// The fields show the table's units (Pmech and Po in kW, Tth in minutes); the
// record holds W and seconds. Numbers are typed with "," or ".".
#include <QString>
#include <array>

#include "core/state/MachineData.h"

// Groups of the "bekannt" boxes.
enum MachineGroup : int {
  GroupRated = 0,       // txtBemess 0..5 and the motor/generator option
  GroupNoLoad = 1,      // txtLeerlauf 0..3
  GroupPoles = 2,       // pole-pair list
  GroupConnection = 3,  // connection list
  GroupRs = 4,          // txtStaender
  GroupBreakdown = 5,   // txtMoment
  GroupThermal = 6,     // txtErwaerm
  GroupClass = 7,       // thermal-class list
  GroupMass = 8,        // txtMasse
  MachineGroupCount = 9
};

struct MachineFields {
  std::array<bool, MachineGroupCount> chkstatus{};
  // Pmech [kW], U [V], f [Hz], n [rpm], I [A], cosphi.
  std::array<QString, 6> txtBemess;
  // Po [kW], Uo [V], Io [A], fo [Hz].
  std::array<QString, 4> txtLeerlauf;
  QString txtStaender;   // Rs [Ohm]
  QString txtMoment;     // Mkipp/Mn
  QString txtErwaerm;    // Tth [min]
  QString txtMasse;      // mass [kg]
  QString txtComment;    // Hersteller
  QString cboPPZ = QStringLiteral("1");  // text of the pole-pair list, "1" .. "10"
  int cboSchaltung = 0;                  // 0 star ("Y"), 1 delta ("D")
  QString cboWaermKlasse = QStringLiteral("A");  // "A", "B", "F" or "H"
  bool chkReibM = false;
  bool generator = false;  // option "Generator" selected (else "Motor")
};

// The thermal classes of the list, in list order.
inline constexpr std::array<const char*, 4> kThermalClasses = {"A", "B", "F", "H"};

// Number of a field: "," or "." as decimal separator, the leading numeric
// part of the text, 0 when there is none.
double MachineFieldNumber(const QString& text);

// Fields into the record (Hersteller, the groups that are known and complete;
// M and eta stay, the model derives them).
void FormToMachineRecord(const MachineFields& fields, MachineData& rec);
// The record into the fields and boxes; the option follows the sign of the
// rated power.
void ShowMachineRecord(const MachineData& rec, MachineFields& fields);
// Empty fields for a new machine: only the rated group known, motor, first
// list entries.
void ClearMachineFields(MachineFields& fields);

// The check when a rated field (index 0..5) is left. A text that is not a
// number, or 0, empties the field without a message. Pmech and cosphi take
// the sign of the option; a power factor is kept off 0 and 1 (1 becomes
// 0,9999999). An entry outside the field's range shows the range message and
// gives false; the text then stays as typed (after the sign).
bool CheckRatedEntry(int index, QString& text, bool generator);
// The check when one of the other number fields is left: nothing for an empty
// field; else the text is trimmed and must be a number within min..max (the
// range message otherwise, false).
bool CheckFieldEntry(QString& text, double min, double max);
// The ranges of the other number fields.
struct FieldRange {
  double min;
  double max;
};
FieldRange NoLoadRange(int index);  // txtLeerlauf 0..3
inline constexpr FieldRange kRsRange{0, 1000};
inline constexpr FieldRange kBreakdownRange{1, 10};
inline constexpr FieldRange kThermalRange{0, 1000};
inline constexpr FieldRange kMassRange{0, 100000};

// The motor/generator switch: rated power and power factor take the sign of
// the choice; a field that reads 0 is emptied.
void ApplyGeneratorSign(MachineFields& fields, bool generator);

// How the controls of a group look: the box's enabled state (edit mode) and
// whether it is checked.
struct GroupLook {
  bool fieldsEnabled = false;   // text and list boxes, labels: the group is known
  bool editable = false;        // text boxes accept typing (not locked)
  bool windowColour = false;    // window background, else button face
  bool optionsEnabled = false;  // motor/generator option (rated group only)
};
GroupLook MachineGroupLook(bool boxEnabled, bool known);

// "Übernehmen" on the database: the fields into MachineI, the model of the
// entered machine, then the write unless the model fails or an equal row
// exists (a new machine counts every equal row, an edited one all but its
// own). Without a key of its own an edited machine is written as a new row.
enum class ConfirmOutcome { ModelError, Duplicate, Failed, Written };
ConfirmOutcome ConfirmMachineRecord(const MachineFields& fields, bool newRecord);
