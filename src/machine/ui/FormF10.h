#pragma once
// Page 10: the motor/generator database and the project machine's data.
// Tab "Auswahl" browses the motor database and holds the rated data, tab
// "Leerlaufdaten" the no-load data and the instrument block, tab "Kenngrößen"
// the further parameters. Every row the browser moves to becomes MachineI.
#include <QCheckBox>
#include <QComboBox>
#include <QModelIndex>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/state/MachineData.h"
#include "core/ui/PageForm.h"
#include "instruments/ui/PortBoxUi.h"
#include "machine/MachineFields.h"
#include "machine/NoLoadRun.h"
#include "measurement/OnlineClock.h"
#include "platform/ui/TickTimer.h"

class FieldCheckGroup;
class KTabStrip;
class MotorBrowser;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTableView;

class NoLoadF10;

class FormF10 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF10(QWidget* parent = nullptr);
  void InitPage(int arg) override;
  // The instrument block: choice of the instrument and the diagnosis.
  void cboSelect_Click();
  void cmdSetup_Click();
  QTimer* PageTimer() const override { return Timer1; }

  // ---- browsing and editing ----------------------------------------------
  // The browser moved to a row: it becomes MachineI, is shown and identified.
  void BrowseBemess_MoveComplete(int row);
  // Moves the browser to a row (the move loads it, unless SuppressEvents).
  void MoveToRow(int row);
  int CurrentRow() const;
  void cmdEdit_Click(int index);    // 0 "Neu", 1 "Bearbeiten", 2 "Löschen"
  void cmdInsert_Click(int index);  // 0 "Übernehmen", 1 "Abbrechen"
  void optGenerator_Click(int index);
  void chkStatus_click(int index);  // applies the rule of group index
  // The instrument block follows chkOnline (the online no-load measurement).
  void chkOnline_click();
  void cmdSearchWin_Click();
  void cmdDatabase_Click();
  // Browse mode (false) or edit mode (true).
  void SetMotorDataEditMode(bool edit);
  bool InEditMode() const { return editMode_; }

  // The fields as plain values, and back.
  MachineFields ReadFields() const;
  void WriteFields(const MachineFields& fields);

  TickTimer* Timer1 = nullptr;  // online no-load measurement
  KTabStrip* tabAsync = nullptr;
  std::array<QWidget*, 3> fraInvisible{};

  // Tab "Auswahl".
  MotorBrowser* browser = nullptr;
  QLabel* BrowseBemess = nullptr;  // the browser's caption "pos/count"
  std::array<QPushButton*, 4> cmdBrowse{};  // first, previous, next, last row
  QTableView* GridBemess = nullptr;
  QPushButton* cmdSearchWin = nullptr;
  QPushButton* cmdDatabase = nullptr;
  std::array<QPushButton*, 3> cmdEdit{};
  QLineEdit* txtComment = nullptr;
  std::array<QLineEdit*, 6> txtBemess{};
  std::array<QLabel*, 6> lblBemess{};
  std::array<QRadioButton*, 2> optGenerator{};

  // Tab "Leerlaufdaten": the no-load group and the instrument block.
  std::array<QLineEdit*, 4> txtLeerlauf{};
  std::array<QLabel*, 4> lblLeerlauf{};
  QCheckBox* chkOnline = nullptr;
  std::array<QLabel*, 3> shpLED{};
  QPushButton* cmdNoLoad = nullptr;
  std::array<QLabel*, 2> lblTrans{};
  std::array<QLabel*, 2> lblDevTrans{};
  QComboBox* cboSelect = nullptr;
  QComboBox* cboInterval = nullptr;
  // The serial port: its number box cboCOM and the device of the number.
  ComPortBox* portBox = nullptr;
  QComboBox* cboCOM = nullptr;
  QPushButton* cmdSetup = nullptr;
  std::array<QPushButton*, 2> cmdInfo{};  // 0 wiring of the instrument, 1 model values

  // Tab "Kenngrößen".
  QComboBox* cboPPZ = nullptr;
  QComboBox* cboSchaltung = nullptr;
  QLineEdit* txtStaender = nullptr;
  QLineEdit* txtMoment = nullptr;
  QLineEdit* txtErwaerm = nullptr;
  QComboBox* cboWaermKlasse = nullptr;
  QLineEdit* txtMasse = nullptr;
  QCheckBox* chkReibM = nullptr;
  QLabel* lblStaender = nullptr;
  QLabel* lblMoment = nullptr;
  QLabel* lblErwaerm = nullptr;
  QLabel* lblMasse = nullptr;

  // The "bekannt" boxes of the groups, and accept/cancel of an edit.
  std::array<QCheckBox*, MachineGroupCount> chkstatus{};
  std::array<QPushButton*, 2> cmdInsert{};

  FieldCheckGroup* fieldChecks = nullptr;
  // The online no-load measurement (button, timer, fields).
  std::unique_ptr<NoLoadF10> NoLoad;

 protected:
  void OnUnload() override;

 private:
  void BuildSelectionTab();
  void BuildNoLoadTab();
  void BuildParameterTab();
  void ConnectHandlers();
  // The text and list boxes and the labels of a group.
  std::vector<QWidget*> GroupFields(int group) const;
  std::vector<QWidget*> GroupLabels(int group) const;
  void FocusGroup(int group);
  void ShowPositionCaption();
  // Re-reads the browser's rows without loading one; reports a failure.
  // Re-reads the rows; false after the warning that they could not be read.
  bool RefreshBrowser();
  void ShowUnusableKeys();
  void BeginEdit(bool newRecord);
  void EndEdit();

  bool editMode_ = false;
  bool NewRecordMode = false;
  // MachineI as it was when the edit began; "Abbrechen" brings it back.
  std::optional<MachineData> machineBeforeEdit_;
  // The model ran on the edited data ("Übernehmen" was refused).
  bool modelRanInEdit_ = false;
  bool unusableKeysShown_ = false;  // named once while the page is shown
};

// Sets up page 10 (argument 1).
void ShowMotorDataWindow(int arg);

// Page 10's side of the online no-load measurement: the run with the
// system's clocks and the instrument through the dispatcher, the no-load
// button and the 50 ms timer, the four no-load fields, the interval box, and
// the two enabling rules of the instrument block. Controls the page does not
// have (a null member, a caption label not found by its name) are left out.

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
  // checked against the instrument's limits (IntervalLimitsOf: the list's
  // first entry and 60 s). False when the range warning was shown (Interval
  // unchanged).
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
