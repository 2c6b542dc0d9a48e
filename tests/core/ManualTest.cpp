// The manual as the build lays it beside the program: the help command opens
// the German or the English PDF, and each PDF, read back with pdftotext, has
// a heading for every page and dialog, in the caption that window shows.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "app/ui/ProjectCommands.h"
#include "platform/Desktop.h"
#include "support/LanguageRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace manual_test_file {

namespace {

// The folder comes from a build macro joined to the literal at compile time, so these tests need
// the manuals to have been built first.
const QString kBuiltLanguages = QStringLiteral(KORVELTA_BINARY_DIR "/LANGUAGES");

// A window: its section of the language file (entry 1 is its caption there)
// and the text-table entry of its German caption.
struct Window {
  // The section is a plain string for the parsed English file, while group and key are UTF-16
  // because LT takes them in that form.
  const char* section;
  const char16_t* group;
  const char16_t* key;
};
// A window is checked only if it has a row here, so a new page or dialog with a heading in the
// manual needs one too. Some groups keep the caption under a name and others under "1"; the key
// has to match the group.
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
  // An empty result is kept for the missing tool alone, because the caller skips the test on it.
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty()) return {};
  QProcess p;
  p.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
  // A run that fails, can't start or takes over a minute gives a list with one null line. That
  // list isn't empty, so the test fails on its line count instead of being skipped.
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {QString()};
  QStringList lines;
  for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
    lines << l.simplified();
  return lines;
}

// Gives each test its own copy of both manuals below the temporary folder, where the help command
// looks for them.
class Manual : public KorvTest {
 protected:
  // The built manuals copied into the test's program folder.
  void SetUp() override {
    // The base class goes first, since the paths below depend on the folder it prepares.
    KorvTest::SetUp();
    QDir().mkpath(path(QStringLiteral("LANGUAGES")));
    for (const char* name : {"Documentation_deu.pdf", "Documentation_eng.pdf"}) {
      const QString file = QString::fromLatin1(name);
      // QFile::copy doesn't overwrite and returns false when the source is missing. A fatal
      // failure during SetUp keeps the test body from running, so a manual that wasn't built is
      // reported here and not as a later mismatch.
      ASSERT_TRUE(QFile::copy(kBuiltLanguages + u'/' + file, path(QStringLiteral("LANGUAGES/") + file)))
          << "the build laid no " << name << " into " << kBuiltLanguages.toStdString();
    }
  }
  // Reads from the shipped English file without making it the language in use, so LT keeps giving
  // the German texts. A missing section or number gives no value.
  std::optional<QString> englishEntry(const char* section, int n) const {
    // Parsed on the first call and then shared, as the heading test asks for an entry for each
    // window.
    static const LangParseResult parsed = ParseLanguageBytes(langrig::EnglishFileBytes());
    const auto it = parsed.sections.find(QString::fromLatin1(section));
    if (it == parsed.sections.end() || n >= it->second.size()) return std::nullopt;
    return it->second[n];
  }
};

// The German manual is the one opened before a language file is loaded. The first recorder is
// closed in its own scope, so the second counts only the opening made after the change to English.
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

