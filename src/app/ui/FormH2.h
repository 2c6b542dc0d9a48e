#pragma once
// The about box: logo, program title and version, notices with the
// libraries the program ships with, credits and, when the program was built
// with one, a contact address that opens the mail program when clicked.
// While it is open the main window's top-level menus are locked.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "core/Start.h"

class FormH2 : public QDialog {
  Q_OBJECT
 public:
  // An empty contact address hides the e-mail line.
  explicit FormH2(QWidget* parent = nullptr, const QString& contactAddress = ContactEmailAddress());
  ~FormH2() override;

  // Loads the box anew and shows it modally.
  static void ShowModal();
  // The box while it is shown, else nullptr.
  static FormH2* Current();
  static void Unload();

  QPushButton* OKbutton = nullptr;
  QLabel* imgLogo = nullptr;
  QLabel* imgProg = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  std::array<QLabel*, 2> lblHeading{};
  std::array<QLabel*, 2> lblName{};
  QLabel* lblTelFax = nullptr;
  std::array<QLabel*, 1> lblEmail{};

  // Text colour numbers of the address label at rest and under the mouse.
  static constexpr int32_t kAddressColour = 16711680;  // blue
  static constexpr int32_t kAddressHover = 255;        // red
  int32_t AddressColour() const { return addressColour_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void setAddressColour(int32_t colour);
  void unloadSteps();
  int32_t addressColour_ = kAddressColour;
  bool unloaded_ = false;
};

// Hands a "mailto:" target to the desktop; other targets are refused.
void RunBrowser(const QString& target);
