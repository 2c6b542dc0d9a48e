#pragma once
// Test doubles of the online measurement's seams: a clock the test moves, a
// page display and a window bridge that note what they were asked to show,
// and an instrument and a store without hardware or files.
#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/ProgramState.h"
#include "core/NoWindowUi.h"
#include "core/PageSignals.h"
#include "measurement/OnlineClock.h"
#include "measurement/OnlineSeams.h"

// Both clocks in whole milliseconds, so that long runs do not drift.
class TestClock : public OnlineClock {
 public:
  explicit TestClock(const QDateTime& start) : wallMs_(ToMs(vb::FromDateTime(start))) {}
  double Monotonic() override { return double(monoMs_) / 1000.0; }
  vb::Date Now() override { return double(wallMs_) / 86400000.0; }
  // Time passes.
  void Advance(double seconds) {
    const int64_t ms = int64_t(std::llround(seconds * 1000.0));
    monoMs_ += ms;
    wallMs_ += ms;
  }
  // The wall clock is set (a time server, daylight saving); no time passes.
  void StepWall(double seconds) { wallMs_ += int64_t(std::llround(seconds * 1000.0)); }
  QDateTime Wall() const { return vb::ToDateTime(double(wallMs_) / 86400000.0); }

 private:
  static int64_t ToMs(vb::Date d) { return int64_t(std::llround(d * 86400000.0)); }
  int64_t monoMs_ = 5'000'000;
  int64_t wallMs_;
};

class ViewRecorder : public OnlinePageView {
 public:
  void SetTimerEnabled(bool enabled) override { timerEnabled = enabled; }
  void ShowElapsed(const QString& text) override { elapsed = text; }
  void SetTimerIconVisible(bool visible) override { timerIcon = visible; }
  void HighlightScheduleRow(int row) override { highlightedRow = row; }
  void ClearValueGrids() override { ++clears; }
  bool timerEnabled = false;
  bool timerIcon = false;
  int highlightedRow = -1;
  int clears = 0;
  QString elapsed;
};

// Records the run buttons' captions and the lamps the pages are told of,
// and the beeps.
class BridgeRecorder : public NoWindowUi {
 public:
  BridgeRecorder() {
    SetUiBridge(this);
    QObject::connect(&Pages(), &PageSignals::SetRunButtonCaption, &listener,
                     [this](int page, const QString& caption) { captions[page] = caption; });
    QObject::connect(&Pages(), &PageSignals::SetLedColour, &listener,
                     [this](int page, int lamp, int32_t colour) { leds[page * 10 + lamp] = colour; });
  }
  ~BridgeRecorder() override { SetUiBridge(nullptr); }
  void Beep() override { ++beeps; }
  QObject listener;  // the connections end with the recorder
  std::map<int, QString> captions;
  std::map<int, int32_t> leds;
  int beeps = 0;
};

// An instrument that answers at once with the sample the test sets.
class StubInstrument : public OnlineInstrument {
 public:
  bool Command(DeviceCommand code) override {
    commands.push_back(code);
    if (code == failOn) return false;
    if (code == CmdOpenPort) open = true;
    if (code == CmdClosePort) open = false;
    if (code == CmdMeasure) {
      auto& b = St().OnlineSampleState.SampleBuffer;
      b.U_sum = U;
      b.I_sum = I;
      b.f_sum = f;
      b.P_sum = U * I;
      if (duringMeasure) duringMeasure();
    }
    return true;
  }
  bool PortOpen() override { return open; }
  void CheckRanges() override {
    auto& o = St().OnlineSampleState;
    if (St().OnlineSampleState.SampleBuffer.f_sum > 1000) o.SampleStatus[3] = u'E';
  }
  void StopMeasurement() override {
    ++stops;
    open = false;
  }
  int Count(DeviceCommand code) const { return int(std::count(commands.begin(), commands.end(), code)); }

  double U = 230, I = 5, f = 50;
  int failOn = -1;
  std::function<void()> duringMeasure;
  std::vector<DeviceCommand> commands;
  bool open = false;
  int stops = 0;
};

// A store that notes the sets it was given.
class StubStore : public OnlineStore {
 public:
  bool AppendSample() override {
    // A failure that leaves DbErrorCount as it was: only the result tells.
    if (failAppend) return false;
    const auto& o = St().OnlineSampleState;
    sets.push_back({o.SampleCount, o.SampleBuffer.t});
    return true;
  }
  bool SaveSettings() override { return true; }
  bool CopyAtScheduleEnd() override {
    ++copies;
    return true;
  }
  bool DeleteAllSets() override {
    sets.clear();
    return true;
  }
  struct Set {
    int32_t number;
    double t;
  };
  std::vector<Set> sets;
  bool failAppend = false;
  int copies = 0;
};
