#pragma once
// The values at the cursor: a small modal dialog that lists the curves near
// a right click into the graph page's diagram with their values in the
// nearest set. "Tabelle" opens the tabular evaluation at that set and closes
// the graph page.
#include <QDialog>
#include <cstdint>

#include "evaluation/ValueAtCursor.h"

class KGrid;
class KPictureBox;
class QPushButton;

class FormH17 : public QDialog {
  Q_OBJECT
 public:
  explicit FormH17(QWidget* parent = nullptr);
  ~FormH17() override;

  // Lists the values and shows the dialog modally when there is at least one
  // row. True when "Tabelle" was chosen: page 8 is gone then, and the caller
  // must not touch it again.
  static bool ShowValues(const CursorValues& values, QWidget* parent = nullptr);

  // Appends one row: swatch, symbol, value text with unit.
  void H17ShowValue(const CursorValueRow& row);
  // Shows the dialog modally when it holds at least one row; caption is the
  // set's caption. True when "Tabelle" was chosen.
  bool H17ShowForm(int32_t setNo, const QString& caption);
  // Sets the caption and sizes the list to its texts and the dialog to the
  // list and the caption (what H17ShowForm does before it shows the dialog).
  void FitToValues(const QString& caption);

  void cmdShowTable_Click();
  void cmdOK_Click();

  KGrid* flxvalues = nullptr;
  KPictureBox* picColour = nullptr;
  QPushButton* cmdShowTable = nullptr;
  QPushButton* cmdOK = nullptr;

 private:
  int32_t setNo_ = 0;
  bool table_ = false;
};
