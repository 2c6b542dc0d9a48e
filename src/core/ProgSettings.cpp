/*
 * Holds the user's settings in memory and mirrors each change to the settings store. The
 * constructor sets defaults and lays the stored values over them; each setter changes the field
 * and writes it under the key the constructor reads, so a key must be changed in both places.
 * Failures of the store arrive through a listener, wait in the program state until the text table
 * is filled, and are then shown once.
 */
#include "core/ProgSettings.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include <QDir>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "platform/PlatformTexts.h"
#include "platform/SettingsStore.h"
#include "platform/SystemInfo.h"
#include "platform/UserFolders.h"
#include "platform/VbRuntime.h"

namespace {
const QString kSection = QStringLiteral("Settings");

// Guards the three-element array energyCosts_: 0 to 2 pass, anything else throws before the array
// is touched.
int checkedTariff(int16_t index) {
  if (index < 0 || index > 2) throw std::out_of_range("energy tariff index out of range: " + std::to_string(index));
  return index;
}

// A stored whole number, rounded half to even; false when it does not fit
// the range (the setting then keeps its default).
template <typename T>
bool storedInteger(const QString& text, T& out) {
  // "2.5" becomes 2 and "3.5" becomes 4.
  const double r = vb::RoundHalfEven(vb::ValSkippingBlanks(text));
  // Must come before the cast, which is undefined for a value outside the type. For int16_t,
  // "40000" is refused and out keeps its value.
  if (!std::isfinite(r) || r < std::numeric_limits<T>::min() || r > std::numeric_limits<T>::max()) return false;
  out = static_cast<T>(r);
  return true;
}
}  // namespace

void InstallSettingsFailureReport() {
  SetSettingsFailureListener([](SettingsFailure what, const QString& file, PlatformTextId reason) {
    ProgramState& s = St();
    // Only the first failure is kept; while one waits, or once one has been told, later ones are
    // dropped.
    if (s.SettingsFailureTold || !s.SettingsFailureFile.isEmpty()) return;
    s.SettingsFailureFile = file;
    s.SettingsFailureReason = int(reason);
    s.SettingsFailureNotRead = what == SettingsFailure::NotRead;
    // The store can fail before there are texts to describe it. The failure then stays in the
    // program state until ShowWaitingSettingsFailure is called again.
    if (!s.LangText.groups().empty()) ShowWaitingSettingsFailure();
  });
}

void ShowWaitingSettingsFailure() {
  ProgramState& s = St();
  if (s.SettingsFailureTold || s.SettingsFailureFile.isEmpty()) return;
  // Set before the warning opens, so that a further failure reported meanwhile is dropped by the
  // listener instead of opening a second box.
  s.SettingsFailureTold = true;
  const QString file = QDir::toNativeSeparators(s.SettingsFailureFile);
  // The reason goes only into the text for a failed write; the one for a failed read names just
  // the file.
  const QString text = s.SettingsFailureNotRead
                           ? LT(u"SettingsMessages", u"CannotRead").arg(file)
                           : LT(u"SettingsMessages", u"CannotWrite")
                                 .arg(file, PlatformText(PlatformTextId(s.SettingsFailureReason)));
  s.SettingsFailureFile.clear();
  ShowWarning(text);
}

QString ProjectsFolder() { return UserDocumentsFolder() + QStringLiteral("/KORVELTA"); }

QString ShippedMotorDatabase() {
  return ProgramFolder() + QStringLiteral("/MOTORDATABASE") + QStringLiteral("/MOTOR_DB.MDB");
}

QString UserMotorDatabase() { return UserDataFolder() + QStringLiteral("/MOTOR_DB.MDB"); }

