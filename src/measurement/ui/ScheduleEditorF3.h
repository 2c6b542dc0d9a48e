#pragma once
// The "Zeitsteuerung" tab of page 3: the controls of the schedule editor laid
// into the tab's frame. The rules are those of ScheduleEditor; this widget
// hands the user's entries to it and shows its state again.
#include <QWidget>
#include <array>
#include <vector>

#include "measurement/ScheduleEditor.h"

struct DateTimeTextForm;
class KGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

class ScheduleEditorF3 : public QWidget {
  Q_OBJECT
 public:
  // Lays itself into frame (the tab's frame).
  explicit ScheduleEditorF3(QWidget* frame);

  // The set-up of every visit of the page: pickers from now, duration,
  // period and cycle boxes reset, the grid from the schedule.
  void InitTimeControls();
  // The date pickers write their dates as every other date of the program
  // is written: in form's date form, with a four-digit year. The editor
  // starts with the form of the system and the interface language.
  void ShowDatesIn(const DateTimeTextForm& form);

  ScheduleEditor Editor;

  std::array<QLabel*, 2> lblTime{};
  std::array<QComboBox*, 2> cboMode{};
  // Pairs 0 start, 1 stop, 2 end of the repetition.
  std::array<QDateEdit*, 3> dtpDate{};
  std::array<QTimeEdit*, 3> dtpTime{};
  QLabel* lblTerm = nullptr;
  // Hours, minutes, seconds of the duration (0..2) and of the period (3..5).
  std::array<QLineEdit*, 6> txtPeriod{};
  QCheckBox* chkCycle = nullptr;
  QLabel* lblCycleTerm = nullptr;
  std::array<QRadioButton*, 2> optCylce{};
  QLineEdit* txtCycle = nullptr;
  QPushButton* cmdSaveDates = nullptr;
  QPushButton* cmdNewDates = nullptr;
  QPushButton* cmdDeleteDates = nullptr;
  KGrid* flxTimeControl = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The parts of the editor, built by the constructor in this order (the
  // order of the focus chain); row is the next free row of g.
  void BuildStartStop(QGridLayout* g, int& row);
  void BuildPeriods(QGridLayout* g, int& row);
  void BuildCycles(QGridLayout* g, int& row);
  QHBoxLayout* BuildDateButtons();
  void BuildDateGrid();
  // The controls show Editor.Ctl and the grid the schedule with its marks.
  void ShowState();
  void ShowGrid();
  void PickerChanged(int index);
  // Both boxes run the same steps when they lose the focus and on Enter.
  void PeriodLeft(int index);
  void CycleLeft();

  int shownRevision_ = -1;
  std::vector<int> paintedRows_;
};
