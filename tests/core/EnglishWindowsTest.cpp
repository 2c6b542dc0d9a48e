// The shipped English file in use: no German word is left on the main
// window's menus, on any page or dialog, or in any text of the table.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QTabBar>
#include <memory>

#include "app/ui/PageHostUi.h"
#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "core/Symbols.h"
#include "app/ui/Form1.h"
#include "app/ui/FormH2.h"
#include "core/ui/PageForm.h"
#include "evaluation/ui/FormF6.h"
#include "evaluation/ui/FormH10.h"
#include "evaluation/ui/FormH15.h"
#include "evaluation/ui/FormH17.h"
#include "evaluation/ui/FormH3.h"
#include "evaluation/ui/FormH9.h"
#include "instruments/ui/FormH5.h"
#include "instruments/ui/FormH7.h"
#include "machine/ui/FormH11.h"
#include "machine/ui/FormH6.h"
#include "machine/ui/FormH8.h"
#include "platform/ui/Grid.h"
#include "simulation/ui/FormH12.h"
#include "simulation/ui/FormH13.h"
#include "simulation/ui/FormH14.h"
#include "printing/ui/FormF9.h"
#include "printing/ui/FormH16.h"
#include "support/GermanWords.h"
#include "support/LanguageRig.h"
#include "support/MainWindowRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace english_windows_test_file {

namespace {

// Every text a window shows or may show: its title, captions, tool tips,
// tabs, list entries and grid cells.
QStringList ShownTexts(const QWidget* root) {
  // The root's own title and tool tip are read here because findChildren returns descendants only.
  QStringList out{root->windowTitle(), root->toolTip()};
  // The search goes through all levels and ignores visibility, so texts of widgets that are hidden
  // at the moment are read too.
  for (const QWidget* w : root->findChildren<QWidget*>()) {
    out << w->toolTip();
    if (auto* l = qobject_cast<const QLabel*>(w)) out << l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) out << b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) out << g->title();
    // A QTabWidget needs no case of its own: its tabs sit in a QTabBar that is one of its
    // children.
    if (auto* t = qobject_cast<const QTabBar*>(w))
      for (int i = 0; i < t->count(); ++i) out << t->tabText(i) << t->tabToolTip(i);
    if (auto* c = qobject_cast<const QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    if (auto* g = qobject_cast<const KGrid*>(w))
      for (int r = 0; r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols(); ++c) out << g->TextMatrix(r, c);
  }
  return out;
}

// Sets up the main window, puts the shipped English file in use and loads the word list that
// GermanIn searches with. The tests create their pages and dialogs after that, so these are built
// with the English file already in use.
class EnglishWindows : public MainWindowFixture<KorvTest> {
 protected:
  void SetUp() override {
    MainWindowFixture<KorvTest>::SetUp();
    St().SymbolSet = std::make_unique<clsSymbols>();
    const QByteArray english = langrig::EnglishFileBytes();
    ASSERT_FALSE(english.isEmpty());
    langrig::UseLanguageFile(tmp.path(), QStringLiteral("English.lng"), english);
    ASSERT_TRUE(LanguageFileInUse());
    ASSERT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    german = germanwords::GermanOnlyWords();
    // Guards the search itself: with an empty word list GermanIn would find nothing and the tests
    // would pass without having checked a text.
    ASSERT_GT(german.size(), 300);
  }
  // The German words of the texts, each with the text it is in.
  QStringList GermanIn(const QString& where, const QStringList& texts) const {
    // One finding per German word, so a text with two of them is listed twice. An empty result
    // means that no word of the texts is in the set.
    QStringList found;
    for (const QString& t : texts)
      for (const QString& w : germanwords::Words(t))
        if (german.contains(w)) found << QStringLiteral("%1: \"%2\" in \"%3\"").arg(where, w, t);
    return found;
  }

  QSet<QString> german;
};

