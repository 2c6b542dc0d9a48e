#pragma once
// Page 2: the measurement configuration.
#include <array>

#include "core/ui/PageForm.h"

class KTabStrip;
class QPlainTextEdit;
class QRadioButton;

class FormF2 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF2(QWidget* parent = nullptr);
  void InitPage(int arg) override;

  std::array<QRadioButton*, 7> optNetConf{};
  KTabStrip* tabPage = nullptr;
  QPlainTextEdit* txtWiring = nullptr;  // wiring description

 private:
  void optNetConf_Click(int index);
};

// Key of the tab that shows a configuration (its pair of configurations).
QString ConfigurationTabKey(int configuration);
void InitPageF2(int arg);
