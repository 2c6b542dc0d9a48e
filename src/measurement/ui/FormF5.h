#pragma once
// Page 5: the value editor. The stored sets in a paged grid of five rows with
// the mini chart above it; single values of a set are overwritten in an edit
// box laid over their cell, marked blocks of sets are duplicated, deleted or
// interpolated, the series is laid on a new interval, and the method of the
// machine values is switched. Every change goes straight to the project file.
#include <array>
#include <memory>

#include "core/ui/PageForm.h"

class EditorChartF5;
class KGrid;
class KPictureBox;
class KTabStrip;
class QFrame;
class QLineEdit;
class QScrollBar;
class QToolButton;

class FormF5 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF5(QWidget* parent = nullptr);
  ~FormF5() override;
  void InitPage(int arg) override;
  void RefreshPage() override;

  // The page procedures.
  void EnableF5Controls(int flag);
  void SetupGridF5();
  void FillGridF5();
  void PositionGridF5();
  void ShowEditBoxF5(bool show, bool locked, bool noSign);

  // Event handlers.
  void flxvalues_DblClick(int row, int col);
  void txtEdit_Change();
  void cmdPlusMinus_Click();
  void cmdEnter_Click();
  void cmdInsDel_Click(int index);
  void cmdNew_Click();
  void cmdSet_Click(int index);
  void txtInterval_LostFocus();
  void cboEngine_Click(int index);
  void cmdSimulation_Click();
  void ScrollFlex_Change(int value);
  void flxvalues_RowColChange(int row);
  void flxvalues_MouseMove(int row, int col);
  void flxHeader_MouseMove(int row, int col);
  void flxHeader_MouseUp(Qt::MouseButton button, int row, int col);

  // The quantity of the column whose cell the edit box belongs to (-1: none).
  int EditedQuantity() const { return editQuantity_; }
  // The marked rows of the value grid, top and bottom (the current row when
  // nothing more is marked).
  void MarkedRows(int& top, int& bottom) const;

  KTabStrip* tabPage = nullptr;
  QWidget* fraInvisible = nullptr;  // the frame of tab "A"
  KGrid* flxHeader = nullptr;
  KGrid* flxvalues = nullptr;
  QScrollBar* ScrollFlex = nullptr;
  QComboBox* cboEngine = nullptr;
  KPictureBox* Picture1 = nullptr;
  QFrame* Line1 = nullptr;  // marker of the selected set in the mini chart
  QLineEdit* txtEdit = nullptr;
  QPushButton* cmdPlusMinus = nullptr;
  QPushButton* cmdEnter = nullptr;
  QPushButton* cmdNew = nullptr;
  std::array<QToolButton*, 3> cmdInsDel{};  // duplicate, delete, interpolate
  std::array<QToolButton*, 3> cmdSet{};     // first, last, go to set
  QLabel* lblt = nullptr;
  QLineEdit* txtInterval = nullptr;
  QPushButton* cmdSimulation = nullptr;
  EditorChartF5* Chart = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class View;
  QWidget* BuildEditorTab();
  void LayoutGrids();

  std::unique_ptr<View> view_;
  int editRow_ = -1;
  int editCol_ = -1;
  int editQuantity_ = -1;
  bool intervalBusy_ = false;
};

void InitPageF5(int arg);
