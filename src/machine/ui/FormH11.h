#pragma once
// The switch of the motor database: the user picks another database file in
// a folder tree and a list of its "*.mdb" files; only a motor database is
// taken (MotorDbSwitch). There are no drives to choose from: the folder tree
// starts at the file system's root.
#include <QDialog>

class QFileSystemModel;
class QGroupBox;
class QLabel;
class QListView;
class QPushButton;
class QTreeView;

class FormH11 : public QDialog {
  Q_OBJECT
 public:
  explicit FormH11(QWidget* parent = nullptr);
  ~FormH11() override;

  // Shows the dialog modally from the options menu or the machine page. True
  // when a database was chosen and is now in use; the project machine has
  // then been loaded again and the machine page, when shown, built again.
  // False after "Abbrechen" or the close box (St().OperationFailed is then
  // true) and when the database in use was chosen.
  static bool ShowDlg(QWidget* parent = nullptr);
  // The same, offered because the file of the database in use is missing:
  // the caller goes on against the chosen database, nothing is reloaded.
  // True when OK closed the dialog with a database in use.
  static bool ShowForMissingFile(QWidget* parent = nullptr);

  // The folder tree moved to another folder: the file list follows.
  void dirDB_Change(const QString& folder);
  void cmdOK_Click();
  void cmdAbort_Click();
  // "Abbrechen", Escape and the close box end here.
  void reject() override;

  // The chosen file (folder and name joined), empty when no file is chosen.
  QString ChosenPath() const;
  // Chooses a file as a click in the lists would.
  void ChooseFile(const QString& path);
  bool Switched() const { return switched_; }

  QLabel* Label1 = nullptr;
  QLabel* lblPath = nullptr;
  QGroupBox* Frame1 = nullptr;
  QTreeView* dirDB = nullptr;
  QListView* fileDB = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdAbort = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void showPathInUse();
  QFileSystemModel* dirs_ = nullptr;
  QFileSystemModel* files_ = nullptr;
  QString folder_;
  QString fileName_;
  bool switched_ = false;
};
