// Page 1, the project's general data, in the main window: what marks the
// project modified, the captions that follow the name, the length of the key
// texts, and saving the project under another name from the page.
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/PageModel.h"
#include "app/ui/Form1.h"
#include "app/ui/ProjectCommands.h"
#include "measurement/GeneralData.h"
#include "measurement/ui/FormF1.h"
#include "platform/Database.h"
#include "platform/DialogService.h"
#include "support/MainWindowRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace general_data_page_test_file {

namespace {

class GeneralDataPageTest : public MainWindowFixture<KorvTest> {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    file = newProject(QStringLiteral("orig"));
    ASSERT_EQ(St().ProjectPath, file);
    page = LoadedPage<FormF1>(1);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->isHidden());
  }
  static QString key(const QString& path, const char* name) {
    auto d = db::Database::open(path, db::Database::Mode::ReadOnly);
    if (!d) return QStringLiteral("<no database>");
    auto q = d->prepareUncached(QStringLiteral("SELECT \"Text\" FROM \"Overview\" WHERE \"Name\" = ?"));
    q->bind(1, QString::fromLatin1(name));
    return q->next() ? q->value(0).toString() : QStringLiteral("<no key>");
  }
  static void press(QWidget* w, int key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }

  QString file;
  FormF1* page = nullptr;
};

}  // namespace

TEST_F(GeneralDataPageTest, OpeningThePageKeepsTheProjectUnmodifiedAndAKeyPressMarksIt) {
  St().ProjectInfo.ProjectCompany.clear();
  St().ProjectFlags.ProjectModified = false;
  UnloadAndOpen(1);
  page = LoadedPage<FormF1>(1);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  EXPECT_EQ(page->txtName->text(), QStringLiteral("Neues Projekt"));
  EXPECT_EQ(page->txtDescr->toPlainText(), QStringLiteral("Hersteller:\nStandort:\nEinbaulage:\nweitere Angaben:"));
  EXPECT_EQ(page->fraCurProj->title(), QStringLiteral("Aktuelles Projekt: Neues Projekt"));
  EXPECT_EQ(page->lblDBPath->toolTip(), file);

  // Backspace in the empty box: no change of text, but modified.
  press(page->txtFirm, Qt::Key_Backspace);
  EXPECT_EQ(page->txtFirm->text(), QString());
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);
  // Every key that types or deletes marks it, text changed or not.
  for (QWidget* box : {static_cast<QWidget*>(page->txtName), static_cast<QWidget*>(page->txtWho),
                       static_cast<QWidget*>(page->txtDescr)}) {
    for (int key : {int(Qt::Key_Delete), int(Qt::Key_Backspace)}) {
      St().ProjectFlags.ProjectModified = false;
      press(box, key);
      EXPECT_TRUE(St().ProjectFlags.ProjectModified) << box->objectName().toStdString() << " " << key;
    }
  }
}

TEST_F(GeneralDataPageTest, KeysThatOnlyMoveTheCursorOrFocusLeaveTheProjectAndItsSaveDateAlone) {
  const double saved = St().ProjectInfo.ProjectSaved;
  St().ProjectFlags.ProjectModified = false;
  const int moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,    Qt::Key_Down,    Qt::Key_Home,
                       Qt::Key_End,  Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Tab, Qt::Key_Backtab,
                       Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta, Qt::Key_CapsLock};
  for (QWidget* box : {static_cast<QWidget*>(page->txtName), static_cast<QWidget*>(page->txtFirm),
                       static_cast<QWidget*>(page->txtWho), static_cast<QWidget*>(page->txtDescr)})
    for (int key : moves) {
      press(box, key);
      EXPECT_FALSE(St().ProjectFlags.ProjectModified) << box->objectName().toStdString() << " " << key;
    }
  // Shift+Home selects and Ctrl+End jumps: still only the cursor.
  QKeyEvent select(QEvent::KeyPress, Qt::Key_Home, Qt::ShiftModifier);
  QApplication::sendEvent(page->txtName, &select);
  QKeyEvent jump(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
  QApplication::sendEvent(page->txtDescr, &jump);
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  // Leaving the page writes nothing: the save date stays.
  UnloadAndOpen(2);
  EXPECT_EQ(St().ProjectInfo.ProjectSaved, saved);
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);

  // A typed character still marks it.
  UnloadAndOpen(1);
  page = LoadedPage<FormF1>(1);
  ASSERT_NE(page, nullptr);
  QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(page->txtWho, &typed);
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);
}

