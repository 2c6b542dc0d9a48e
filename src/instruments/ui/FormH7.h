#pragma once
// The wiring dialog: how an instrument+wiring name measures, in six rows
// (designation, net, voltage, current and power measurement, and a note).
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>

class QGridLayout;

class FormH7 : public QDialog {
  Q_OBJECT
 public:
  explicit FormH7(QWidget* parent = nullptr);
  ~FormH7() override;

  // Fills the wiring description of device (which also sets MinInterval and
  // DeviceCaps for it) and shows it modally.
  static void ShowWiring(const QString& device, QWidget* parent = nullptr);

  // Row labels 0..4; the texts 0..4 stand beside them, text 5 (the note)
  // below them without a label.
  std::array<QLabel*, 5> lblText{};
  std::array<QLabel*, 6> lblWiringtext{};
  QPushButton* cmdOK = nullptr;
  QGridLayout* Grid() const { return grid_; }

 private:
  QGridLayout* grid_ = nullptr;
};
