// The printer list and the choice of the current printer.
#include <QComboBox>
#include <gtest/gtest.h>

#include "platform/Printers.h"
#include "platform/ui/PrinterCombo.h"

namespace {

class PrintersTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetPrintersForTests(); }
};

TEST_F(PrintersTest, ListShowsAllPrintersAndMarksTheCurrentOne) {
  SetPrintersForTests({"Laser", "Ink", "PDF"}, "Ink");
  EXPECT_TRUE(PrinterAvailable());
  PrinterList list = FillPrinterCombo();
  EXPECT_EQ(list.names, QStringList({"Laser", "Ink", "PDF"}));
  EXPECT_EQ(list.currentIndex, 1);

  EXPECT_TRUE(SelectPrinter("PDF"));
  EXPECT_EQ(CurrentPrinterName(), "PDF");
  EXPECT_EQ(FillPrinterCombo().currentIndex, 2);

  // Unknown names (the match is exact) keep the current printer.
  EXPECT_FALSE(SelectPrinter("pdf"));
  EXPECT_FALSE(SelectPrinter("Plotter"));
  EXPECT_EQ(CurrentPrinterName(), "PDF");
}

TEST_F(PrintersTest, DefaultNotInTheListSelectsNothing) {
  SetPrintersForTests({"Laser"}, "Gone");
  EXPECT_EQ(FillPrinterCombo().currentIndex, -1);

  QComboBox combo;
  FillPrinterCombo(combo);
  EXPECT_EQ(combo.count(), 1);
  EXPECT_EQ(combo.currentIndex(), -1);
}

TEST_F(PrintersTest, NoPrinterInstalled) {
  SetPrintersForTests({}, QString());
  EXPECT_FALSE(PrinterAvailable());
  const PrinterList list = FillPrinterCombo();
  EXPECT_TRUE(list.names.isEmpty());
  EXPECT_EQ(list.currentIndex, -1);
  EXPECT_FALSE(SelectPrinter("Laser"));
  EXPECT_FALSE(PrinterAvailable());

  QComboBox combo;
  FillPrinterCombo(combo);
  EXPECT_EQ(combo.count(), 0);
}

TEST_F(PrintersTest, ComboSelectsTheCurrentPrinter) {
  SetPrintersForTests({"Laser", "Ink"}, "Ink");
  QComboBox combo;
  FillPrinterCombo(combo);
  EXPECT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.currentText(), "Ink");
}

}  // namespace
