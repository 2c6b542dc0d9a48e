// Reading language files, the language menu and the start-up language steps.
#include <QAction>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "core/NoWindowUi.h"
#include "app/ui/MainMenus.h"
#include "platform/Desktop.h"
#include "support/LanguageRig.h"
#include "support/MainWindowRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace language_file_test_file {

namespace {

QString Entry(const LangParseResult& r, const char* section, int entry) {
  const auto it = r.sections.find(QString::fromLatin1(section));
  if (it == r.sections.end() || entry >= it->second.size()) return QStringLiteral("<none>");
  return it->second[entry];
}

// One input for the parser with its expected outcome. The error line counts from 1, and 0 goes
// with a text that reads without a fault.
struct ParseCase {
  const char* name;
  const char* text;
  bool ok;
  int errorLine;
};

TEST(LanguageFileParse, FaultsStopTheReadingAtTheirLine) {
  const ParseCase cases[] = {
      {"header then comment", "lang=x\r\n[MAIN]\r\n; note\r\nsize=1\r\n  1 File\r\n", false, 3},
      {"size 5 with 4 entries", "lang=x\r\n[FORMH9]\r\nsize=5\r\n1 a\r\n2 b\r\n3 c\r\n4 d\r\n[MAIN]\r\nsize=0\r\n",
       false, 8},
      {"entry out of order", "[FORMH9]\r\nsize=2\r\n  2 b\r\n  1 a\r\n", false, 3},
      {"blank line in a section", "[FORMH9]\r\nsize=2\r\n  1 a\r\n\r\n  2 b\r\n", false, 4},
      {"end of file in a section", "[FORMH9]\r\nsize=3\r\n  1 a\r\n", false, 3},
      {"end of file after a header", "x\r\n[FORMH9]", false, 2},
      {"negative size", "[FORMH9]\r\nsize=-1\r\n", false, 2},
      {"size beyond 16 bits", "[FORMH9]\r\nsize=40000\r\n", false, 2},
      {"word for a size reads 0", "[FORMH9]\r\nsize=many\r\n", true, 0},
      {"comments and blanks outside sections", "lang=x\r\n\r\n; c\r\nfree text\r\n[FORMH9]\r\nsize=0\r\n\r\n",
       true, 0},
      {"empty file", "", true, 0},
  };
  // The name goes into each message because all cases share these two expectations, and EXPECT
  // rather than ASSERT lets the remaining cases run after a mismatch.
  for (const ParseCase& c : cases) {
    const LangParseResult r = ParseLanguageText(QString::fromUtf8(c.text));
    EXPECT_EQ(r.ok, c.ok) << c.name;
    EXPECT_EQ(r.errorLine, c.errorLine) << c.name;
  }
}

// One text covers the rules for well-formed sections. Sizes are rounded half to even, so 3.5 gives
// 4 entries and 2.5 gives 2. A section whose name isn't wanted must still be read through
// correctly, but is then left out of the result. An entry line of just "1" is accepted.
TEST(LanguageFileParse, EntryNumbersTextsAndSizes) {
  // CR, LF and CR LF each end a line.
  const LangParseResult r = ParseLanguageText(QStringLiteral(
      "lang=Test\r[FORMH9]  trailing\rsize= 3.5\n"  // 4 (half to even)
      "  1 Alpha  \r\n"                             // trailing blanks are kept
      "; between entries\r\n"
      "2   Beta\r\n"                                // blanks after the number
      "3 Gamma\r\n"                                 // the text starts at the 5th character all the same
      "004 A~~B~~~C\r\n"
      "[OTHER]\r\nsize=1\r\n  1 dropped\r\n"
      "[FORMH15]\r\nsize=2\r\n1\r\n  2 \r\n"
      "[FORMH17]\r\nsize=2.5\r\n  1 x\r\n  2 y\r\n"  // 2
      "[FORMH15]\r\nsize=1\r\n  1 again\r\n"))
      ;
  ASSERT_TRUE(r.ok) << r.errorLine;
  EXPECT_EQ(Entry(r, "FORMH9", 1), QStringLiteral("Alpha  "));
  EXPECT_EQ(Entry(r, "FORMH9", 2), QStringLiteral("Beta"));
  // The text is cut by position, not by looking for the first letter: in "3 Gamma" the first four
  // characters are "3 Ga", which leaves "mma".
  EXPECT_EQ(Entry(r, "FORMH9", 3), QStringLiteral("mma"));
  // Pairs of tildes become line breaks from left to right, so of the three before C the first two
  // make a break and the third stays in the text.
  EXPECT_EQ(Entry(r, "FORMH9", 4), QStringLiteral("A\r\nB\r\n~C"));
  EXPECT_EQ(r.sections.at(QStringLiteral("FORMH9")).size(), 5);  // index 0 stays empty
  EXPECT_EQ(r.sections.count(QStringLiteral("OTHER")), 0u);
  // The size 2.5 was rounded to 2, and with the empty slot at index 0 the list has three elements.
  EXPECT_EQ(r.sections.at(QStringLiteral("FORMH17")).size(), 3);
  // The second FORMH15 replaces the first.
  EXPECT_EQ(r.sections.at(QStringLiteral("FORMH15")), (QStringList{QString(), QStringLiteral("again")}));
}

// Byte 0x80 is the telling one: it is the euro sign in Windows-1252 but a control character in
// Latin-1. The literal is split before the "e" because a hex escape takes in as many hex digits as
// follow, and "e" is one.
TEST(LanguageFileParse, BytesAreWindows1252) {
  const LangParseResult r = ParseLanguageBytes(QByteArray("[FORMH15]\r\nsize=1\r\n  1 Gr\xf6\xdf" "e \x80\r\n"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(Entry(r, "FORMH15", 1), QString::fromUtf8("Größe €"));
}

// The caption decides when it names a known language, as with a file called lang1.lng; otherwise
// the file name is tried, as for "Idioma" in Spanish.lng. An empty code stands for both English
// and a language that isn't recognised, while "standard" means German.
TEST(QtLanguage, ChosenFromCaptionThenFileName) {
  EXPECT_EQ(QtLanguageFor(QString(), QStringLiteral("standard")), QStringLiteral("de"));
  EXPECT_EQ(QtLanguageFor(QStringLiteral("English"), QStringLiteral("English.lng")), QString());
  EXPECT_EQ(QtLanguageFor(QString::fromUtf8("Français"), QStringLiteral("lang1.lng")), QStringLiteral("fr"));
  EXPECT_EQ(QtLanguageFor(QStringLiteral("Idioma"), QStringLiteral("Spanish.lng")), QStringLiteral("es"));
  EXPECT_EQ(QtLanguageFor(QStringLiteral("Klingon"), QStringLiteral("tlh.lng")), QString());
}

// Records what the start-up asks of the main window.
class LanguageUi : public NoWindowUi {
 public:
  // Keeps each item as "index:caption:file" in the order of the calls, so a single list comparison
  // checks numbering, captions and order together.
  void AddLanguageMenuItem(int index, const QString& caption, const QString& file) override {
    items << QStringLiteral("%1:%2:%3").arg(index).arg(caption, file);
  }
  // Each call is kept, not just the last, because some tests check that one item is ticked first
  // and another afterwards. An index of -1 is recorded as well.
  void TickLanguageMenuItem(int index) override { ticks << index; }
  void ApplyMenuCaptions() override { ++menuCaptions; }
  void UseQtLanguage(const QString& code) override { qt << code; }
  QStringList items;
  QList<int> ticks;
  int menuCaptions = 0;
  QStringList qt;
};

// Runs InitLanguage against a temporary program folder, with the recording bridge in place of a
// window. A test writes its files, saves a choice and then calls InitLanguage, which it may repeat
// to stand for the next start.
class LanguageStart : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    SetUiBridge(&ui);
    // Language files are looked for below the program path, so this has to point at the temporary
    // folder before the first InitLanguage.
    St().ProjectFileInfo.AppPath = tmp.path();
    St().ProgramSettings = std::make_unique<clsProgSettings>();
  }
  void TearDown() override {
    // The bridge points at a member of this fixture, so it is taken away before that member is
    // destroyed.
    SetUiBridge(nullptr);
    KorvTest::TearDown();
  }
  void write(const QString& name, const QByteArray& bytes) { langrig::WriteLanguageFile(tmp.path(), name, bytes); }
  // Only stores the name; the file isn't read until the next InitLanguage.
  void choose(const QString& name) { St().ProgramSettings->setLanguageFile(name); }
  // Asks a settings object of its own instead of the one in St(), so the answer doesn't rest on
  // what that object holds in memory.
  QString saved() const { return clsProgSettings().LanguageFile(); }
  QStringList texts() const {
    QStringList out;
    for (const MessageBoxRequest& r : boxes.shown) out << r.text;
    return out;
  }

  LanguageUi ui;
};

// A complete MAIN section: entry 1 names the manual and entries 2 to 10 are menu captions, each
// landing under the same number in MenuCaptions. The size must match the number of entries, or the
// whole file is refused.
const QByteArray kMain10 = langrig::LanguageText({"[MAIN]", "size=10", "  1 Documentation_eng.pdf", "  2 &File",
                                                  "  3 &New", "  4 &Open...", "  5 &Save", "  6 Save &as...",
                                                  "  7 &Close", "  8 &Print", "  9 &Delete", " 10 E&xit"});

// A missing folder and an empty one come out alike. LangFiles always starts with "standard" at
// index 0, while LangCount counts only the files found, so the list is one longer than the count.
TEST_F(LanguageStart, WithoutFilesOnlyGermanIsOfferedAndTicked) {
  InitLanguage();  // no LANGUAGES folder at all
  EXPECT_EQ(St().LangFiles, QStringList{QStringLiteral("standard")});
  EXPECT_EQ(St().LangCount, 0);
  EXPECT_EQ(ui.ticks, QList<int>{0});
  EXPECT_EQ(ui.qt, QStringList{QStringLiteral("de")});
  QDir(tmp.path()).mkpath(QStringLiteral("LANGUAGES"));
  InitLanguage();
  EXPECT_EQ(St().LangCount, 0);
  EXPECT_TRUE(boxes.shown.empty());
}

// The prefix is compared with its case, so "Lang=" doesn't count, and neither does an empty file
// or another extension. Numbers are given only to listed files: c.lng becomes item 2 although it
// is the third .lng file, which keeps item numbers equal to the indexes in LangFiles.
TEST_F(LanguageStart, OnlyFilesStartingWithLangAreListed) {
  write(QStringLiteral("b.lng"), "lang=English\r\n");
  write(QStringLiteral("a.lng"), "Lang=Wrong case\r\n");
  write(QStringLiteral("c.lng"), "lang=\xc7" "e\r\n");  // Windows-1252
  write(QStringLiteral("d.txt"), "lang=Not a language file\r\n");
  write(QStringLiteral("e.lng"), "");
  InitLanguage();
  EXPECT_EQ(St().LangFiles, (QStringList{QStringLiteral("standard"), QStringLiteral("b.lng"), QStringLiteral("c.lng")}));
  EXPECT_EQ(St().LangCount, 2);
  EXPECT_EQ(ui.items, (QStringList{QStringLiteral("1:English:b.lng"), QString::fromUtf8("2:Çe:c.lng")}));
}

// Follows a good file through each place it reaches: menu captions, dialog titles, manual path,
// Qt's own texts and the language for dates. Entries the file doesn't have keep the German text
// set beforehand.
TEST_F(LanguageStart, AChosenFileReplacesTheTextsAndTheMenuCaptions) {
  write(QStringLiteral("English.lng"), kMain10);
  choose(QStringLiteral("English.lng"));
  InitLanguage();
  EXPECT_TRUE(boxes.shown.empty()) << texts().join(u'|').toStdString();
  EXPECT_EQ(ui.ticks, QList<int>{1});
  EXPECT_EQ(ui.menuCaptions, 2);  // German first, then the file's
  EXPECT_EQ(ui.qt, QStringList{QString()});  // Qt's own English
  EXPECT_EQ(St().InterfaceLanguage, QString());  // and English dates where the system has no form
  // A MAIN of size 10: the manual and mnuFile..mnuEnd; the rest stays German.
  EXPECT_EQ(LT(u"HelpDocumentPath", 0), QStringLiteral("/LANGUAGES/Documentation_eng.pdf"));
  EXPECT_EQ(LT(u"MenuCaptions", 2), QStringLiteral("&File"));
  EXPECT_EQ(LT(u"MenuCaptions", 10), QStringLiteral("E&xit"));
  EXPECT_EQ(LT(u"MenuCaptions", 11), QStringLiteral("&Projekt"));
  EXPECT_EQ(LT(u"FileDialogTitles", 1), QStringLiteral("Open..."));  // "&" removed, dots kept
  // This title is built from the caption "Save &as...", and unlike the title for opening it loses
  // its dots as well as the "&".
  EXPECT_EQ(LT(u"FileDialogTitles", 2), QStringLiteral("Save as"));
  EXPECT_EQ(LangSectionEntry(u"MAIN", 10), QStringLiteral("E&xit"));
  EXPECT_EQ(LangSectionEntry(u"MAIN", 11), std::nullopt);
}

// The comment line stands where MAIN's size is expected, which makes the file unreadable although
// DEFAULT before it was complete. The fallback must undo everything begun for the file: the saved
// choice, the tick, the Qt language and the date language.
TEST_F(LanguageStart, ABrokenFileFallsBackToGermanWithDeutschTicked) {
  write(QStringLiteral("English.lng"), langrig::LanguageText({"[DEFAULT]", "size=1", "  1 OK", "[MAIN]",
                                                              "; comment before the size", "size=1", "  1 x"}));
  choose(QStringLiteral("English.lng"));
  InitLanguage();
  EXPECT_EQ(texts(), QStringList{QStringLiteral("Unable to load the language file!\rLoading standard language!")});
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("KORVELTA"));
  EXPECT_EQ(saved(), QStringLiteral("standard"));
  EXPECT_FALSE(LanguageFileInUse());
  EXPECT_EQ(LT(u"MenuCaptions", 2), QStringLiteral("&Datei"));
  EXPECT_EQ(ui.ticks, (QList<int>{1, 0}));  // the file's item first, then "Deutsch" again
  EXPECT_EQ(ui.menuCaptions, 1);  // the German ones only
  EXPECT_EQ(ui.qt.last(), QStringLiteral("de"));
  EXPECT_EQ(St().InterfaceLanguage, QStringLiteral("de"));
  // Sections read before the fault are kept but never used.
  EXPECT_EQ(LangSectionEntry(u"DEFAULT", 1), std::nullopt);
}

