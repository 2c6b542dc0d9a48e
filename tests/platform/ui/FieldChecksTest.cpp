// Typed values checked when their field is left: once per leave, the focus
// back in a rejected field, no focus passed to and fro between two rejected
// fields, no check towards a cancel button, pending values taken by Commit.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "platform/ui/FieldChecks.h"

// This file's names, kept apart from those of the other test files.
namespace field_checks_test_file {

namespace {

// Sends the characters as key presses: the field counts them as typed.
void Type(QWidget* field, const QString& text) {
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(field, &press);
  }
}

void RunPosted() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class FieldChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(cancel),
                       static_cast<QWidget*>(ok)})
      layout->addWidget(w);
    group.Add(a, [this] {
      ++checksA;
      return a->text() != QStringLiteral("bad");
    });
    group.Add(b, [this] {
      ++checksB;
      return b->text() != QStringLiteral("bad");
    });
    group.AddCheckFree(cancel);
    window.show();
    QApplication::setActiveWindow(&window);
    a->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(a->hasFocus());
  }

  QWidget window;
  QLineEdit* a = new QLineEdit(&window);
  QLineEdit* b = new QLineEdit(&window);
  QPushButton* cancel = new QPushButton(QStringLiteral("Abbrechen"), &window);
  QPushButton* ok = new QPushButton(QStringLiteral("OK"), &window);
  FieldCheckGroup group{&window};
  int checksA = 0;
  int checksB = 0;
};

TEST_F(FieldChecksTest, RejectedValueKeepsTheFocusWithoutALoop) {
  Type(a, QStringLiteral("bad"));
  Type(b, QStringLiteral("bad"));  // b holds a rejected value as well
  b->setFocus(Qt::TabFocusReason);
  // The check runs after the focus change, not inside it.
  EXPECT_EQ(checksA, 0);
  RunPosted();
  EXPECT_EQ(checksA, 1);
  EXPECT_TRUE(a->hasFocus());
  EXPECT_EQ(a->selectedText(), QStringLiteral("bad"));
  // b lost the focus while it went back to a: no check, nothing to and fro.
  RunPosted();
  EXPECT_EQ(checksA, 1);
  EXPECT_EQ(checksB, 0);

  // Leaving a again without typing: still rejected, warned again once.
  ok->setFocus(Qt::MouseFocusReason);
  RunPosted();
  EXPECT_EQ(checksA, 2);
  EXPECT_TRUE(a->hasFocus());

  // Mended: taken, and no check on the next leave without typing.
  a->clear();
  Type(a, QStringLiteral("good"));
  ok->setFocus(Qt::MouseFocusReason);
  RunPosted();
  EXPECT_EQ(checksA, 3);
  EXPECT_TRUE(ok->hasFocus());
  a->setFocus(Qt::MouseFocusReason);
  ok->setFocus(Qt::MouseFocusReason);
  RunPosted();
  EXPECT_EQ(checksA, 3);
}

TEST_F(FieldChecksTest, CancelButtonAndWindowChangesRunNoCheck) {
  Type(a, QStringLiteral("bad"));
  cancel->setFocus(Qt::MouseFocusReason);
  RunPosted();
  EXPECT_EQ(checksA, 0);
  EXPECT_TRUE(cancel->hasFocus());

  a->setFocus(Qt::MouseFocusReason);
  QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(a, &away);
  QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(a, &popup);
  RunPosted();
  EXPECT_EQ(checksA, 0);

  // Left for good: the window hides before the queued check runs.
  ok->setFocus(Qt::MouseFocusReason);
  window.hide();
  RunPosted();
  EXPECT_EQ(checksA, 0);
}

TEST_F(FieldChecksTest, CommitTakesPendingFieldsInOrderUpToTheFirstRejection) {
  EXPECT_TRUE(group.Commit());  // nothing typed: no check
  EXPECT_EQ(checksA + checksB, 0);
  Type(a, QStringLiteral("bad"));
  b->setFocus(Qt::OtherFocusReason);
  Type(b, QStringLiteral("fine"));
  // A button's action calls Commit before the queued check runs.
  EXPECT_FALSE(group.Commit());
  EXPECT_EQ(checksA, 1);
  EXPECT_EQ(checksB, 0);
  EXPECT_TRUE(a->hasFocus());
  RunPosted();
  EXPECT_EQ(checksA, 1);  // the queued check was taken over by Commit
  // Only typed fields: a's rejection was already reported.
  EXPECT_TRUE(group.CommitTyped());
  EXPECT_EQ(checksA, 1);
  EXPECT_EQ(checksB, 1);
  EXPECT_TRUE(group.Pending(a));
  EXPECT_FALSE(group.Pending(b));
}

}  // namespace

}  // namespace field_checks_test_file
