// The about box under the German standard and under a language file.
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "core/LangText.h"
#include "core/LanguageFiles.h"
#include "app/ui/Form1.h"
#include "app/ui/FormH2.h"
#include "app/ui/Splash.h"
#include "core/Start.h"
#include "platform/Desktop.h"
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
  // The notices name the libraries shipped, their licences and the Qt the
  // program runs on, which may be newer than the one it was built with.
  EXPECT_EQ(s.noticeDe, QStringLiteral("Dieses Programm wird ohne Gewähr bereitgestellt.\nVerwendete Bibliotheken: Qt ") +
                            QString::fromLatin1(qVersion()) +
                            QStringLiteral(" unter der GNU LGPL v3, SQLite (gemeinfrei)."));
  EXPECT_EQ(s.noticeEn, QStringLiteral("This program is provided without warranty.\nLibraries used: Qt ") +
                            QString::fromLatin1(qVersion()) +
                            QStringLiteral(" under the GNU LGPL v3, SQLite (public domain)."));
  EXPECT_TRUE(s.englishShown);
  EXPECT_EQ(s.heading0, QStringLiteral("Entwicklung"));
  EXPECT_EQ(s.heading1, QStringLiteral("Mitwirkende"));
  EXPECT_EQ(s.mail, QStringLiteral("E-mail:"));
  EXPECT_EQ(s.ok, QStringLiteral("OK"));
}

TEST_F(AboutCaptions, LanguageFileReplacesTheTextsAndAShortSectionKeepsTheRest) {
  langrig::UseLanguageFile(tmp.path(), QStringLiteral("Test.lng"),
                           langrig::LanguageText({"[FORMH2]", "size=7", "  1 About", "  2 Measuring machines.",
                                                  "  3 This program is provided without warranty.",
                                                  "  4 Development", "  5 Contributors", "  6 Mail",
                                                  "  7 Libraries used: Qt # under the GNU LGPL v3, SQLite (public domain).",
                                                  "[DEFAULT]", "size=1", "  1 Okay"}));
  Shown s = Read();
  EXPECT_EQ(s.caption, QStringLiteral("About"));
  EXPECT_EQ(s.notice, QStringLiteral("Measuring machines."));
  EXPECT_TRUE(s.noticeDe.startsWith(QStringLiteral("This program is provided without warranty.\nLibraries used: Qt ")));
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
  EXPECT_TRUE(s.noticeDe.startsWith(QStringLiteral("Sans garantie.\nVerwendete Bibliotheken: Qt "))) << s.noticeDe.toStdString();
  EXPECT_TRUE(s.englishShown);
  EXPECT_EQ(s.heading0, QStringLiteral("Entwicklung"));
  EXPECT_EQ(s.mail, QStringLiteral("E-mail:"));
}

// The box as the help menu shows it has the e-mail line of the build: none
// while no address was set. A box with an address shows it and hands it to
// the mail program when clicked.
TEST_F(AboutCaptions, EmailLineOnlyWithAnAddressSetAtBuildTime) {
  DesktopRecorder desktop;
  bool seen = false;
  QTimer::singleShot(0, [&] {
    FormH2* box = FormH2::Current();
    ASSERT_NE(box, nullptr);
    seen = true;
    const bool withAddress = !ContactEmailAddress().isEmpty();
    EXPECT_EQ(!box->lblTelFax->isHidden(), withAddress);
    EXPECT_EQ(!box->lblEmail[0]->isHidden(), withAddress);
    EXPECT_EQ(box->lblEmail[0]->text(), ContactEmailAddress());
    // No shown label names an address the build was not given.
    if (!withAddress) {
      for (QLabel* l : box->findChildren<QLabel*>())
        EXPECT_FALSE(!l->isHidden() && l->text().contains(u'@')) << l->text().toStdString();
    }
    box->OKbutton->click();
  });
  mnuInfo_Click();
  EXPECT_TRUE(seen);

  FormH2 box(&Form1::Instance(), QStringLiteral("pruefstand@labor.test"));
  box.show();
  EXPECT_TRUE(box.lblTelFax->isVisible());
  EXPECT_TRUE(box.lblEmail[0]->isVisible());
  EXPECT_EQ(box.lblTelFax->text(), QStringLiteral("E-mail:"));
  EXPECT_EQ(box.lblEmail[0]->text(), QStringLiteral("pruefstand@labor.test"));
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(box.lblEmail[0], &release);
  ASSERT_EQ(desktop.opened.size(), 1u);
  EXPECT_EQ(desktop.opened[0].toString(), QStringLiteral("mailto:pruefstand@labor.test"));
}

// Nothing the program shows at its start names an address it was not given.
TEST_F(AboutCaptions, SplashNoticeNamesTheLibrariesAndNoInventedAddress) {
  frmSplash& splash = frmSplash::ShowSplash();
  const QString notice = splash.Label3->text();
  EXPECT_TRUE(notice.contains(QStringLiteral("Qt ") + QString::fromLatin1(qVersion()) +
                              QStringLiteral(" under the GNU LGPL v3, SQLite (public domain)")))
      << notice.toStdString();
  EXPECT_EQ(notice.contains(u'@'), !ContactEmailAddress().isEmpty()) << notice.toStdString();
  frmSplash::Unload();
}

}  // namespace

}  // namespace caption_translation_about_test_file
