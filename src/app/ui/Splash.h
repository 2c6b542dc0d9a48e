#pragma once
// The splash window: logo, program title and version, a short notice. It
// closes itself 2 s after it was loaded, or at once on a click or a key.
#include <QLabel>
#include <QTimer>
#include <QWidget>

class frmSplash : public QWidget {
  Q_OBJECT
 public:
  // The splash window when it is loaded, else nullptr.
  static frmSplash* Existing();
  // Shows the splash window and brings it to the front; loads it first when
  // it is not loaded (which starts its 2 s anew).
  static frmSplash& ShowSplash();
  // Destroys the splash window when it is loaded.
  static void Unload();

  QLabel* imgLogo = nullptr;
  QLabel* Label1 = nullptr;  // program title
  QLabel* Label2 = nullptr;  // title and version
  QLabel* Label3 = nullptr;  // notice
  QLabel* Image1 = nullptr;
  QLabel* Image2 = nullptr;
  QTimer* Timer1 = nullptr;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  frmSplash();
  ~frmSplash() override;
  void Form_Load();
};
