// Ui() without a main window: what only shows something is done with, and
// saving under a name the user would choose is refused and counted as a
// fault.
#include "core/UiBridge.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace no_window_ui_test_file {

namespace {

class NoWindowUiTest : public KorvTest {};

TEST_F(NoWindowUiTest, SavingUnderANewNameIsRefusedAndCountedAsAFault) {
  SetUiBridge(nullptr);
  const int before = UiFaultCount();
  Ui().ProgressBegin();
  Ui().ProgressSet(50, QStringLiteral("50%"));
  Ui().ProgressEnd();
  Ui().LockMainMenus(false);
  EXPECT_FALSE(Ui().MainMenusLocked());
  Ui().SetMenuEnabled(QStringLiteral("mnuEngine"), true);
  EXPECT_FALSE(Ui().MenuEnabled(QStringLiteral("mnuEngine")));
  EXPECT_FALSE(Ui().OfferMotorDbSwitch());  // the caller stops as on a cancel
  EXPECT_EQ(UiFaultCount(), before);

  EXPECT_FALSE(Ui().SaveProjectCopyAs(QStringLiteral("Speichern unter")));
  EXPECT_EQ(UiFaultCount(), before + 1);
  uiFaults = UiFaultCount();  // meant here
}

}  // namespace

}  // namespace no_window_ui_test_file
