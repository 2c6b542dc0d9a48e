#pragma once
// Page 2: the measurement configuration.
#include <array>

#include "core/ui/PageForm.h"

class KTabStrip;
class QGroupBox;
class QPlainTextEdit;
class QRadioButton;

class FormF2 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF2(QWidget* parent = nullptr);
  void InitPage(int arg) override;

  // The user's choice of a configuration; a declined or failed change
  // selects the current configuration's option again.
  void optNetConf_Click(int index);

  KTabStrip* tabPage = nullptr;
  std::array<QWidget*, 4> fraInvisible{};  // behind tabs "A", "B", "C", "D"
  std::array<QGroupBox*, 7> fraNet{};
  std::array<QRadioButton*, 7> optNetConf{};
  // Measured quantities of the configuration at position p (order 0, 3, 1,
  // 4, 2, 5, 6) in box 2p, calculated ones in box 2p + 1.
  std::array<QPlainTextEdit*, 14> txtDescr{};
  QLabel* lblNotAvailable = nullptr;

 protected:
  // A quantity box that gets its size (first showing, a resized window)
  // decides its scroll bars again.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SelectOption(int index);
  // Writes the quantity lists into the txtDescr boxes.
  void BuildWiringTexts();
};

// Key of the tab that shows a configuration ("A" for 0 and 3, "B" for 1 and
// 4, "C" for 2 and 5, "D" for 6); empty for other values.
QString ConfigurationTabKey(int configuration);
void InitPageF2(int arg);