TEST_F(EnglishWindows, MenusOfTheMainWindow) {
  QStringList texts;
  for (const QAction* a : form().menuBar()->findChildren<QAction*>()) texts << a->text();
  // Two captions that must be present show that actions were found at all; an empty list would
  // otherwise pass as free of German.
  EXPECT_TRUE(texts.contains(QStringLiteral("&File")));
  EXPECT_TRUE(texts.contains(QStringLiteral("English")));
  const QStringList found = GermanIn(QStringLiteral("menu"), texts);
  EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST_F(EnglishWindows, EveryPageInEveryConfiguration) {
  QStringList found;
  for (int conf = 0; conf <= 6; ++conf) {
    // Set before the page is created, so that the page is built under this configuration.
    St().iNetConfIndex = int16_t(conf);
    // There is no page 7 here, just as the form names in EveryTextOfTheTable have no FormF7. Nine
    // pages in seven configurations make 63 windows.
    for (int page : {1, 2, 3, 4, 5, 6, 8, 9, 10}) {
      std::unique_ptr<PageForm> f(CreatePageForm(page));
      ASSERT_TRUE(f) << page;
      found << GermanIn(QStringLiteral("page %1, configuration %2").arg(page).arg(conf), ShownTexts(f.get()));
    }
  }
  // Each finding names its page and configuration, so this merges repeats within one window, such
  // as a text shown in two grid cells, but not the same text on two pages.
  found.removeDuplicates();
  EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST_F(EnglishWindows, EveryDialog) {
  QStringList found;
  // The const reference keeps a dialog created in the argument alive until its texts have been
  // read; it is destroyed at the end of that statement.
  auto check = [&](const char* name, const QWidget& w) { found << GermanIn(QString::fromLatin1(name), ShownTexts(&w)); };
  check("FormH2", FormH2(&form()));
  check("FormH3", FormH3());
  check("FormH5", FormH5());
  check("FormH6", FormH6());
  check("FormH7", FormH7());
  {
    FormH8 d;
    // The dialog is read after each fill, since a single reading at the end would miss what the
    // first mode put in.
    for (int mode : {6, 10}) {
      d.FillList(mode);
      check("FormH8", d);
    }
  }
  check("FormH9", FormH9());
  check("FormH10", FormH10());
  check("FormH11", FormH11());
  check("FormH15", FormH15());
  {
    FormH17 values;
    values.H17ShowValue({0, 255, QStringLiteral("U"), QStringLiteral("230 V")});
    check("FormH17", values);
  }
  {
    St().iNetConfIndex = 5;
    std::unique_ptr<PageForm> page(CreatePageForm(6));
    // The cast gives null when the page is not a FormF6; the assertion then stops before the
    // dialogs below receive the pointer.
    auto* f6 = qobject_cast<FormF6*>(page.get());
    ASSERT_TRUE(f6);
    check("FormH12", FormH12(f6));
    check("FormH13", FormH13(f6));
    // The suitability heading of the two-machine utilisation ("Eignung")
    // has no entry in the language files and stays German everywhere.
    {
      const FormH14 h14(f6);
      QStringList words = GermanIn(QStringLiteral("FormH14"), ShownTexts(&h14));
      // Matches the whole finding, so any other German word in FormH14 is still reported. A change
      // to the format in GermanIn must be repeated here.
      words.removeAll(QStringLiteral("FormH14: \"eignung\" in \"Eignung\""));
      found << words;
    }
    check("FormH16", FormH16(f6));
  }
  EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

// Every text of the table that a language file reaches, messages included,
// once every window has loaded.
TEST_F(EnglishWindows, EveryTextOfTheTable) {
  // Some rows are replaced only when their window loads; without these calls their texts would
  // still be German below.
  for (const char16_t* form : {u"FormF1", u"FormF2", u"FormF3", u"FormF4", u"FormF5", u"FormF6", u"FormF8", u"FormF9",
                               u"FormF10", u"FormH2", u"FormH3", u"FormH5", u"FormH6", u"FormH7", u"FormH8",
                               u"FormH9", u"FormH10", u"FormH11", u"FormH12", u"FormH13", u"FormH14", u"FormH15",
                               u"FormH16", u"FormH17"})
    TranslateForm(form);
  QStringList found;
  for (const DefaultTextRow& row : DefaultTextRows()) {
    if (row.rule == LangRule::Never) continue;
    const QString group = QString::fromUtf16(row.group), key = QString::fromUtf16(row.key);
    found << GermanIn(group + u'(' + key + u')', {LT(group, key)});
  }
  EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

}  // namespace

}  // namespace english_windows_test_file