TEST_F(LanguageStart, AnOversizedFileIsRefusedAndTheNextStartIsGerman) {
  // A valid file, padded outside its sections: up to the limit it loads,
  // one byte more and it is refused like an unreadable file.
  const auto padded = [](qint64 size) {
    // Starts from a valid file whose one section is already complete, so the added characters fall
    // outside any section and size alone decides. The wanted size must not be below the length of
    // that text.
    QByteArray bytes = kMain10;
    bytes += QByteArray(size - bytes.size(), 'x');
    return bytes;
  };
  write(QStringLiteral("English.lng"), padded(kLanguageFileMaxBytes));
  choose(QStringLiteral("English.lng"));
  InitLanguage();
  EXPECT_TRUE(boxes.shown.empty()) << texts().join(u'|').toStdString();
  EXPECT_EQ(LT(u"MenuCaptions", 2), QStringLiteral("&File"));

  write(QStringLiteral("English.lng"), padded(kLanguageFileMaxBytes + 1));
  // The saved choice is still English.lng from the first half, so this reads the enlarged file
  // under the same name.
  InitLanguage();
  EXPECT_EQ(texts(), QStringList{QStringLiteral("Unable to load the language file!\rLoading standard language!")});
  EXPECT_EQ(saved(), QStringLiteral("standard"));
  EXPECT_FALSE(LanguageFileInUse());
  EXPECT_EQ(LT(u"MenuCaptions", 2), QStringLiteral("&Datei"));
  boxes.shown.clear();
  InitLanguage();  // the next start: German, without a word
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(LT(u"MenuCaptions", 2), QStringLiteral("&Datei"));
}

