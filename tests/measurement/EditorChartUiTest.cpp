// The value editor's chart on its picture box: the set cursor follows the
// mouse, a release and the arrow keys choose CurrentSet and let the page
// follow, and drawing leaves the curves in the picture.
#include "measurement/ui/EditorChartF5.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/GraphColours.h"
#include "core/Start.h"
#include "platform/Colours.h"
#include "platform/ui/Canvas.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace editor_chart_ui_test_file {

namespace {

class EditorChartUiTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    NewProjectData();
    form.resize(500, 200);
    picture = new KPictureBox(&form);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setGeometry(10, 10, 400, 100);  // scale: 400 x 100 pixels
    line = new QFrame(picture);
    line->setFrameShape(QFrame::VLine);
    line->setGeometry(0, 0, 2, 100);
    chart = new EditorChartF5(&form, picture, line, [this] { ++followed; });
    form.show();
  }

  void mouse(QEvent::Type type, double x, Qt::MouseButtons buttons) {
    const QPointF at(x, 50);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, picture->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(picture, &e);
  }
  void key(int code) {
    QKeyEvent e(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(picture, &e);
  }

  QWidget form;
  KPictureBox* picture = nullptr;
  QFrame* line = nullptr;
  EditorChartF5* chart = nullptr;
  int followed = 0;
};

TEST_F(EditorChartUiTest, MouseAndArrowKeysMoveTheCursorAndCurrentSet) {
  auto& v = St().SetViewState;
  v.SetCount = 5;  // sets 100 pixels apart
  v.CurrentSet = 1;

  mouse(QEvent::MouseButtonPress, 260, Qt::LeftButton);
  EXPECT_EQ(form.focusWidget(), picture);
  EXPECT_EQ(line->x(), 260);
  mouse(QEvent::MouseMove, 330, Qt::LeftButton);
  EXPECT_EQ(line->x(), 330);
  mouse(QEvent::MouseMove, 380, Qt::NoButton);  // no button held: stays
  EXPECT_EQ(line->x(), 330);
  EXPECT_EQ(v.CurrentSet, 1);
  EXPECT_EQ(followed, 0);
  mouse(QEvent::MouseButtonRelease, 350, Qt::NoButton);  // half way between 4 and 5
  EXPECT_EQ(v.CurrentSet, 5);
  EXPECT_EQ(followed, 1);
  EXPECT_EQ(line->x(), 400 - line->width());  // on the last set, inside the picture

  key(Qt::Key_Right);  // already on the last set
  EXPECT_EQ(v.CurrentSet, 5);
  key(Qt::Key_Left);
  key(Qt::Key_Left);
  EXPECT_EQ(v.CurrentSet, 3);
  EXPECT_EQ(line->x(), 200);
  EXPECT_EQ(followed, 4);
  key(Qt::Key_Up);  // not the chart's key
  EXPECT_EQ(v.CurrentSet, 3);
  EXPECT_EQ(followed, 4);
}

TEST_F(EditorChartUiTest, DrawingLeavesTheCurvesInThePictureAndTheCursorOnTheLastSet) {
  auto& s = St();
  s.ProjectPath = path(QStringLiteral("Chart.MDB"));
  s.iNetConfIndex = 0;
  ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
  ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
  for (int32_t n = 1; n <= 3; ++n) {
    s.SetViewState.SetBuffer = SetRecord();
    s.SetViewState.SetBuffer.U_sum = 200;  // half the scale end: the middle row
    ASSERT_TRUE(AppendEditedSet(n));
    ASSERT_TRUE(UpdateSet(n));
  }
  ASSERT_TRUE(CloseProjectDbChecked());
  s.SetViewState.SetCount = 3;
  s.ColumnOrder = {0};
  s.QuantityVisible[0] = 1;
  s.QuantityScale[0] = 400;
  s.GraphColourSet->setColour(0, 0x0000FF);  // red

  chart->DrawChartF5();
  EXPECT_DOUBLE_EQ(chart->CursorX(), 400);
  EXPECT_EQ(line->x(), 400 - line->width());
  const QImage image = picture->Picture();
  EXPECT_EQ(image.pixelColor(100, 50), ColourFromNumber(0x0000FF));
  EXPECT_EQ(image.pixelColor(300, 50), ColourFromNumber(0x0000FF));
  EXPECT_EQ(image.pixelColor(300, 70), ColourFromNumber(0xFFFFFF));
  EXPECT_FALSE(s.ProjectDb);
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace

}  // namespace editor_chart_ui_test_file
