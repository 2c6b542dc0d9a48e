#pragma once
// The wire protocol of the NORMA D4355 power analyser: readable text
// commands, one per line ending in CR LF; each query is answered with one
// number.
#include <QString>

namespace norma {

inline constexpr char16_t QuerySelfTest[] = u"*TST?";
inline constexpr char16_t SetTerminator[] = u"rs232:TERM vbCrLf";  // sent with exactly these characters
inline constexpr char16_t QueryTerminator[] = u"rs232:TERM?";
inline constexpr char16_t TerminatorAnswer[] = u"vbCrLf";           // the answer begins with this
inline constexpr char16_t SelfTestPassed[] = u"0";                  // a passed self-test answer begins with this
constexpr int SelfTestMaxLength = 3;

inline constexpr char16_t VoltageRangeAuto[] = u"acq:ran:volt auto";
inline constexpr char16_t CurrentRangeAuto[] = u"acq:ran:curr auto";
inline constexpr char16_t PhaseL1[] = u"form:ph l1";
inline constexpr char16_t PhaseAll[] = u"form:ph all";

inline constexpr char16_t QueryActivePower[] = u"pow:act?";
inline constexpr char16_t QueryReactivePower[] = u"pow:rea?";
inline constexpr char16_t QueryVoltage[] = u"volt:rms?";
inline constexpr char16_t QueryCurrent[] = u"curr:rms?";
inline constexpr char16_t QueryFrequency[] = u"freq?";

// Waits in seconds.
constexpr double QueryWait = 0.2;  // identification and sampling
constexpr double SetupWait = 0.15;

// Below this voltage (as read) the instrument is not on the net.
constexpr double MinVoltage = 0.5;

}  // namespace norma

// The number of one query answer. False (value untouched) for an empty
// answer, for one cut short (without its closing CR LF) and for one that
// holds no number, garbled characters or a garbled number
// (IsGarbledValueText). A number beyond the range of a
// double ends the running driver with the overflow text.
bool ParseNormaNumber(const QString& answer, double* value);
// The self-test answer passes: it begins with "0" and has at most 3
// characters.
bool IsNormaSelfTestPassed(const QString& answer);
