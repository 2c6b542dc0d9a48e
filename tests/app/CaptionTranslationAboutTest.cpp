// The about box under the German standard and under a language file.
#include <QLabel>
#include <QPushButton>

#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "app/ui/Form1.h"
#include "app/ui/FormH2.h"
#include "support/LanguageRig.h"
#include "support/MainWindowRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace caption_translation_about_test_file {

namespace {

class AboutCaptions : public MainWindowFixture<KorvTest> {
 protected:
  struct Shown {
    QString caption, notice, noticeDe, noticeEn, heading0, heading1, mail, ok;
    bool englishShown;
  };
  static Shown Read() {
    FormH2 box(&Form1::Instance());
    return {box.windowTitle(),       box.Label1->text(),       box.Label2->text(),
            box.Label3->text(),      box.lblHeading[0]->text(), box.lblHeading[1]->text(),
            box.lblTelFax->text(),   box.OKbutton->text(),     !box.Label3->isHidden()};
  }
};

TEST_F(AboutCaptions, GermanUnderTheStandard) {
  const Shown s = Read();
  EXPECT_EQ(s.caption, QStringLiteral("Information"));
  EXPECT_EQ(s.notice, QStringLiteral("KORVELTA – Messung und Auswertung elektrischer Maschinen."));
  EXPECT_EQ(s.noticeDe, QStringLiteral("Dieses Programm wird ohne Gewähr bereitgestellt."));
  EXPECT_EQ(s.noticeEn, QStringLiteral("This program is provided without warranty."));
  EXPECT_TRUE(s.englishShown);
  EXPECT_EQ(s.heading0, QStringLiteral("Entwicklung"));
  EXPECT_EQ(s.heading1, QStringLiteral("Mitwirkende"));
  EXPECT_EQ(s.mail, QStringLiteral("E-mail:"));
  EXPECT_EQ(s.ok, QStringLiteral("OK"));
}

TEST_F(AboutCaptions, LanguageFileReplacesTheTextsAndAShortSectionKeepsTheRest) {
  langrig::UseLanguageFile(tmp.path(), QStringLiteral("Test.lng"),
                           langrig::LanguageText({"[FORMH2]", "size=6", "  1 About", "  2 Measuring machines.",
                                                  "  3 This program is provided without warranty.",
                                                  "  4 Development", "  5 Contributors", "  6 Mail",
                                                  "[DEFAULT]", "size=1", "  1 Okay"}));
  Shown s = Read();
  EXPECT_EQ(s.caption, QStringLiteral("About"));
  EXPECT_EQ(s.notice, QStringLiteral("Measuring machines."));
  EXPECT_EQ(s.noticeDe, QStringLiteral("This program is provided without warranty."));
  // The English notice would only repeat the translated one.
  EXPECT_FALSE(s.englishShown);
  EXPECT_EQ(s.heading0, QStringLiteral("Development"));
  EXPECT_EQ(s.heading1, QStringLiteral("Contributors"));
  EXPECT_EQ(s.mail, QStringLiteral("Mail:"));
  EXPECT_EQ(s.ok, QStringLiteral("Okay"));

  langrig::UseLanguageFile(tmp.path(), QStringLiteral("Test.lng"),
                           langrig::LanguageText({"[FORMH2]", "size=3", "  1 A propos", "  2 Mesure.",
                                                  "  3 Sans garantie."}));
  s = Read();
  EXPECT_EQ(s.caption, QStringLiteral("A propos"));
  EXPECT_EQ(s.noticeDe, QStringLiteral("Sans garantie."));
  EXPECT_TRUE(s.englishShown);
  EXPECT_EQ(s.heading0, QStringLiteral("Entwicklung"));
  EXPECT_EQ(s.mail, QStringLiteral("E-mail:"));
}

}  // namespace

}  // namespace caption_translation_about_test_file
