// The column order dialog: only OK stores the order; Cancel keeps it.
#include <QMouseEvent>
#include <memory>
#include <vector>

#include "core/Symbols.h"
#include "evaluation/ui/FormH3.h"
#include "support/ModalDialog.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace column_order_dialog_test_file {

namespace {

using Codes = std::vector<int16_t>;

// Drives the real dialog with clicks and mouse events while it runs modally. FormH3::ShowDlg()
// returns only after the dialog has closed, so the actions are handed to a WhenShown object
// beforehand, and seen() afterwards proves that they ran. A test then compares the return value
// and the column order in the program state with the order set at the start.
class ColumnOrderDialogTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    St().SymbolSet = std::make_unique<clsSymbols>();
    St().ColumnOrder = kStart;
  }
  static void Select(FormH3& d, int row) { d.lstOrder->setCurrentRow(row); }
  // A press on one row, the mouse held down over the next rows, released.
  static void Drag(FormH3& d, const std::vector<int>& rows) {
    // Item views receive their mouse events on the viewport, and visualItemRect() gives its
    // rectangles in viewport coordinates, so both refer to the same widget.
    QWidget* vp = d.lstOrder->viewport();
    auto send = [vp](QEvent::Type type, int row, Qt::MouseButton button, Qt::MouseButtons buttons, FormH3& f) {
      const QPointF at = f.lstOrder->visualItemRect(f.lstOrder->item(row)).center();
      QMouseEvent e(type, at, vp->mapToGlobal(at), button, buttons, Qt::NoModifier);
      // Delivery is synchronous, so the list has handled one step before the next position is
      // worked out, and the event on the stack outlives its use.
      QApplication::sendEvent(vp, &e);
    };
    // Qt wants the button that caused the event and the buttons held afterwards. A press has the
    // left one in both, a move has no cause but the left one held, and a release has it as cause
    // with nothing held any more.
    send(QEvent::MouseButtonPress, rows.front(), Qt::LeftButton, Qt::LeftButton, d);
    for (size_t i = 1; i < rows.size(); ++i) send(QEvent::MouseMove, rows[i], Qt::NoButton, Qt::LeftButton, d);
    send(QEvent::MouseButtonRelease, rows.back(), Qt::LeftButton, Qt::NoButton, d);
  }
  static QString Texts(const FormH3& d) {
    QStringList t;
    for (int i = 0; i < d.lstOrder->count(); ++i) t << d.lstOrder->item(i)->text();
    return t.join(u'|');
  }
  // Codes from 0 up are measured columns, negative ones the special columns: -4 "Methode", -3
  // "Modell", -1 "t Sample", -2 "Zeitstempel".
  inline static const Codes kStart = {0, 1, 2, 3, -4, -3, -1, -2};
};

TEST_F(ColumnOrderDialogTest, ShowsOneEntryPerColumn) {
  WhenShown<FormH3> check([](FormH3& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Reihenfolge ändern"));
    EXPECT_EQ(Texts(d), QStringLiteral("U|I|f|Pel|Methode|Modell|t Sample|Zeitstempel"));
    EXPECT_EQ(d.lstOrder->item(4)->data(Qt::UserRole).toInt(), -4);
    EXPECT_EQ(d.lstOrder->toolTip(), QStringLiteral("Einige Werte werden in bestimmten Tabellen nicht angezeigt."));
    EXPECT_EQ(d.cmdOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.cmdCancel->text(), QStringLiteral("Abbrechen"));
    for (QPushButton* b : d.cmdMove) EXPECT_FALSE(b->icon().isNull());
    EXPECT_EQ(d.cmdMove[2]->toolTip(), QStringLiteral("Eine Stelle nach oben"));
    // No entry selected: the buttons move nothing.
    for (int i = 0; i < 4; ++i) d.cmdMove[size_t(i)]->click();
    EXPECT_EQ(Texts(d), QStringLiteral("U|I|f|Pel|Methode|Modell|t Sample|Zeitstempel"));
    d.cmdOK->click();
  });
  EXPECT_TRUE(FormH3::ShowDlg());
  EXPECT_TRUE(check.seen());
  EXPECT_EQ(St().ColumnOrder, kStart);
}

// Moving row 2 to the top gives f, U, I, Pel. Dragging row 1, now "U", over rows 2 and 3 then
// gives f, I, Pel, U.
TEST_F(ColumnOrderDialogTest, CancelAfterMovingKeepsTheOrder) {
  WhenShown<FormH3> cancel([](FormH3& d) {
    Select(d, 2);
    d.cmdMove[0]->click();
    Drag(d, {1, 2, 3});
    EXPECT_EQ(Texts(d), QStringLiteral("f|I|Pel|U|Methode|Modell|t Sample|Zeitstempel"));
    d.cmdCancel->click();
  });
  EXPECT_FALSE(FormH3::ShowDlg());
  EXPECT_TRUE(cancel.seen());
  EXPECT_EQ(St().ColumnOrder, kStart);
}

TEST_F(ColumnOrderDialogTest, OkStoresTheOrderOfButtonsAndDrag) {
  WhenShown<FormH3> ok([](FormH3& d) {
    Select(d, 7);           // "Zeitstempel"
    d.cmdMove[0]->click();  // to the top
    EXPECT_EQ(d.lstOrder->currentRow(), 0);
    d.cmdMove[3]->click();  // one down
    EXPECT_EQ(Texts(d), QStringLiteral("U|Zeitstempel|I|f|Pel|Methode|Modell|t Sample"));
    // "I" dragged down over three entries; each of them moves up one place.
    Drag(d, {2, 3, 4, 5});
    EXPECT_EQ(Texts(d), QStringLiteral("U|Zeitstempel|f|Pel|Methode|I|Modell|t Sample"));
    EXPECT_EQ(d.lstOrder->currentRow(), 5);
    d.cmdOK->click();
  });
  EXPECT_TRUE(FormH3::ShowDlg());
  EXPECT_TRUE(ok.seen());
  // The codes follow the texts shown last: "Zeitstempel" (-2) is second and "I" (1) sixth.
  EXPECT_EQ(St().ColumnOrder, (Codes{0, -2, 2, 3, -4, 1, -3, -1}));
}

// True does not mean that an order was stored. Closing the window returns the same value as OK,
// and only the Cancel button returns false.
TEST_F(ColumnOrderDialogTest, ClosingTheWindowReturnsTrueWithoutStoring) {
  WhenShown<FormH3> close([](FormH3& d) {
    Select(d, 1);
    d.cmdMove[1]->click();
    d.close();
  });
  EXPECT_TRUE(FormH3::ShowDlg());
  EXPECT_TRUE(close.seen());
  EXPECT_EQ(St().ColumnOrder, kStart);
}

}  // namespace

}  // namespace column_order_dialog_test_file
