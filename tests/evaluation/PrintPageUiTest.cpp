// Page 9's printer list and print button, offscreen: the PDF pseudo-printer
// chosen in the list, the button locked while the job runs, the PDF written.
#include <QComboBox>
#include <QFile>

#include "core/Start.h"
#include "evaluation/ui/FormF9.h"
#include "platform/DialogService.h"
#include "platform/Printers.h"
#include "support/TestEnv.h"

namespace {

// Answers the PDF file dialog and notes whether the page's controls were
// locked while it was asked.
class LockWatchingDialogs : public DialogRecorder {
 public:
  FileDialogResult fileDialog(const FileDialogRequest& request) override {
    lockedDuringJob = page && !page->cmdPrint->isEnabled() && !page->cboPrinter->isEnabled();
    return DialogRecorder::fileDialog(request);
  }
  FormF9* page = nullptr;
  bool lockedDuringJob = false;
};

class PrintPageUiTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    SetPrintersForTests({QStringLiteral("Laser")}, QStringLiteral("Laser"));
    St().ProjectInfo.ProjectName = QStringLiteral("Seite neun");
    for (int32_t& k : St().PrintIt) k = 1;
    // The value tables read the sets of a project file; there is none here.
    for (int k : {3, 5, 6, 7, 8, 9, 10}) St().PrintIt[k] = 0;
  }
  void TearDown() override {
    ResetPrintersForTests();
    KorvTest::TearDown();
  }
};

TEST_F(PrintPageUiTest, PrintButtonWritesAPdfWhenThePdfPrinterIsChosen) {
  FormF9 page;
  LockWatchingDialogs dialogs;
  dialogs.page = &page;
  const int pdf = page.cboPrinter->findText(PdfPrinterName());
  ASSERT_GE(pdf, 0);
  page.cboPrinter->setCurrentIndex(pdf);
  emit page.cboPrinter->activated(pdf);
  ASSERT_TRUE(CurrentPrinterIsPdf());

  const QString file = path(QStringLiteral("Seite9.pdf"));
  dialogs.answerFile(file);
  page.cmdPrint->click();
  EXPECT_TRUE(dialogs.lockedDuringJob);
  EXPECT_TRUE(page.cmdPrint->isEnabled());
  EXPECT_TRUE(page.cboPrinter->isEnabled());
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.read(5) == "%PDF-");
  EXPECT_NE(St().ProjectInfo.PrintDate, 0);
}

}  // namespace
