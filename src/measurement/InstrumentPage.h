#pragma once
// The rules of the instrument settings page (page 3) that need no widgets:
// reading typed values, taking them into the program state (the project
// counts as modified only when a value really changed), the ratio labels,
// the scale-end entries, the instrument kept or replaced at set-up, and
// which controls are usable.
#include <QString>
#include <QStringList>

#include "core/Common.h"

// Every box reads its typed number with TypedNumber (core/Common.h): "," and
// "." both count as decimal separator; a text that is no number reads 0.

// A typed interval: zero, negative or no number gives 1; then whole seconds
// (the test for zero comes first, so 0,5 gives 0). Its range is the
// instrument's (instruments/IntervalLimits.h).
double IntervalFromText(const QString& text);

// A typed transformer value: zero, negative or no number gives 1.
double TransformerFromText(const QString& text);
// The largest transformer value and scale end a user may give (far beyond
// any test stand's transformer or scale end).
inline constexpr double MaxTypedSetting = 1e9;
// True when the number of a typed transformer value or scale end is finite
// and at most MaxTypedSetting (zero, negative and no number pass: they are
// taken as 1 afterwards). Otherwise the warning names the field and the
// bound, and nothing is to be stored.
bool CheckTypedSetting(const QString& text, const QString& fieldName);
// "prim / sec" with the locale's number texts.
QString RatioLabelText(double prim, double sec);
// Transformer box k: 0 primary and 1 secondary voltage, 2 primary and
// 3 secondary current. The quantity of box k (0 voltage, 1 current).
inline int TransformerQuantity(int k) { return k / 2; }
inline bool IsPrimaryTransformerBox(int k) { return k % 2 == 0; }
// The ratio label of box k's quantity while v is typed into box k (nothing is
// stored): v with the stored other value of the pair.
QString LiveRatioLabel(int k, double v, const double prim[2], const double sec[2]);
// Stores v of box k in the project's transformer values (TransPrim/TransSec;
// the project counts as modified when the value changed) or, with
// instrument set, in the instrument's (DevTransPrim/DevTransSec; never
// modified). Then a secondary value of 0 of either quantity becomes 1.
void TakeTransformer(int k, double v, bool instrument);
// The software transformer ratios of U and I (TransRatio) that a measurement
// applies: primary over secondary, a secondary of 0 (possible from a project
// file) counting as 1, as on the settings page.
void ApplyTransformerRatios();

// Scale end k (0 U [V], 1 I [A], 2 P [W], 3 f [Hz], 4 M [Nm], 5 n [rpm]) of a
// picked entry: P is listed in kW.
double ScaleEndFromEntry(int k, const QString& entry);
// The entry text of the stored scale end k (P in kW).
QString ScaleEndEntryText(int k);
bool TakeScaleEnd(int k, double v);

// A typed start-trigger level: the number as typed (negative ones too); no
// number gives 0.
inline double TriggerFromText(const QString& text) { return TypedNumber(text); }
bool TakeStartTrigger(int i, double v);
bool TakeInterval(double v);

// While an open project holds sets (as RefreshSetCountWhenChanged counts
// them), only the value editor (page 5, "Intervall [s]") changes Interval;
// the set-ups of pages 3, 4 and 10 and another instrument keep it.
bool IntervalHeldBySets();
// An entry of the interval box of page 3 or 10 (text as typed; afterwards
// the text the box shows). Read with IntervalFromText; while the project
// holds sets, another interval than Interval is not taken: the message names
// the sets' interval and the box shows Interval again (true: nothing is
// wrong with the box then). Otherwise an entry outside the instrument's range
// is refused with the range warning (false), and one inside it is taken
// (TakeInterval).
bool TakeIntervalBoxEntry(QString& text);
bool TakeAcousticBeat(int v);

// The torque and speed scale ends are shown only while operating points of
// the project machine can be computed.
bool MachineScaleEndsShown();

// The instrument shown at set-up: the current name when it is offered, else
// the first offered name (the instrument then counts as not identified).
struct DeviceChoice {
  QString name;
  bool replaced = false;
};
DeviceChoice OfferedDevice(const QString& current, const QStringList& offered);

// Which controls are usable. The port, interval and instrument boxes and the
// diagnosis: only with flag 1. The instrument's transformer controls and the
// counter reset: with a non-zero flag while the instrument is identified.
inline bool SettingsControlsEnabled(int flag) { return flag == 1; }
bool IdentifiedDeviceControlsEnabled(int flag);