// Fields are assigned directly and not through the setters, so loading writes nothing back to the
// store.
clsProgSettings::clsProgSettings() {
  languageFile_ = QStringLiteral("standard");
  // The default ends in a slash, unlike the result of ProjectsFolder().
  exportPath_ = ProjectsFolder() + u'/';
  motorDatabase_ = ShippedMotorDatabase();
  tWindowSize_ = 900;
  tWindowFactor_ = 3;
  tWindowSelection_ = 0;
  cycles_ = 10;
  usedCurrency_ = QStringLiteral("\u20AC");
  energyCosts_[0] = 0.15;
  energyCosts_[1] = 0.07;
  energyCosts_[2] = 0.03;
  appName_ = QStringLiteral("KORVELTA");

  // Stored values over the defaults; keys compared exactly, unknown keys ignored.
  int32_t area[4] = {0, 0, 0, 0};
  // Counts the window keys that held a usable number; only a count of 4 lets the area be taken.
  int areaKeys = 0;
  for (const auto& [key, value] : GetAllSettings(kSection)) {
    if (key == u"LangFile") languageFile_ = value;
    else if (key == u"Export") exportPath_ = value;
    else if (key == u"Mdb") {
      motorDatabase_ = value;
      // Tells a path from the store apart from the default, even if both are the same.
      motorDatabaseStored_ = true;
    }
    else if (key == u"TWin0") tWindowSize_ = vb::ValSkippingBlanks(value);
    else if (key == u"TWin1") tWindowFactor_ = vb::ValSkippingBlanks(value);
    else if (key == u"TWin2") storedInteger(value, tWindowSelection_);
    else if (key == u"Cycles") storedInteger(value, cycles_);
    else if (key == u"Currency") usedCurrency_ = value;
    else if (key == u"ECosts0") energyCosts_[0] = vb::ValSkippingBlanks(value);
    else if (key == u"ECosts1") energyCosts_[1] = vb::ValSkippingBlanks(value);
    else if (key == u"ECosts2") energyCosts_[2] = vb::ValSkippingBlanks(value);
    else if (key == u"WinLeft") areaKeys += storedInteger(value, area[0]) ? 1 : 0;
    else if (key == u"WinTop") areaKeys += storedInteger(value, area[1]) ? 1 : 0;
    else if (key == u"WinWidth") areaKeys += storedInteger(value, area[2]) ? 1 : 0;
    else if (key == u"WinHeight") areaKeys += storedInteger(value, area[3]) ? 1 : 0;
    else if (key == u"WinMax") mainWindowMaximised_ = vb::ValSkippingBlanks(value) != 0;
  }
  // A window is only taken whole, and with a size a window can have.
  constexpr int32_t kLargest = 100000;
  // With WinWidth missing or unreadable as a number in range the count is 3, and with a stored
  // width of 0 the size test fails; in both cases mainWindowArea_ stays as it was.
  if (areaKeys == 4 && area[2] > 0 && area[3] > 0 && area[2] <= kLargest && area[3] <= kLargest &&
      std::abs(area[0]) <= kLargest && std::abs(area[1]) <= kLargest)
    mainWindowArea_ = QRect(area[0], area[1], area[2], area[3]);
}

void clsProgSettings::write(const QString& key, const QString& value) const { SaveSetting(kSection, key, value); }

void clsProgSettings::setLanguageFile(const QString& v) {
  languageFile_ = v;
  write(QStringLiteral("LangFile"), v);
}

void clsProgSettings::setExportPath(const QString& v) {
  exportPath_ = v;
  write(QStringLiteral("Export"), v);
}

void clsProgSettings::setMotorDatabase(const QString& v) {
  motorDatabase_ = v;
  // From here on the path counts as stored, just as if the constructor had read it.
  motorDatabaseStored_ = true;
  write(QStringLiteral("Mdb"), v);
}

void clsProgSettings::setTWindowSize(double v) {
  tWindowSize_ = v;
  write(QStringLiteral("TWin0"), vb::NumText(v));
}

void clsProgSettings::setTWindowFactor(double v) {
  tWindowFactor_ = v;
  write(QStringLiteral("TWin1"), vb::NumText(v));
}

// The value is not checked here: ComputeTimeWindow and TimeWindowText know 0, the fixed size, and
// 1, the factor, and for others give no new window and an empty text.
void clsProgSettings::setTWindowSelection(int16_t v) {
  tWindowSelection_ = v;
  write(QStringLiteral("TWin2"), QString::number(v));
}

void clsProgSettings::setCycles(int32_t v) {
  cycles_ = v;
  write(QStringLiteral("Cycles"), QString::number(v));
}

void clsProgSettings::setUsedCurrency(const QString& v) {
  usedCurrency_ = v;
  write(QStringLiteral("Currency"), v);
}

double clsProgSettings::EnergyCosts(int16_t index) const { return energyCosts_[checkedTariff(index)]; }

void clsProgSettings::setEnergyCosts(int16_t index, double v) {
  // Checked first, so that a bad index throws before field or store changes. Index 2 writes the
  // key ECosts2.
  const int i = checkedTariff(index);
  energyCosts_[i] = v;
  write(QStringLiteral("ECosts%1").arg(i), vb::NumText(v));
}

void clsProgSettings::setMainWindowGeometry(const QRect& area, bool maximised) {
  // A window closed where it opened leaves the store alone.
  if (mainWindowArea_ == area && mainWindowMaximised_ == maximised) return;
  mainWindowArea_ = area;
  mainWindowMaximised_ = maximised;
  // All five values go in one call, because the constructor ignores a window whose four area keys
  // are not complete. WinMax is written as 1 or 0 and read back as a test for not zero.
  SaveSettings(kSection, {{QStringLiteral("WinLeft"), QString::number(area.x())},
                          {QStringLiteral("WinTop"), QString::number(area.y())},
                          {QStringLiteral("WinWidth"), QString::number(area.width())},
                          {QStringLiteral("WinHeight"), QString::number(area.height())},
                          {QStringLiteral("WinMax"), maximised ? QStringLiteral("1") : QStringLiteral("0")}});
}
