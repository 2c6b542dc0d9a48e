// The printer list and the choice of the current printer.
#include <QComboBox>
#include <gtest/gtest.h>

#include "platform/Printers.h"
#include "platform/ui/PrinterCombo.h"

// This file's names, kept apart from those of the other test files.
namespace printers_test_file {

namespace {

// Checks which printers are offered and which one is current, on lists planted with
// SetPrintersForTests as names plus a default. The PDF pseudo printer follows the system's
// printers in the list, and FillPrinterCombo gives the result either as a plain list or in a
// QComboBox. The planted list and the choice are shared beyond a single test, so each test plants
// its own before asking and TearDown resets them.
class PrintersTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetPrintersForTests(); }
};

TEST_F(PrintersTest, ListShowsAllPrintersAndMarksTheCurrentOne) {
  SetPrintersForTests({"Laser", "Ink", "PDF"}, "Ink");
  EXPECT_TRUE(PrinterAvailable());
  EXPECT_FALSE(CurrentPrinterIsPdf());
  PrinterList list = FillPrinterCombo();
  EXPECT_EQ(list.names, QStringList({"Laser", "Ink", "PDF", PdfPrinterName()}));
  EXPECT_EQ(list.currentIndex, 1);

  EXPECT_TRUE(SelectPrinter("PDF"));
  EXPECT_EQ(CurrentPrinterName(), "PDF");
  // This "PDF" is a system printer that merely has such a name; the pseudo printer is a fourth
  // entry of its own.
  EXPECT_FALSE(CurrentPrinterIsPdf());
  EXPECT_EQ(FillPrinterCombo().currentIndex, 2);

  // Unknown names (the match is exact) keep the current printer.
  EXPECT_FALSE(SelectPrinter("pdf"));
  EXPECT_FALSE(SelectPrinter("Plotter"));
  EXPECT_EQ(CurrentPrinterName(), "PDF");
}

TEST_F(PrintersTest, PdfPseudoPrinterIsOfferedAndCanBeChosen) {
  SetPrintersForTests({"Laser", "Ink"}, "Laser");
  ASSERT_FALSE(PdfPrinterName().isEmpty());
  EXPECT_EQ(InstalledPrinterNames().last(), PdfPrinterName());

  EXPECT_TRUE(SelectPrinter(PdfPrinterName()));
  EXPECT_TRUE(CurrentPrinterIsPdf());
  EXPECT_EQ(CurrentPrinterName(), PdfPrinterName());
  // Laser is 0 and Ink 1, so the pseudo printer has index 2.
  EXPECT_EQ(FillPrinterCombo().currentIndex, 2);

  // Back to a system printer.
  EXPECT_TRUE(SelectPrinter("Ink"));
  EXPECT_FALSE(CurrentPrinterIsPdf());
}

TEST_F(PrintersTest, SystemPrinterWithThePdfNameComesFirst) {
  SetPrintersForTests({PdfPrinterName()}, QString());
  EXPECT_TRUE(SelectPrinter(PdfPrinterName()));
  // Both entries bear the same name, and the search by name must stop at the system's printer,
  // index 0.
  EXPECT_FALSE(CurrentPrinterIsPdf());
  EXPECT_EQ(FillPrinterCombo().currentIndex, 0);
}

TEST_F(PrintersTest, DefaultNotInTheListSelectsNothing) {
  SetPrintersForTests({"Laser"}, "Gone");
  EXPECT_EQ(FillPrinterCombo().currentIndex, -1);
  // A missing default doesn't fall back to the PDF printer as long as the system has a printer.
  EXPECT_FALSE(CurrentPrinterIsPdf());

  QComboBox combo;
  FillPrinterCombo(combo);
  EXPECT_EQ(combo.count(), 2);
  // A QComboBox selects its first entry by itself when filled, so having none selected takes an
  // explicit step.
  EXPECT_EQ(combo.currentIndex(), -1);
}

TEST_F(PrintersTest, NoSystemPrinterLeavesThePdfPrinterAsTheDefault) {
  SetPrintersForTests({}, QString());
  // The pseudo printer alone is enough for printing to count as available.
  EXPECT_TRUE(PrinterAvailable());
  EXPECT_TRUE(CurrentPrinterIsPdf());
  EXPECT_EQ(CurrentPrinterName(), PdfPrinterName());
  const PrinterList list = FillPrinterCombo();
  EXPECT_EQ(list.names, QStringList({PdfPrinterName()}));
  EXPECT_EQ(list.currentIndex, 0);
  // A refused name must leave the PDF printer current.
  EXPECT_FALSE(SelectPrinter("Laser"));
  EXPECT_TRUE(CurrentPrinterIsPdf());

  QComboBox combo;
  FillPrinterCombo(combo);
  EXPECT_EQ(combo.count(), 1);
  EXPECT_EQ(combo.currentText(), PdfPrinterName());
}

TEST_F(PrintersTest, ComboSelectsTheCurrentPrinter) {
  SetPrintersForTests({"Laser", "Ink"}, "Ink");
  QComboBox combo;
  FillPrinterCombo(combo);
  // The two system printers and the pseudo printer.
  EXPECT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.currentText(), "Ink");
}

}  // namespace

}  // namespace printers_test_file
