// Per-user program settings on a temporary store.
#include <QFile>
#include <QSettings>
#include <stdexcept>

#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "core/RecentFiles.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace settings_test_file {

namespace {

class SettingsTest : public KorvTest {
 protected:
  // The raw text of a key in section "Settings", or "<absent>".
  QString stored(const QString& key) {
    return GetSetting(QStringLiteral("Settings"), key, QStringLiteral("<absent>"));
  }
  void store(const QString& key, const QString& value) { SaveSetting(QStringLiteral("Settings"), key, value); }
};

TEST_F(SettingsTest, EmptyStoreGivesDefaultsAndStaysEmpty) {
  clsProgSettings s;
  EXPECT_EQ(s.LanguageFile(), QStringLiteral("standard"));
  EXPECT_EQ(s.ExportPath(), tmp.path() + QStringLiteral("/home/Documents/KORVELTA/"));
  EXPECT_EQ(s.MotorDatabase(), tmp.path() + QStringLiteral("/MOTORDATABASE/MOTOR_DB.MDB"));
  EXPECT_EQ(s.TWindowSize(), 900.0);
  EXPECT_EQ(s.TWindowFactor(), 3.0);
  EXPECT_EQ(s.TWindowSelection(), 0);
  EXPECT_EQ(s.Cycles(), 10);
  EXPECT_EQ(s.UsedCurrency(), QStringLiteral("\u20AC"));
  EXPECT_EQ(s.EnergyCosts(0), 0.15);
  EXPECT_EQ(s.EnergyCosts(1), 0.07);
  EXPECT_EQ(s.EnergyCosts(2), 0.03);
  EXPECT_TRUE(GetAllSettings(QStringLiteral("Settings")).isEmpty());
}

TEST_F(SettingsTest, StoredTextsAreReadLeniently) {
  struct Case {
    const char* key;
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {"TWin0", "12.5", 12.5}, {"TWin0", "12,5", 12},  {"TWin1", "abc", 0},   {"TWin2", "1.5", 2},
      {"TWin2", "2.5", 2},     {"Cycles", "abc", 0},   {"Cycles", "7.5", 8},  {"ECosts2", " 0.25", 0.25},
      {"TWin2", "99999", 0},  // does not fit 16 bits: the default stays
  };
  for (const Case& c : cases) {
    DeleteSetting(QStringLiteral("Settings"));
    store(QString::fromLatin1(c.key), QString::fromLatin1(c.text));
    clsProgSettings s;
    const QString key = QString::fromLatin1(c.key);
    const double got = key == u"TWin0"     ? s.TWindowSize()
                       : key == u"TWin1"   ? s.TWindowFactor()
                       : key == u"TWin2"   ? s.TWindowSelection()
                       : key == u"Cycles"  ? s.Cycles()
                                           : s.EnergyCosts(2);
    EXPECT_EQ(got, c.expected) << c.key << " = " << c.text;
  }
}

TEST_F(SettingsTest, TextKeysAreTakenAsTheyAreAndKeyNamesMatchExactly) {
  store(QStringLiteral("langfile"), QStringLiteral("english.lng"));
  store(QStringLiteral("Currency"), QStringLiteral("CHF"));
  store(QStringLiteral("Mdb"), QStringLiteral("/data/m 1,5.MDB"));
  clsProgSettings s;
  EXPECT_EQ(s.LanguageFile(), QStringLiteral("standard"));
  EXPECT_EQ(s.UsedCurrency(), QStringLiteral("CHF"));
  EXPECT_EQ(s.MotorDatabase(), QStringLiteral("/data/m 1,5.MDB"));
}

// A settings file written by hand: a comma outside quotes is part of the
// value, whatever the file format makes of it otherwise.
TEST_F(SettingsTest, HandWrittenValuesWithCommasReadAsTheyStand) {
  {
    QFile f(path(QStringLiteral("settings.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Settings]\r\n"
            "TWin0=12,5\r\n"
            "Export=/home/u/Mess, Daten/\r\n"
            "Mdb = /data/m,1 ,  2.MDB \r\n"
            "Currency=\"EUR, netto\"\r\n"
            "\r\n"
            "[MRU]\r\n"
            "Max=4\r\n"
            "MRU1=/home/u/A,B.MDB\r\n"
            "MRU2=/home/u/C.MDB\r\n");
  }
  clsProgSettings s;
  EXPECT_EQ(s.TWindowSize(), 12.0);
  EXPECT_EQ(s.ExportPath(), QStringLiteral("/home/u/Mess, Daten/"));
  EXPECT_EQ(s.MotorDatabase(), QStringLiteral("/data/m,1 ,  2.MDB"));
  EXPECT_EQ(s.UsedCurrency(), QStringLiteral("EUR, netto"));
  EXPECT_EQ(stored(QStringLiteral("TWin0")), QStringLiteral("12,5"));

  clsMRUMenu mru;
  mru.ReadSettings(QStringLiteral("KORVELTA"), QStringLiteral("MRU"));
  EXPECT_EQ(mru.Entries(), QStringList({QStringLiteral("/home/u/A,B.MDB"), QStringLiteral("/home/u/C.MDB")}));
  EXPECT_EQ(GetSetting(QStringLiteral("MRU"), QStringLiteral("MRU1")), QStringLiteral("/home/u/A,B.MDB"));

  // What the program writes itself, commas and blanks included, reads back
  // unchanged; the other hand-written values stay as they were.
  const QStringList written = {QStringLiteral("/p/a,b/"), QStringLiteral("x, y"), QStringLiteral(" lead,"),
                               QStringLiteral("\"q\",z"), QStringLiteral("a;b"), QStringLiteral("C:\\x,y")};
  for (const QString& v : written) {
    s.setExportPath(v);
    EXPECT_EQ(clsProgSettings().ExportPath(), v);
  }
  EXPECT_EQ(clsProgSettings().MotorDatabase(), QStringLiteral("/data/m,1 ,  2.MDB"));
  EXPECT_EQ(GetSetting(QStringLiteral("MRU"), QStringLiteral("MRU1")), QStringLiteral("/home/u/A,B.MDB"));
}

TEST_F(SettingsTest, ManyValuesWithCommasAreReadInOnePass) {
  // Values with commas were read by going through the whole file once more
  // for each of them: reading a section of many such values and saving one
  // beside them reads the file a fixed number of times, however many there
  // are.
  const int count = 3000;
  {
    QFile f(path(QStringLiteral("settings.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Many]\r\n");
    for (int i = 0; i < count; ++i) f.write(QByteArray("K") + QByteArray::number(i) + "=a, b ,c\r\n");
  }
  const int before = SettingsFileLineReads();
  const SettingPairs commas = GetAllSettings(QStringLiteral("Many"));
  SaveSetting(QStringLiteral("Many"), QStringLiteral("K0"), QStringLiteral("0, 1"));
  EXPECT_LE(SettingsFileLineReads() - before, 2);
  ASSERT_EQ(commas.size(), count);
  EXPECT_EQ(commas[1].second, QStringLiteral("a, b ,c"));
  EXPECT_EQ(GetSetting(QStringLiteral("Many"), QStringLiteral("K1")), QStringLiteral("a, b ,c"));
  EXPECT_EQ(GetSetting(QStringLiteral("Many"), QStringLiteral("K0")), QStringLiteral("0, 1"));
}

TEST_F(SettingsTest, SetWritesOnlyItsKeyAtOnceWithPointDecimals) {
  ASSERT_EQ(LocaleDecimalSeparator(), QChar(u','));
  clsProgSettings s;
  s.setTWindowFactor(2.5);
  EXPECT_EQ(stored(QStringLiteral("TWin1")), QStringLiteral("2.5"));
  EXPECT_EQ(GetAllSettings(QStringLiteral("Settings")).size(), 1);

  s.setEnergyCosts(1, 0.125);
  EXPECT_EQ(stored(QStringLiteral("ECosts1")), QStringLiteral("0.125"));
  EXPECT_EQ(stored(QStringLiteral("ECosts0")), QStringLiteral("<absent>"));
  EXPECT_EQ(stored(QStringLiteral("ECosts2")), QStringLiteral("<absent>"));

  s.setTWindowSize(900);
  s.setCycles(-3);
  s.setUsedCurrency(QStringLiteral("$"));
  EXPECT_EQ(stored(QStringLiteral("TWin0")), QStringLiteral("900"));
  EXPECT_EQ(stored(QStringLiteral("Cycles")), QStringLiteral("-3"));

  // A new instance (the next start) reads back what was set.
  clsProgSettings next;
  EXPECT_EQ(next.TWindowFactor(), 2.5);
  EXPECT_EQ(next.EnergyCosts(1), 0.125);
  EXPECT_EQ(next.EnergyCosts(0), 0.15);
  EXPECT_EQ(next.Cycles(), -3);
  EXPECT_EQ(next.UsedCurrency(), QStringLiteral("$"));
}

TEST_F(SettingsTest, EnergyCostsIndexOutsideRangeFailsAndWritesNothing) {
  clsProgSettings s;
  for (int16_t bad : {int16_t(-1), int16_t(3)}) {
    EXPECT_THROW(s.EnergyCosts(bad), std::out_of_range);
    EXPECT_THROW(s.setEnergyCosts(bad, 1.0), std::out_of_range);
  }
  EXPECT_TRUE(GetAllSettings(QStringLiteral("Settings")).isEmpty());
  EXPECT_EQ(s.EnergyCosts(2), 0.03);
}

// The main window's place is written whole and read back only whole: a
// missing, unreadable or impossible part leaves no place at all.
TEST_F(SettingsTest, MainWindowPlaceIsKeptWhole) {
  {
    clsProgSettings s;
    EXPECT_FALSE(s.MainWindowArea());
    EXPECT_FALSE(s.MainWindowMaximised());
    const int writes = SettingsFileWrites();
    s.setMainWindowGeometry(QRect(-20, 35, 900, 610), true);
    EXPECT_EQ(SettingsFileWrites() - writes, 1);
    // The same place again is no change of the store.
    s.setMainWindowGeometry(QRect(-20, 35, 900, 610), true);
    EXPECT_EQ(SettingsFileWrites() - writes, 1);
  }
  EXPECT_EQ(stored(QStringLiteral("WinLeft")), QStringLiteral("-20"));
  EXPECT_EQ(stored(QStringLiteral("WinMax")), QStringLiteral("1"));
  clsProgSettings again;
  EXPECT_EQ(again.MainWindowArea(), QRect(-20, 35, 900, 610));
  EXPECT_TRUE(again.MainWindowMaximised());

  struct Case {
    const char* key;
    const char* text;  // nullptr: the key is missing
  } cases[] = {{"WinHeight", nullptr}, {"WinWidth", "0"}, {"WinHeight", "-610"}, {"WinTop", "1e12"},    {"WinWidth", "999999"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + (c.text ? c.text : "<missing>"));
    DeleteSetting(QStringLiteral("Settings"));
    for (const char* k : {"WinLeft", "WinTop", "WinWidth", "WinHeight"})
      if (c.text || std::string(k) != c.key) store(QString::fromLatin1(k), QStringLiteral("500"));
    if (c.text) store(QString::fromLatin1(c.key), QString::fromLatin1(c.text));
    EXPECT_FALSE(clsProgSettings().MainWindowArea());
  }
}

// Settings that cannot be written are told once a run, naming the file and
// why; the values set stay in use until the program ends.
TEST_F(SettingsTest, SettingsThatCannotBeWrittenAreToldOnceARun) {
  QFile blocker(path(QStringLiteral("config")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString file = path(QStringLiteral("config/KORVELTA.ini"));
  SetSettingsFileForTests(file);
  InstallSettingsFailureReport();  // as start-up does
  clsProgSettings s;
  s.setMotorDatabase(QStringLiteral("/data/MOTOR_DB.MDB"));
  s.setCycles(7);
  s.setMainWindowGeometry(QRect(10, 20, 800, 600), false);
  SaveSettings(QStringLiteral("MRU"), {{QStringLiteral("1"), QStringLiteral("/p/a.qor")}});
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), QStringLiteral("Die Einstellungsdatei \"%1\" kann nicht geschrieben werden: Der Ordner "
                                             "fehlt oder ist nicht beschreibbar. Geänderte Einstellungen gelten nur "
                                             "bis zum Ende des Programms.")
                                  .arg(file));
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(s.MotorDatabase(), QStringLiteral("/data/MOTOR_DB.MDB"));
  EXPECT_EQ(s.Cycles(), 7);

  // The next run tells it again, in the language of its text table.
  ResetProgramState();
  SetDefaultTexts();
  St().LangText.set(QStringLiteral("SettingsMessages"), QStringLiteral("CannotWrite"), QStringLiteral("%1 | %2"));
  St().LangText.set(QStringLiteral("PlatformTexts"), QStringLiteral("FileNoFolder"), QStringLiteral("no folder"));
  clsProgSettings().setCycles(8);
  clsProgSettings().setCycles(9);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.lastText(), file + QStringLiteral(" | no folder"));
  SetSettingsFailureListener({});
}

}  // namespace

}  // namespace settings_test_file
