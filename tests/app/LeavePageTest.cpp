// Leaving the value editor after an edit stores the project and, in the
// configurations with integrated energies, rewrites the energies of every set.
#include "core/PageModel.h"
#include "core/Start.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace leave_page_test_file {

namespace {
class LeavePageTest : public KorvTest {
 protected:
  // A project of configuration conf with three edited sets of 1 kW, 1 s apart.
  void makeProject(int conf) {
    InitDefaults();
    NewProjectData();
    auto& s = St();
    s.iNetConfIndex = static_cast<int16_t>(conf);
    s.ProjectPath = path(QStringLiteral("leave%1.MDB").arg(conf));
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    ASSERT_TRUE(OpenProjectDbChecked());
    ASSERT_TRUE(OpenValuesRecordset());
    for (int i = 1; i <= 3; ++i) {
      s.SetViewState.SetBuffer = SetRecord();
      s.SetViewState.SetBuffer.U_sum = 230;
      s.SetViewState.SetBuffer.P_sum = 1000;
      s.SetViewState.SetBuffer.t = i - 1;
      ASSERT_TRUE(AppendEditedSet(i));
    }
    ASSERT_TRUE(CloseProjectDbChecked());
    s.SetViewState.SetCount = 3;
  }
  double storedWp(int set) {
    EXPECT_TRUE(OpenProjectDbChecked());
    EXPECT_TRUE(ReadSet(set));
    CloseProjectDbChecked();
    return St().SetViewState.SetBuffer.Wp;
  }
};
}  // namespace

TEST_F(LeavePageTest, EnergiesRewrittenOnlyForIntegratedConfigurations) {
  for (int conf : {0, 1, 2, 3, 4, 6}) {
    SCOPED_TRACE(conf);
    makeProject(conf);
    auto& s = St();
    s.ProjectFlags.WizardPage = 5;
    s.ProjectFlags.ProjectModified = true;
    LeavePage();
    EXPECT_FALSE(s.ProjectFlags.ProjectModified);  // the project was stored
    EXPECT_NE(s.ProjectInfo.ProjectSaved, 0);
    const bool integrated = conf <= 2;
    EXPECT_DOUBLE_EQ(storedWp(3), integrated ? 2000.0 : 0.0);
    EXPECT_DOUBLE_EQ(storedWp(2), integrated ? 1000.0 : 0.0);
    EXPECT_TRUE(boxes.shown.empty());
  }
}

TEST_F(LeavePageTest, WithoutAnEditNothingIsRecomputed) {
  makeProject(1);
  St().ProjectFlags.WizardPage = 5;
  St().ProjectFlags.ProjectModified = false;
  LeavePage();
  EXPECT_DOUBLE_EQ(storedWp(3), 0.0);
}

}  // namespace leave_page_test_file
