// The wiring dialog: the six texts of an instrument+wiring name in their
// places, reached also from the information button of page 10.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/PageModel.h"
#include "app/ui/PageHostUi.h"
#include "instruments/InstrumentTable.h"
#include "instruments/ui/FormH7.h"
#include "machine/ui/FormF10.h"
#include "support/MainWindowRig.h"
#include "support/ModalDialog.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace wiring_dialog_test_file {

namespace {

// The six rows as WiringTexts numbers (0 = empty, -1 = "-").
QStringList Rows(std::initializer_list<int> entries) {
  QStringList r;
  for (int e : entries) r << (e == 0 ? QString() : e < 0 ? QStringLiteral("-") : LT(u"WiringTexts", e));
  return r;
}

// What the dialog shows: row label and text of each grid row, "" where a row
// has no label.
struct Shown {
  QStringList labels, texts;
  QString title;
};

// The reader is registered before ShowWiring opens the dialog and fills out by reference while it
// is on screen; out is complete once ShowWiring returns. The positions are checked here, and the
// texts are left for the caller to compare.
Shown ShowAndRead(const QString& device) {
  Shown out;
  WhenShown<FormH7> read([&out](FormH7& d) {
    out.title = d.windowTitle();
    for (int i = 0; i < 6; ++i) {
      // Row and column start at -1, so a text that the grid does not hold fails the row check
      // instead of passing as row 0.
      int row = -1, col = -1, rs = 0, cs = 0;
      QGridLayout* g = d.Grid();
      g->getItemPosition(g->indexOf(d.lblWiringtext[size_t(i)]), &row, &col, &rs, &cs);
      EXPECT_EQ(row, i) << i;
      // A text that starts in column 0 has no room for a label before it. Without the col > 0 test
      // the lookup would find the text itself and report it as its own label.
      QLayoutItem* left = col > 0 ? g->itemAtPosition(row, 0) : nullptr;
      auto* label = left ? qobject_cast<QLabel*>(left->widget()) : nullptr;
      out.labels << (label ? label->text() : QString());
      out.texts << d.lblWiringtext[size_t(i)]->text();
    }
    // The reader has to close the dialog itself, after reading, so that ShowWiring can return to
    // the test.
    d.cmdOK->click();
  });
  FormH7::ShowWiring(device);
  EXPECT_TRUE(read.seen()) << device.toStdString();
  return out;
}

class WiringDialogTest : public KorvTest {};

TEST_F(WiringDialogTest, SixTextsOfEveryNameBesideTheirLabels) {
  struct Case {
    const char16_t* name;
    std::initializer_list<int> rows;
    // Only the cases with configuration 1 override this. There a 1Ø2W name gets other texts in its
    // first three rows: the WT130 goes from 8, 13, 13 to 9, 14, 17.
    int16_t conf = 2;
  } cases[] = {
      {u"YOKOGAWA WT130 1Ø2W", {8, 13, 13, 21, 24, 0}},
      {u"YOKOGAWA WT130 1Ø2W", {9, 14, 17, 21, 24, 0}, 1},
      {u"YOKOGAWA WT130 3Ø3W", {10, 15, 18, 22, 25, 0}},
      {u"YOKOGAWA WT130 3Ø4W", {11, 16, 19, 23, 26, 0}},
      {u"YOKOGAWA 2535 1Ø2W", {8, 13, 13, 21, 24, 27}},
      {u"YOKOGAWA 2535 1Ø2W", {9, 14, 17, 21, 24, 27}, 1},
      {u"YOKOGAWA 2535 3Ø3W", {10, 15, 18, 22, 25, 27}},
      {u"YOKOGAWA 2535 3Ø4W", {11, 16, 19, 23, 26, 27}},
      {u"NANOVIP-PLUS 1Ø2W", {8, 13, 13, 21, 24, 0}},
      {u"NANOVIP-PLUS 3Ø3W", {12, 15, 13, 21, 24, 0}},
      {u"ISKRA MI71XX 1Ø2W (1b)", {8, 13, 13, 21, 24, 28}},
      {u"ISKRA MI71XX 3Ø3W (3u)", {10, 15, 18, 22, 25, 28}},
      {u"ISKRA MI71XX 3Ø4W (4u)", {11, 16, 19, 23, 26, 28}},
      {u"ISKRA MI71XX 3Ø3W (3b)", {12, 14, 17, 21, 24, 28}},
      {u"ISKRA MI71XX 3Ø4W (4b)", {9, 14, 17, 21, 24, 28}},
      {u"ISKRA MI71XX 3Ø4W (4u) Rec L-N", {11, 16, 19, 23, 26, 28}},
      {u"ISKRA MI71XX 3Ø4W (4u) Rec L-L", {11, 16, 60, 23, 26, 28}},
      {u"ISKRA MI71XX 1Ø2W (1b) Rec", {8, 13, 13, 21, 24, 28}},
      {u"ISKRA MI71XX 3Ø4W U ", {9, 14, 19, -1, -1, 28}},
      {u"NORMA D4355 1Ø2W", {8, 13, 13, 21, 24, 0}},
      {u"NORMA D4355 3Ø4W", {11, 16, 19, 23, 26, 0}},
      {u"ISKRA MI71XX 3Ø4W U", {0, 0, 0, 0, 0, 0}},  // no trailing blank: not a name
      {u"", {0, 0, 0, 0, 0, 0}},
  };
  // The labels are the same for each case, even for an empty name; the sixth row has none, which
  // Shown reports as an empty string.
  const QStringList labels = {QStringLiteral("Bezeichnung:"), QStringLiteral("Netz:"), QStringLiteral("U-Messung:"),
                              QStringLiteral("I-Messung:"), QStringLiteral("P-Messung:"), QString()};
  for (const Case& c : cases) {
    const QString name = QString::fromUtf16(c.name);
    // Some names appear twice, so the trace needs the configuration too. It also covers the checks
    // made inside ShowAndRead.
    SCOPED_TRACE(name.toStdString() + " in configuration " + std::to_string(c.conf));
    St().iNetConfIndex = c.conf;
    const Shown shown = ShowAndRead(name);
    EXPECT_EQ(shown.title, QStringLiteral("Schaltung"));
    EXPECT_EQ(shown.labels, labels);
    // The flag must follow each name: NORMA D4355 1Ø2W comes right after an ISKRA name, so a value
    // left over from that one fails here.
    EXPECT_EQ(shown.texts, Rows(c.rows));
    // The dialog describes the name it showed.
    EXPECT_EQ(St().DeviceCaps[0], name.startsWith(QStringLiteral("ISKRA")) && FindDeviceEntry(name) != nullptr);
  }
  // The expected rows come from LT as well, so empty lookups could match an empty dialog
  // unnoticed.
  EXPECT_FALSE(LT(u"WiringTexts", 28).isEmpty());
}

class WiringFromPage10Test : public MainWindowFixture<KorvTest> {};

TEST_F(WiringFromPage10Test, InfoButtonShowsTheInstrumentChosenInTheList) {
  newProject(QStringLiteral("p"));
  St().iNetConfIndex = 0;
  St().MeasurementDevice = QStringLiteral("NORMA D4355 1Ø2W");
  UnloadAndOpen(10);
  auto* f = LoadedPage<FormF10>(10);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->cboSelect->currentText(), QStringLiteral("NORMA D4355 1Ø2W"));
  // The instrument block is usable only while "Über Schnittstelle ermitteln" is on.
  f->chkOnline->setChecked(true);
  // findText gives -1 for a name the list lacks, which would clear the selection.
  f->cboSelect->setCurrentIndex(f->cboSelect->findText(QStringLiteral("ISKRA MI71XX 1Ø2W (1b)")));
  QStringList texts;
  WhenShown<FormH7> read([&texts](FormH7& d) {
    for (QLabel* l : d.lblWiringtext) texts << l->text();
    d.cmdOK->click();
  });
  f->cmdInfo[0]->click();
  EXPECT_TRUE(read.seen());
  // The stored NORMA name would give the same first five rows; only the sixth, 28 instead of
  // empty, shows that the button used the list's current choice.
  EXPECT_EQ(texts, Rows({8, 13, 13, 21, 24, 28}));
}

}  // namespace

}  // namespace wiring_dialog_test_file
