#pragma once
// Page 10's side of the online no-load measurement: the run with the
// system's clocks and the instrument through the dispatcher, the no-load
// button and the 50 ms timer, the four no-load fields, the interval box, and
// the two enabling rules of the instrument block. Controls the page does not
// have (a null member, a caption label not found by its name) are left out.
#include <QString>
#include <memory>

#include "machine/NoLoadRun.h"
#include "measurement/OnlineClock.h"

class FormF10;

class NoLoadF10 : public NoLoadView {
 public:
  // Connects Timer1 (50 ms), cmdNoLoad, cboInterval and chkOnline.
  explicit NoLoadF10(FormF10& form);
  ~NoLoadF10() override;

  NoLoadRun& Run() { return *run_; }
  // The page is left while a measurement runs (its timer is stopped): the
  // port is not left open.
  void PageUnloaded();

  void SetTimerEnabled(bool enabled) override;
  // txtLeerlauf_0..3.
  void ShowFields(const NoLoadTexts& texts) override;

  // The interval typed into cboInterval: whole seconds, 0 or less gives 1,
  // checked against the list's first entry and 60 s. False when the range
  // warning was shown (Interval unchanged).
  bool cboInterval_LostFocus();

 private:
  FormF10& form_;
  SystemOnlineClock clock_;
  NoLoadDeviceInstrument instrument_;
  std::unique_ptr<NoLoadRun> run_;
};

// The enabling rule of the instrument block for the state of chkOnline: on,
// the no-load group is marked known, the block is usable, the lamps show the
// instrument's state and the no-load button is usable while the instrument
// is identified; off, the block is locked, the button disabled and the lamps
// off.
void ApplyNoLoadOnlineState(FormF10& form);
// Locks (enable false) the controls of page 10 that must not be used while
// the diagnosis ("Setup") or the no-load measurement ("Leer") runs, or gives
// them back (enable true) in the state they had. "Setup" also switches the
// no-load button (usable only with an identified instrument) and the no-load
// fields; "Leer" makes the fields read-only (the button stays: it cancels).
void SetMotorDataOnlineModeF10(FormF10& form, bool enable, const QString& mode);