// Tab and Shift+Tab leave the description box for the neighbouring
// controls; neither becomes a character of the description.
TEST_F(GeneralDataPageTest, TabLeavesTheDescription) {
  form().show();
  QApplication::setActiveWindow(&form());
  const QString text = page->txtDescr->toPlainText();
  St().ProjectFlags.ProjectModified = false;
  auto* saveAs = page->findChild<QWidget*>(QStringLiteral("cmdEdit"));
  ASSERT_NE(saveAs, nullptr);
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    QWidget* next;
  } moves[] = {{Qt::Key_Tab, Qt::NoModifier, saveAs},
               {Qt::Key_Backtab, Qt::ShiftModifier, page->txtWho}};
  for (const auto& m : moves) {
    page->txtDescr->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(page->txtDescr->hasFocus());
    QKeyEvent e(QEvent::KeyPress, m.key, m.modifiers);
    QApplication::sendEvent(page->txtDescr, &e);
    EXPECT_TRUE(m.next->hasFocus()) << m.key << ": " << (QApplication::focusWidget()
                                                             ? QApplication::focusWidget()->objectName().toStdString()
                                                             : std::string("none"));
    EXPECT_EQ(page->txtDescr->toPlainText(), text);
  }
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
}

TEST_F(GeneralDataPageTest, EditsReachTheVariablesAndTheNameTheCaptions) {
  St().ProjectFlags.ProjectModified = false;
  page->txtName->setText(QStringLiteral("Prüfstand 7"));
  EXPECT_EQ(St().ProjectInfo.ProjectName, QStringLiteral("Prüfstand 7"));
  EXPECT_EQ(page->fraCurProj->title(), QStringLiteral("Aktuelles Projekt: Prüfstand 7"));
  EXPECT_EQ(Form1::Instance().windowTitle(), QStringLiteral("KORVELTA [ Prüfstand 7 ]"));
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);

  page->txtFirm->setText(QStringLiteral("Werk Süd"));
  page->txtWho->setText(QStringLiteral("M. Muster"));
  page->txtDescr->setPlainText(QStringLiteral("Hersteller: X\nStandort: Halle 2"));
  EXPECT_EQ(St().ProjectInfo.ProjectCompany, QStringLiteral("Werk Süd"));
  EXPECT_EQ(St().ProjectInfo.ProjectEditor, QStringLiteral("M. Muster"));
  EXPECT_EQ(St().ProjectInfo.ProjectDescription, QStringLiteral("Hersteller: X\r\nStandort: Halle 2"));

  // The edits are stored with the project.
  mnuSave_Click();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_EQ(key(file, "Project Name"), QStringLiteral("Prüfstand 7"));
  EXPECT_EQ(key(file, "Description"), QStringLiteral("Hersteller: X\r\nStandort: Halle 2"));
}

// A key text holds at most 255 characters: the boxes take no more, so the
// project can still be saved.
TEST_F(GeneralDataPageTest, TextFieldsTakeNoMoreThanAKeyHolds) {
  page->txtName->insert(QString(300, u'n'));
  page->txtFirm->insert(QString(300, u'f'));
  page->txtWho->insert(QString(300, u'w'));
  page->txtDescr->setPlainText(QString(200, u'a') + u'\n' + QString(100, u'b'));
  const auto& p = St().ProjectInfo;
  EXPECT_EQ(p.ProjectName.size(), 255);
  EXPECT_EQ(p.ProjectCompany.size(), 255);
  EXPECT_EQ(p.ProjectEditor.size(), 255);
  // The line end counts as CR LF.
  EXPECT_EQ(p.ProjectDescription, QString(200, u'a') + QStringLiteral("\r\n") + QString(53, u'b'));

  boxes.clear();
  mnuSave_Click();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_EQ(key(file, "Project Name").size(), 255);
  EXPECT_EQ(key(file, "Description").size(), 255);
}

TEST_F(GeneralDataPageTest, SaveUnderAnotherNameContinuesWithTheCopy) {
  mnuSave_Click();
  page->txtName->setText(QStringLiteral("Kopie"));
  const QByteArray before = bytes(file);

  // Cancelled: nothing changes.
  dialogs.answerCancel();
  page->cmdEdit->click();
  EXPECT_EQ(St().ProjectPath, file);

  const QString copy = path(QStringLiteral("copy.MDB"));
  dialogs.answerFile(path(QStringLiteral("copy")));
  page->cmdEdit->click();
  ASSERT_EQ(dialogs.fileRequests.size(), 3u);  // new project, cancelled, this one
  EXPECT_EQ(dialogs.fileRequests.back().title, QStringLiteral("Speichern unter"));
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_EQ(St().ProjectPath, copy);
  EXPECT_EQ(Form1::Instance().PanelText(2), QStringLiteral("copy.MDB"));
  EXPECT_EQ(page->lblDBPath->toolTip(), copy);
  EXPECT_FALSE(page->lblDBPath->text().isEmpty());
  EXPECT_EQ(key(copy, "Project Name"), QStringLiteral("Kopie"));
  // The old file keeps its state at the moment of the copy.
  EXPECT_EQ(bytes(file), before);
  EXPECT_EQ(key(file, "Project Name"), QStringLiteral("Neues Projekt"));
}

}  // namespace general_data_page_test_file
