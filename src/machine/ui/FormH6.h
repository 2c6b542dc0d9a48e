#pragma once
// The search dialog of the motor database: pole pairs, rated power and rated
// voltage of the machines the machine page's browser is to show.
#include <QDialog>
#include <array>
#include <optional>

#include "machine/MotorSearch.h"

class QLabel;
class QLineEdit;
class QPushButton;
class FieldCheckGroup;

class FormH6 : public QDialog {
  Q_OBJECT
 public:
  explicit FormH6(QWidget* parent = nullptr);
  ~FormH6() override;

  // Shows the dialog modally. The filter of a search the user started with
  // "Suchen"; nullopt after "Abbrechen", the close box or a search that
  // stopped at the prompt for an empty entry.
  static std::optional<MotorSearchFilter> ShowDlg(QWidget* parent = nullptr);

  // An entry was left: its text is normalised (NormaliseSearchEntry).
  void txtSearch_LostFocus(int index);
  // Takes the typed entries, searches and closes, also after a prompt.
  void cmdSearch_Click();
  void cmdCancel_Click();
  // The filter of the entries, or nullopt after a prompt.
  void DB_Search();

  const std::optional<MotorSearchFilter>& Result() const { return result_; }

  std::array<QLabel*, 3> lblSearch{};
  std::array<QLineEdit*, 3> txtSearch{};
  QPushButton* cmdSearch = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  FieldCheckGroup* checks_ = nullptr;
  std::optional<MotorSearchFilter> result_;
};
