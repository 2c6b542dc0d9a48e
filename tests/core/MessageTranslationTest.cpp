// The reasons the platform and the store give inside their messages come from
// the text table: a language file reaches them, a missing entry keeps the
// German text, and the platform without the table speaks no language.
#include <QRegularExpression>
#include <map>
#include <set>

#include "core/LangText.h"
#include "core/PlatformTextSource.h"
#include "core/ProgramState.h"
#include "platform/Database.h"
#include "platform/PlatformTexts.h"
#include "platform/SerialPort.h"
#include "platform/SettingsStore.h"
#include "store/SetAccess.h"
#include "support/LanguageRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace message_translation_test_file {

namespace {

constexpr int kStoreNotOpen = 107;
constexpr int kDbNoTable = 131;
constexpr int kPortNotFound = 136;

// A DIALOGUES section of the given size: every entry "d<k>", except the
// ones given.
QByteArray DialoguesFile(int size, const std::map<int, QByteArray>& texts) {
  QByteArray out("lang=Test\r\n[DIALOGUES]\r\nsize=" + QByteArray::number(size) + "\r\n");
  for (int k = 1; k <= size; ++k) {
    const auto it = texts.find(k);
    out += QString::asprintf("%3d ", k).toLatin1() + (it != texts.end() ? it->second : "d" + QByteArray::number(k)) +
           "\r\n";
  }
  return out;
}

class MessageTranslationTest : public KorvTest {
 protected:
  void TearDown() override {
    St().ProjectDb.reset();
    KorvTest::TearDown();
  }

  // The reason of a port that does not exist.
  QString MissingPortReason() {
    SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM7"), missingDevice());
    ComPortSettings settings;
    settings.CommPort = 7;
    QtSerialTransport port;
    port.Configure(settings);
    QString error;
    EXPECT_FALSE(port.Open(&error));
    return error;
  }
  QString missingDevice() const { return path(QStringLiteral("no-such-tty")); }

  // The warning of appending sets without a project database, and with one
  // that has no value tables.
  QString AppendWithoutDatabase() {
    boxes.clear();
    EXPECT_FALSE(OpenValuesRecordset());
    return boxes.lastText();
  }
  QString AppendWithoutTables() {
    St().ProjectDb = db::Database::create(path(QStringLiteral("empty.MDB")));
    EXPECT_TRUE(St().ProjectDb);
    boxes.clear();
    EXPECT_FALSE(OpenValuesRecordset());
    St().ProjectDb.reset();
    return boxes.lastText();
  }
};

TEST_F(MessageTranslationTest, PlatformAndStoreReasonsSpeakTheLanguageFile) {
  langrig::UseLanguageFile(tmp.path(), QStringLiteral("Test.lng"),
                           DialoguesFile(kPortNotFound, {{4, "Cannot write file!"},
                                                         {kStoreNotOpen, "The project database is not open"},
                                                         {kDbNoTable, "Table \"%1\" does not exist."},
                                                         {kPortNotFound, "Serial port %1 not found."}}));

  EXPECT_EQ(MissingPortReason(), QStringLiteral("Serial port %1 not found.").arg(missingDevice()));
  EXPECT_EQ(AppendWithoutDatabase(), QStringLiteral("Cannot write file!\rThe project database is not open."));
  EXPECT_EQ(AppendWithoutTables(), QStringLiteral("Cannot write file!\rTable \"SampledValues\" does not exist."));
}

TEST_F(MessageTranslationTest, ReasonsBeyondAShortSectionStayGerman) {
  langrig::UseLanguageFile(tmp.path(), QStringLiteral("Test.lng"), DialoguesFile(100, {{4, "Cannot write file!"}}));
  ASSERT_EQ(LT(u"FileMessages", 4), QStringLiteral("Cannot write file!"));  // the file is in use

  EXPECT_TRUE(MissingPortReason().startsWith(
      QStringLiteral("Serielle Schnittstelle %1 nicht gefunden (Gerät nicht vorhanden).").arg(missingDevice())));
  EXPECT_EQ(AppendWithoutDatabase(), QStringLiteral("Cannot write file!\rDie Projektdatenbank ist nicht geöffnet."));
  EXPECT_EQ(AppendWithoutTables(),
            QStringLiteral("Cannot write file!\rDie Tabelle \"SampledValues\" ist nicht vorhanden."));
}

TEST_F(MessageTranslationTest, EveryPlatformTextHasItsEntryWithItsPlaceholders) {
  static const QRegularExpression placeholder(QStringLiteral("%(\\d)"));
  for (int i = 0; i < int(PlatformTextId::Count); ++i) {
    const auto id = PlatformTextId(i);
    const QString name = PlatformTextName(id);
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(St().LangText.has(u"PlatformTexts", name));
    const QString text = PlatformText(id);
    EXPECT_EQ(text, LT(u"PlatformTexts", name));

    // The same placeholders as the neutral text promises the callers.
    auto numbers = [](const QString& t) {
      std::set<int> out;
      for (auto it = placeholder.globalMatch(t); it.hasNext();) out.insert(it.next().captured(1).toInt());
      return out;
    };
    EXPECT_EQ(numbers(text), numbers(PlatformTextFallback(id)));
  }
}

TEST_F(MessageTranslationTest, PlatformWithoutTheTableSpeaksNoLanguage) {
  // Before the table is filled the source gives the German defaults.
  ResetProgramState();
  EXPECT_EQ(PlatformText(PlatformTextId::DbNotOpen), QStringLiteral("Die Datenbank ist nicht geöffnet."));

  // Without a source: the id's name and its placeholders.
  struct Reinstall {
    ~Reinstall() { InstallPlatformTextSource(); }
  } reinstall;
  SetPlatformTextSource({});
  EXPECT_EQ(PlatformText(PlatformTextId::DbNotOpen), QStringLiteral("DbNotOpen"));
  EXPECT_EQ(PlatformText(PlatformTextId::PortSettingRefused), QStringLiteral("PortSettingRefused %1 %2 %3 %4"));
  EXPECT_EQ(PortOpenFailureText(QStringLiteral("/dev/ttyS9"), PortOpenFailure::NotFound),
            QStringLiteral("PortNotFound /dev/ttyS9"));
  InstallPlatformTextSource();
  EXPECT_EQ(PortOpenFailureText(QStringLiteral("/dev/ttyS9"), PortOpenFailure::NotFound),
            QStringLiteral("Serielle Schnittstelle /dev/ttyS9 nicht gefunden (Gerät nicht vorhanden). Bitte im "
                           "Feld \"Gerät\" neben der Schnittstellennummer die Schnittstelle wählen, an der das "
                           "Messgerät angeschlossen ist."));
}

}  // namespace

}  // namespace message_translation_test_file