// Compares captions with whole lines of the manuals, so a caption that merely occurs inside a
// sentence doesn't pass. German captions come from the text table and English ones from entry 1 of
// the window's section.
TEST_F(Manual, EachPageAndDialogHasItsHeadingInBothLanguages) {
  const QStringList german = PdfLines(path(QStringLiteral("LANGUAGES/Documentation_deu.pdf")));
  const QStringList english = PdfLines(path(QStringLiteral("LANGUAGES/Documentation_eng.pdf")));
  // Both lists are empty only when the tool wasn't found; a failed run still returns one line and
  // goes on to the size checks.
  if (german.isEmpty() && english.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  ASSERT_GT(german.size(), 100) << "the German manual reads back empty";
  ASSERT_GT(english.size(), 100) << "the English manual reads back empty";
  for (const Window& w : kWindows) {
    const QString de = LT(w.group, w.key).simplified();
    // An empty caption would match any blank line of the manual, so it has to stop the test here.
    ASSERT_FALSE(de.isEmpty()) << w.section;
    EXPECT_TRUE(german.contains(de)) << w.section << ": no heading \"" << de.toStdString() << "\"";
    const auto en = englishEntry(w.section, 1);
    // Fatal because the value is used right after it.
    ASSERT_TRUE(en.has_value()) << w.section;
    EXPECT_TRUE(english.contains(en->simplified()))
        << w.section << ": no heading \"" << en->simplified().toStdString() << "\"";
  }
}

// The process's desktop variables, set for a test and put back after it.
class DesktopVariables {
 public:
  // Notes separately whether each variable was set, because an unset variable and one set to an
  // empty text need different treatment on the way back.
  DesktopVariables() {
    for (const char* name : kNames) saved_.emplace_back(name, qEnvironmentVariableIsSet(name), qgetenv(name));
  }
  // Runs on leaving the test by any path, including the early return of a failed ASSERT, so later
  // tests see the environment as it was.
  ~DesktopVariables() {
    for (const auto& [name, set, value] : saved_) set ? qputenv(name, value) : qunsetenv(name);
  }
  // Points the variables at folders below root.
  static void PointAt(const QString& root, const char* desktops) {
    // Turns a folder name into an absolute path in the file system's own encoding, as environment
    // variables hold bytes.
    auto at = [&](const char* folder) { return QFile::encodeName(root + u'/' + QString::fromLatin1(folder)); };
    qputenv("XDG_CONFIG_HOME", at("config"));
    // The colon separates folders in order of rank, so etc1 goes before etc2, just as share1 goes
    // before share2 below. Some cases depend on that order.
    qputenv("XDG_CONFIG_DIRS", at("etc1") + ':' + at("etc2"));
    qputenv("XDG_DATA_HOME", at("data"));
    qputenv("XDG_DATA_DIRS", at("share1") + ':' + at("share2"));
    qputenv("XDG_CURRENT_DESKTOP", desktops);
  }

 private:
  // Must list each variable that PointAt sets; one left out would keep its test value after the
  // test.
  static constexpr const char* kNames[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                                           "XDG_CURRENT_DESKTOP"};
  std::vector<std::tuple<const char*, bool, QByteArray>> saved_;
};

// F1 hands the manual over only when the desktop's settings name a program
// for PDF files; without one it says so and names the manual's path. The
// desktop's settings are trees of the test's own.
TEST_F(Manual, HelpCommandTellsWhenNoProgramCanShowTheManual) {
  // Three desktop entries to combine: the first declares PDF among its types, the second declares
  // no type and so needs a list that names it, and the third declares only plain text.
  const char* viewer = "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\n"
                       "MimeType=text/plain;application/pdf;\n";
  const char* plain = "[Desktop Entry]\nType=Application\nName=Plain\nExec=plain %f\n";
  const char* textOnly = "[Desktop Entry]\nType=Application\nName=Text\nExec=text %f\nMimeType=text/plain;\n";
  struct Case {
    const char* what;
    // The first part of a name picks the folder that PointAt assigns: config, etc1, etc2, data,
    // share1 or share2.
    std::vector<std::pair<const char*, const char*>> files;  // below the tree: name, content
    const char* desktops;
    bool shown;
  };
  // Each case changes one rule of the lookup. An entry in a subfolder is named with a dash, so
  // applications/kde/plain.desktop is "kde-plain.desktop", and the type is matched whatever its
  // case. With "ubuntu:GNOME" the list gnome-mimeapps.list counts, with "KDE" it doesn't. A
  // removal in share2 can't affect an entry in share1, which ranks higher, while one in the user's
  // config can. A name in a list or cache helps only if that entry exists.
  const std::vector<Case> cases = {
      {"no desktop settings at all", {}, "", false},
      {"an entry for PDF files in the user's data folder", {{"data/applications/viewer.desktop", viewer}}, "", true},
      {"an entry for PDF files in a subfolder of the second system folder",
       {{"share2/applications/kde/viewer.desktop", viewer}}, "", true},
      {"entries for other types only", {{"share1/applications/text.desktop", textOnly}}, "", false},
      {"the user's default names an entry without the type",
       {{"config/mimeapps.list", "[Default Applications]\napplication/pdf=plain.desktop;\n"},
        {"share1/applications/plain.desktop", plain}},
       "", true},
      {"the user's default names an entry that is not there",
       {{"config/mimeapps.list", "[Default Applications]\napplication/pdf=gone.desktop\n"},
        {"share1/applications/text.desktop", textOnly}},
       "", false},
      {"an association added in a system list names an entry of a subfolder",
       {{"etc2/mimeapps.list", "[Added Associations]\nApplication/PDF=kde-plain.desktop;\n"},
        {"share1/applications/kde/plain.desktop", plain}},
       "", true},
      {"the list of a desktop in use",
       {{"config/gnome-mimeapps.list", "[Default Applications]\napplication/pdf=plain.desktop\n"},
        {"data/applications/plain.desktop", plain}},
       "ubuntu:GNOME", true},
      {"the list of another desktop",
       {{"config/gnome-mimeapps.list", "[Default Applications]\napplication/pdf=plain.desktop\n"},
        {"data/applications/plain.desktop", plain}},
       "KDE", false},
      {"the entry's association removed by the user",
       {{"config/mimeapps.list", "[Removed Associations]\napplication/pdf=viewer.desktop;\n"},
        {"share1/applications/viewer.desktop", viewer}},
       "", false},
      {"the entry's association removed only in a list of lower rank",
       {{"share2/applications/mimeapps.list", "[Removed Associations]\napplication/pdf=viewer.desktop;\n"},
        {"share1/applications/viewer.desktop", viewer}},
       "", true},
      {"the system's entry hidden by the user's own",
       {{"data/applications/viewer.desktop", "[Desktop Entry]\nType=Application\nName=Viewer\nHidden=true\n"},
        {"share1/applications/viewer.desktop", viewer}},
       "", false},
      {"the entry's program not installed",
       {{"share1/applications/viewer.desktop",
         "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\nTryExec=korvelta-test-no-such-viewer\n"
         "MimeType=application/pdf;\n"}},
       "", false},
      {"the MIME cache names an entry that is there",
       {{"share1/applications/mimeinfo.cache", "[MIME Cache]\napplication/pdf=plain.desktop;\n"},
        {"share1/applications/plain.desktop", plain}},
       "", true},
      {"the MIME cache names an entry no longer there",
       {{"share1/applications/mimeinfo.cache", "[MIME Cache]\napplication/pdf=gone.desktop;\n"},
        {"share1/applications/text.desktop", textOnly}},
       "", false},
  };
  const QString manual = path(QStringLiteral("LANGUAGES/Documentation_deu.pdf"));
  // Made before the first case changes the variables and kept until the test ends, so one restore
  // covers all rounds.
  const DesktopVariables keep;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps the entries of earlier cases from being found. In the case
    // without files it is never created, so the variables point at folders that don't exist.
    const QString root = path(QStringLiteral("desktop%1").arg(++n));
    for (const auto& [name, content] : c.files) {
      const QString file = root + u'/' + QString::fromLatin1(name);
      ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
      // The file object ends with each round of the inner loop, which closes it and writes its
      // content out before the help command looks for it.
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(content);
    }
    DesktopVariables::PointAt(root, c.desktops);
    DesktopRecorder desktop;
    // Switches on the recorder's program lookup, left at its default in the earlier help test, so
    // that the files of the case decide the result.
    desktop.looksUpPrograms = true;
    boxes.shown.clear();

    mnuBook_Click();

    // The two outcomes exclude each other: either the manual is opened without a message, or
    // nothing is opened and exactly one message appears.
    if (c.shown) {
      ASSERT_EQ(desktop.opened.size(), 1u);
      EXPECT_EQ(desktop.opened[0].toLocalFile(), manual);
      EXPECT_TRUE(boxes.shown.empty());
    } else {
      EXPECT_TRUE(desktop.opened.empty()) << "the manual was handed to the desktop";
      ASSERT_EQ(boxes.shown.size(), 1u);
      // The path is put in the platform's own notation, because the message is meant to let the
      // user find the file by hand.
      EXPECT_EQ(boxes.lastText(), LT(u"FileMessages", u"ManualNotShown").arg(QDir::toNativeSeparators(manual)));
    }
  }
}

}  // namespace

}  // namespace manual_test_file
