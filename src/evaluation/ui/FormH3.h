#pragma once
// The column order dialog: the user puts the columns of the value grids and
// the graph legend in the order they want, with four move buttons or by
// dragging an entry. Only OK stores the order.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <array>

#include "evaluation/ColumnOrderList.h"

class FormH3 : public QDialog {
  Q_OBJECT
 public:
  explicit FormH3(QWidget* parent = nullptr);
  ~FormH3() override;

  // Shows the dialog modally. True when the order was taken over with OK or
  // the window was closed otherwise than with "Abbrechen"; false after
  // "Abbrechen". St().ColumnOrder changes only through OK.
  static bool ShowDlg(QWidget* parent = nullptr);

  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdMove_Click(int index);

  // The list's mouse, after the list has moved its selection.
  void lstOrder_MouseDown();
  void lstOrder_MouseMove(bool buttonHeld);
  void lstOrder_MouseUp();

  const ColumnOrderList& Order() const { return order_; }

  QListWidget* lstOrder = nullptr;
  // 0 to the top, 1 to the end, 2 one place up, 3 one place down.
  std::array<QPushButton*, 4> cmdMove{};
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  // The list shows the entries of order_ and its selection.
  void showOrder();
  // The selected entry of the list (not merely the current one), -1 for none.
  int selectedRow() const;
  ColumnOrderList order_;
  bool cancelled_ = false;
};
