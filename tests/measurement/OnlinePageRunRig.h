#pragma once
// Page 4 against the simulated one-phase ISKRA instrument on COM3: a new
// project in configuration 0 at 1 s with transformer ratios 1 and one series,
// and the readings the instrument gives.
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <memory>

#include "core/ColumnOrder.h"
#include "core/Start.h"
#include "instruments/IskraFixture.h"
#include "core/TimeSchedule.h"
#include "store/ProjectDb.h"

class OnlinePageRunRig : public IskraSimTest {
 protected:
  void PrepareRun(const ScheduleSeries& series, const QByteArray& voltage, const QByteArray& current,
                  const QByteArray& frequency, const QString& file) {
    auto& s = St();
    for (bool& b : s.NetConfAvailable) b = true;
    InitDefaults();
    NewProjectData();
    PrepareInstrumentState(QStringLiteral("ISKRA MI71XX 1Ø2W (1b)"), 3);
    s.iNetConfIndex = 0;
    BuildColumnList();
    s.Interval = 1;
    s.TransPrim[0] = s.TransPrim[1] = 1;
    s.TransSec[0] = s.TransSec[1] = 1;
    s.SetViewState.VisibleRows[0] = 5;
    s.TimeSchedule = std::make_unique<clsTimeSchedule>();
    s.TimeSchedule->Series = {series};
    SetValue(16, voltage);
    SetValue(13, current);
    SetValue(28, frequency);
    SetValue(32, "  0.0  ");
    s.ProjectPath = path(file);
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    ASSERT_TRUE(RunDeviceCommand(CmdPortSettings));
  }

  // Runs the window's events while busy() holds, for a minute at the most
  // (far above any series of these tests, for a stuck run).
  static void RunEventsWhile(const std::function<bool()>& busy) {
    QElapsedTimer limit;
    limit.start();
    while (busy() && limit.elapsed() < 60000)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  }
};