// English.lng does exist in the language folder, so the names with path parts show that such a
// name is treated as missing rather than followed. The first start resets the saved choice to
// "standard", which is why the second has nothing to report and why each round has to choose
// again.
TEST_F(LanguageStart, AMissingSavedFileIsReportedOnce) {
  write(QStringLiteral("English.lng"), kMain10);
  for (const char* name : {"Gone.lng", "../English.lng", "sub/English.lng", "..\\LANGUAGES\\English.lng", ".."}) {
    SCOPED_TRACE(name);
    boxes.shown.clear();
    choose(QString::fromLatin1(name));
    InitLanguage();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Couldn't find the saved language file.\rLoading standard language!")});
    EXPECT_EQ(saved(), QStringLiteral("standard"));
    EXPECT_EQ(LT(u"MenuCaptions", 2), QStringLiteral("&Datei"));
    boxes.shown.clear();
    InitLanguage();  // the next start says nothing
    EXPECT_TRUE(boxes.shown.empty());
  }
}

// Without its "lang=" line the file gets no menu item, yet a saved name is still loaded. The tick
// index -1 says that no item matches. The replacement works on a copy because it changes the bytes
// in place.
TEST_F(LanguageStart, AnUnlistedSavedFileIsLoadedWithNoItemTicked) {
  write(QStringLiteral("raw.lng"), QByteArray(kMain10).replace("lang=Test", "; no caption line"));
  choose(QStringLiteral("raw.lng"));
  InitLanguage();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(St().LangCount, 0);
  EXPECT_EQ(ui.ticks, QList<int>{-1});
  EXPECT_EQ(LT(u"MenuCaptions", 3), QStringLiteral("&New"));
}

