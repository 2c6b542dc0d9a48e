#pragma once
// Per-user program settings (section "Settings" of the settings store).
// Creating the object loads the stored values over the defaults; every set
// writes its own key at once. Numbers are stored as text with "." as decimal
// separator.
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>

// Where the program's files live. The program folder (the executable's)
// holds the program's own data, read-only: LANGUAGES and the shipped motor
// database. The user's projects live in "KORVELTA" in the user's documents;
// the motor database the program writes is the user's copy in the user's
// data folder.
//
// The user's projects folder: default folder of project files and exports,
// the working folder after start-up.
QString ProjectsFolder();
// The motor database shipped beside the program (MOTORDATABASE/MOTOR_DB.MDB).
QString ShippedMotorDatabase();
// The user's copy of the motor database (MOTOR_DB.MDB in the user's data
// folder).
QString UserMotorDatabase();

// The user is told, once a run, when the settings file is not read (it is no
// plain file) or a change of the per-user settings cannot be written: the
// settings file and why, as a warning; the program goes on with the values it
// holds. Start-up installs the report before the
// settings are first written. A failure before the text table is filled
// waits for ShowWaitingSettingsFailure, which start-up calls once the main
// window is shown.
void InstallSettingsFailureReport();
void ShowWaitingSettingsFailure();

class clsProgSettings {
 public:
  clsProgSettings();

  QString LanguageFile() const { return languageFile_; }  // key "LangFile"
  void setLanguageFile(const QString& v);
  QString ExportPath() const { return exportPath_; }  // key "Export"
  void setExportPath(const QString& v);
  // Key "Mdb"; the shipped motor database while the key is not stored.
  QString MotorDatabase() const { return motorDatabase_; }
  // True when the settings store holds "Mdb" (set at the first start).
  bool MotorDatabaseStored() const { return motorDatabaseStored_; }
  void setMotorDatabase(const QString& v);
  double TWindowSize() const { return tWindowSize_; }  // key "TWin0", seconds
  void setTWindowSize(double v);
  double TWindowFactor() const { return tWindowFactor_; }  // key "TWin1"
  void setTWindowFactor(double v);
  int16_t TWindowSelection() const { return tWindowSelection_; }  // key "TWin2"
  void setTWindowSelection(int16_t v);
  int32_t Cycles() const { return cycles_; }  // key "Cycles"
  void setCycles(int32_t v);
  QString UsedCurrency() const { return usedCurrency_; }  // key "Currency"
  void setUsedCurrency(const QString& v);
  // Tariffs 0..2 (keys "ECosts0".."ECosts2"); another index throws
  // std::out_of_range and changes nothing.
  double EnergyCosts(int16_t index) const;
  void setEnergyCosts(int16_t index, double v);
  // The main window's inner area when it is not maximised, in pixels (keys
  // "WinLeft", "WinTop", "WinWidth", "WinHeight"); none until a window was
  // stored or when the stored one is unusable.
  std::optional<QRect> MainWindowArea() const { return mainWindowArea_; }
  bool MainWindowMaximised() const { return mainWindowMaximised_; }  // key "WinMax"
  void setMainWindowGeometry(const QRect& area, bool maximised);

 private:
  void write(const QString& key, const QString& value) const;

  QString appName_;
  QString languageFile_;
  QString exportPath_;
  QString motorDatabase_;
  bool motorDatabaseStored_ = false;
  double tWindowSize_ = 0;
  double tWindowFactor_ = 0;
  int16_t tWindowSelection_ = 0;
  int32_t cycles_ = 0;
  QString usedCurrency_;
  double energyCosts_[3] = {0, 0, 0};
  std::optional<QRect> mainWindowArea_;
  bool mainWindowMaximised_ = false;
};
