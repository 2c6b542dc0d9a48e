// The manual as the build lays it beside the program: the help command opens
// the German or the English PDF, and each PDF, read back with pdftotext, has
// a heading for every page and dialog, in the caption that window shows.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "app/ui/ProjectCommands.h"
#include "platform/Desktop.h"
#include "support/LanguageRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace manual_test_file {

namespace {

const QString kBuiltLanguages = QStringLiteral(KORVELTA_BINARY_DIR "/LANGUAGES");

// A window: its section of the language file (entry 1 is its caption there)
// and the text-table entry of its German caption.
struct Window {
  const char* section;
  const char16_t* group;
  const char16_t* key;
};
constexpr Window kWindows[] = {
    {"FORMF1", u"GeneralDataLabels", u"Caption"},
    {"FORMF2", u"NetConfLabels", u"Caption"},
    {"FORMF3", u"InstrumentPageLabels", u"1"},
    {"FORMF4", u"OnlinePageLabels", u"1"},
    {"FORMF5", u"EditorPageLabels", u"1"},
    {"FORMF6", u"EvaluationPageLabels", u"1"},
    {"FORMF8", u"GraphPageLabels", u"1"},
    {"FORMF9", u"PrintPageLabels", u"1"},
    {"FORMF10", u"MachinePageLabels", u"1"},
    {"FORMH2", u"AboutTexts", u"1"},
    {"FORMH3", u"DialogTexts", u"ColumnOrderCaption"},
    {"FORMH5", u"DialogTexts", u"ModbusCaption"},
    {"FORMH6", u"DialogTexts", u"SearchCaption"},
    {"FORMH7", u"DialogTexts", u"WiringCaption"},
    {"FORMH8", u"DialogTexts", u"MachineInfoCaption"},
    {"FORMH9", u"EvaluationDialogTexts", u"TimeWindowCaption"},
    {"FORMH10", u"EvaluationDialogTexts", u"OptionsCaption"},
    {"FORMH11", u"DialogTexts", u"SwitchDbCaption"},
    {"FORMH12", u"MachineChoiceLabels", u"Caption"},
    {"FORMH13", u"MachineCompareLabels", u"Caption"},
    {"FORMH14", u"SimEvaluationLabels", u"Caption"},
    {"FORMH15", u"EvaluationDialogTexts", u"GoToSetCaption"},
    {"FORMH16", u"SimPrintLabels", u"1"},
};

// The lines of the PDF's text, blanks simplified; a null list without the
// tool.
QStringList PdfLines(const QString& pdf) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty()) return {};
  QProcess p;
  p.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {QString()};
  QStringList lines;
  for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
    lines << l.simplified();
  return lines;
}

class Manual : public KorvTest {
 protected:
  // The built manuals copied into the test's program folder.
  void SetUp() override {
    KorvTest::SetUp();
    QDir().mkpath(path(QStringLiteral("LANGUAGES")));
    for (const char* name : {"Documentation_deu.pdf", "Documentation_eng.pdf"}) {
      const QString file = QString::fromLatin1(name);
      ASSERT_TRUE(QFile::copy(kBuiltLanguages + u'/' + file, path(QStringLiteral("LANGUAGES/") + file)))
          << "the build laid no " << name << " into " << kBuiltLanguages.toStdString();
    }
  }
  std::optional<QString> englishEntry(const char* section, int n) const {
    static const LangParseResult parsed = ParseLanguageBytes(langrig::EnglishFileBytes());
    const auto it = parsed.sections.find(QString::fromLatin1(section));
    if (it == parsed.sections.end() || n >= it->second.size()) return std::nullopt;
    return it->second[n];
  }
};

TEST_F(Manual, HelpCommandOpensTheManualOfTheLanguageInUse) {
  {
    DesktopRecorder desktop;
    mnuBook_Click();
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0].toLocalFile(), path(QStringLiteral("LANGUAGES/Documentation_deu.pdf")));
  }
  langrig::UseLanguageFile(tmp.path(), QStringLiteral("English.lng"), langrig::EnglishFileBytes());
  DesktopRecorder desktop;
  mnuBook_Click();
  ASSERT_EQ(desktop.opened.size(), 1u);
  EXPECT_EQ(desktop.opened[0].toLocalFile(), path(QStringLiteral("LANGUAGES/Documentation_eng.pdf")));
}

TEST_F(Manual, EachPageAndDialogHasItsHeadingInBothLanguages) {
  const QStringList german = PdfLines(path(QStringLiteral("LANGUAGES/Documentation_deu.pdf")));
  const QStringList english = PdfLines(path(QStringLiteral("LANGUAGES/Documentation_eng.pdf")));
  if (german.isEmpty() && english.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  ASSERT_GT(german.size(), 100) << "the German manual reads back empty";
  ASSERT_GT(english.size(), 100) << "the English manual reads back empty";
  for (const Window& w : kWindows) {
    const QString de = LT(w.group, w.key).simplified();
    ASSERT_FALSE(de.isEmpty()) << w.section;
    EXPECT_TRUE(german.contains(de)) << w.section << ": no heading \"" << de.toStdString() << "\"";
    const auto en = englishEntry(w.section, 1);
    ASSERT_TRUE(en.has_value()) << w.section;
    EXPECT_TRUE(english.contains(en->simplified()))
        << w.section << ": no heading \"" << en->simplified().toStdString() << "\"";
  }
}

}  // namespace

}  // namespace manual_test_file