// A size of 0 is valid and replaces nothing. A text put together from several entries is replaced
// only when all of them are present, so a mixture of two languages can't arise here.
TEST_F(LanguageStart, MissingEntriesKeepTheirGermanTexts) {
  // Size 0, and a built text whose pieces are not all there.
  write(QStringLiteral("x.lng"), langrig::LanguageText({"[MAIN]", "size=0", "[DIALOGUES]", "size=1", "  1 All files"}));
  choose(QStringLiteral("x.lng"));
  InitLanguage();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(LT(u"MenuCaptions", 2), QStringLiteral("&Datei"));
  EXPECT_EQ(LT(u"HelpDocumentPath", 0), QStringLiteral("/LANGUAGES/Documentation_deu.pdf"));
  // FileFilters 1 needs DIALOGUES 1 and 2.
  SetDefaultTexts();
  // Read straight after the table has been reset, so the comparison is with the real default and
  // not with whatever the first InitLanguage left there.
  const QString german = LT(u"FileFilters", 1);
  InitLanguage();
  EXPECT_EQ(LT(u"FileFilters", 1), german);
}

// InitLanguage reads the section but leaves the window's caption German; TranslateFormH15 then
// copies the entry into the table. After the return to "standard" the same call must leave the
// German text alone.
TEST_F(LanguageStart, WindowCaptionsChangeOnlyWhenTheWindowLoads) {
  write(QStringLiteral("x.lng"), langrig::LanguageText({"[FORMH15]", "size=1", "  1 Go to set"}));
  choose(QStringLiteral("x.lng"));
  InitLanguage();
  EXPECT_EQ(LT(u"EvaluationDialogTexts", u"GoToSetCaption"), QStringLiteral("Satz suchen"));
  TranslateFormH15();
  EXPECT_EQ(LT(u"EvaluationDialogTexts", u"GoToSetCaption"), QStringLiteral("Go to set"));
  // Under the German standard nothing is replaced.
  choose(QStringLiteral("standard"));
  InitLanguage();
  TranslateFormH15();
  EXPECT_EQ(LT(u"EvaluationDialogTexts", u"GoToSetCaption"), QStringLiteral("Satz suchen"));
}


