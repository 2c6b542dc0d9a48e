#pragma once
// Page 9: the print selection. The user chooses the printer, the parts of
// the evaluation report, the diagrams and the range of sets of the value
// tables, and prints the report. The choice lives in the shared state; the
// page's lists are rebuilt from it each time the page opens.
#include <array>

#include "core/ui/PageForm.h"

class KGrid;
class KPictureBox;
class KTabStrip;
class QComboBox;
class QHBoxLayout;
class QLineEdit;

class FormF9 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF9(QWidget* parent = nullptr);
  void InitPage(int arg) override;

  // flag 1 enables the page's choices and the print button, any other value
  // disables them; the way back and the printer list keep their state.
  void EnableF9Controls(int flag);
  // The part list of the configuration with its switches and page counts.
  void FillPrintTableList();
  void AddPrintListRow(const QString& text, int part);
  // Column 2 of every value-table row of the part list.
  void UpdatePrintPageCounts();
  // Row 1 with the two diagram parts, a spacer row, one row per quantity.
  void FillPrintDiagramList();

  // Handlers.
  void cboPrinters_Click(int index);
  void cmdSetup_Click();
  void cmdPrint_Click();
  void cmdPrint_MouseMove();
  void flxPrint_MouseUp(Qt::MouseButton button, int row, int col);
  void flxPrintDiagrams_MouseUp(Qt::MouseButton button, int row, int col);
  void cmdSelectAll_Click();
  void txtTable_Click(int index);
  void txtTable_LostFocus(int index);

  KTabStrip* TabEvaluation = nullptr;
  QWidget* fraInvisible = nullptr;  // the frame of tab "A"
  QLabel* lblPrinter = nullptr;
  QComboBox* cboPrinters = nullptr;
  QPushButton* cmdSetup = nullptr;
  QPushButton* cmdPrint = nullptr;
  std::array<QLabel*, 2> lblTitle{};
  KGrid* flxPrint = nullptr;
  KGrid* flxPrintDiagrams = nullptr;
  QLabel* lblSelection = nullptr;
  std::array<QLineEdit*, 2> txtTable{};
  QPushButton* cmdSelectAll = nullptr;
  KPictureBox* picColour = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The part list beside the diagram list.
  QHBoxLayout* listsRow_ = nullptr;
  // Both boxes show StartAtSet and StopAtSet.
  void ShowPrintRange();
  // Columns of a list: each as wide as its heading and entries need, the
  // rest of the list's width shared two, one and one.
  void FitListColumns(KGrid* grid);
  // The width each column's heading and widest entry need.
  static std::array<int, 3> ColumnsNeeded(const KGrid* grid);
  // The least width of a list that shows its columns whole.
  static int ListWidthNeeded(const KGrid* grid);
  // Both lists at least as wide as they need, sharing the row's width by
  // what they need; their columns fitted.
  void ShareListsRow();
  // The switch picture of a report part, flipped first when toggle.
  QImage PartSwitchPicture(int32_t& value, bool toggle);
  // The colour number of the system's window text.
  int32_t WindowTextColour() const;
};

void InitPageF9(int arg);