// The main window's menus: German design captions from the table even when
// the menus were made before it was filled, a file's captions, the language
// items with their tick.
class LanguageMenus : public MainWindowFixture<KorvTest> {
 protected:
  // A missing item gives a marker text, so it can't be mistaken for an item with an empty caption.
  QString caption(const char* name) const {
    const QAction* a = MenuItem(QString::fromLatin1(name));
    return a ? a->text() : QStringLiteral("<no item>");
  }
  // A missing item also counts as not ticked, so a false result alone doesn't show that the item
  // exists.
  bool ticked(int i) const {
    const QAction* a = MenuItem(QStringLiteral("mnuLaname_%1").arg(i));
    return a && a->isChecked();
  }
};

// Plays two starts with a restart between them. The menus are made while the text table is empty,
// so InitLanguage has to fill in their captions afterwards as well as add the language items.
TEST_F(LanguageMenus, CaptionsAndLanguageItems) {
  St().LangText.clear();
  BuildMainMenus(form());  // as start-up makes them: before the table is filled
  langrig::WriteLanguageFile(tmp.path(), QStringLiteral("English.lng"), kMain10);
  St().ProjectFileInfo.AppPath = tmp.path();
  InitLanguage();
  EXPECT_EQ(caption("mnuFile"), QStringLiteral("&Datei"));
  EXPECT_EQ(caption("mnuInfo"), QStringLiteral("I&nfo"));
  EXPECT_EQ(caption("mnuLaname_1"), QStringLiteral("Test"));
  EXPECT_TRUE(ticked(0));
  EXPECT_FALSE(ticked(1));

  // Choosing the file: a question, the setting, the restart.
  DesktopRecorder desktop;
  // The answer has to be waiting before the item is triggered, because the question is asked and
  // answered within that call.
  boxes.answer(MsgResult::Yes);
  MenuItem(QStringLiteral("mnuLaname_1"))->trigger();
  EXPECT_EQ(boxes.lastText(), LT(u"QueryMessages", 58));
  EXPECT_EQ(clsProgSettings().LanguageFile(), QStringLiteral("English.lng"));
  // The recorder notes the restart instead of carrying it out; the window is taken down and
  // started again by hand below.
  EXPECT_EQ(desktop.restarts.size(), 1);

  // The next start speaks the file's language.
  StopMainWindowForTest();
  StartMainWindowForTest(tmp.path(), bridge);
  // Set again for the new start, so that InitLanguage finds the saved file in the same folder.
  St().ProjectFileInfo.AppPath = tmp.path();
  InitLanguage();
  EXPECT_EQ(caption("mnuFile"), QStringLiteral("&File"));
  EXPECT_EQ(caption("mnuProjectData"), QStringLiteral("&Projekt"));  // beyond the file's MAIN
  EXPECT_FALSE(ticked(0));
  EXPECT_TRUE(ticked(1));
  // Choosing the ticked item again changes nothing.
  boxes.clear();
  // Triggering a checkable QAction can flip its tick, so besides the missing question the test
  // checks that the tick is still there.
  MenuItem(QStringLiteral("mnuLaname_1"))->trigger();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(ticked(1));
}

}  // namespace

}  // namespace language_file_test_file
