// The online measurement run on a simulated clock with 50 ms ticks, with an
// instrument and a store that answer at once:
//  - a whole day at Interval 1 s (86 400 sets), with ticks 0 to 19 ms late:
//    the drift of the stored t from the nominal grid and the earliest and
//    latest sample against its nominal time, as counters;
//  - the cost of one tick of the run logic when no sample is due, and of one
//    tick that takes a sample (without the instrument's and the store's own
//    time; one append to a project file is BM_AppendCycle).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "measurement/OnlineClock.h"
#include "measurement/OnlineRun.h"
#include "measurement/OnlineSeams.h"
#include "core/TimeSchedule.h"

namespace {

class SimClock : public OnlineClock {
 public:
  double Monotonic() override { return double(monoMs) / 1000.0; }
  vb::Date Now() override { return double(wallMs) / 86400000.0; }
  void Advance(int64_t ms) {
    monoMs += ms;
    wallMs += ms;
  }
  int64_t monoMs = 1000;
  // 14 Dec 2026 10:00:00
  int64_t wallMs = int64_t(46370) * 86400000 + int64_t(10) * 3600000;
};

class QuickInstrument : public OnlineInstrument {
 public:
  explicit QuickInstrument(SimClock& c) : clock(c) {}
  bool Command(DeviceCommand code) override {
    if (code == CmdOpenPort) open = true;
    if (code == CmdClosePort) open = false;
    if (code == CmdMeasure) {
      auto& b = St().OnlineSampleState.SampleBuffer;
      b.U_sum = 230;
      b.I_sum = 5;
      b.f_sum = 50;
      readAt.push_back(clock.Monotonic());
    }
    return true;
  }
  bool PortOpen() override { return open; }
  void CheckRanges() override {}
  void StopMeasurement() override { open = false; }
  SimClock& clock;
  bool open = false;
  std::vector<double> readAt;
};

class QuickStore : public OnlineStore {
 public:
  bool AppendSample() override {
    const auto& o = St().OnlineSampleState;
    maxDrift = std::max(maxDrift, std::fabs(o.SampleBuffer.t - double(o.SampleCount - 1) * St().Interval));
    ++sets;
    return true;
  }
  bool SaveSettings() override { return true; }
  bool CopyAtScheduleEnd() override { return true; }
  bool DeleteAllSets() override { return true; }
  int64_t sets = 0;
  double maxDrift = 0;
};

void Prepare() {
  ResetProgramState();
  SetDefaultTexts();
  auto& s = St();
  s.Interval = 1;
  s.TransPrim[0] = s.TransPrim[1] = 1;
  s.TransSec[0] = s.TransSec[1] = 1;
  s.SetViewState.VisibleRows[0] = 16;
  s.TimeSchedule = std::make_unique<clsTimeSchedule>();
}

// A run on the simulated clock with an instant instrument and store, set up
// from the program's defaults with the given interval.
double PreparedWithInterval(double interval) {
  Prepare();
  St().Interval = interval;
  return interval;
}

struct RunRig {
  explicit RunRig(double interval) : interval(PreparedWithInterval(interval)) {}
  double interval;  // first: the program state is ready before the run is built
  SimClock clock;
  QuickInstrument instrument{clock};
  QuickStore store;
  OnlinePageView view;
  OnlineRun run{clock, instrument, store, view};
};

void BM_SimulatedDay(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    RunRig rig(1);
    auto& [interval, clock, instrument, store, view, run] = rig;
    run.StartStopClicked();
    instrument.readAt.reserve(86400);
    state.ResumeTiming();
    // The timer's ticks come 0 to 19 ms late, each on its own (a
    // precise timer keeps its period).
    int64_t ticks = 0;
    int64_t at = 0;
    uint32_t seed = 12345;
    while (store.sets < 86400) {
      seed = seed * 1664525u + 1013904223u;
      const int64_t next = (ticks + 1) * 50 + int64_t((seed >> 16) % 20);
      clock.Advance(next - at);
      at = next;
      run.Tick();
      ++ticks;
    }
    state.PauseTiming();
    const double start = instrument.readAt.front();
    double early = 0, late = 0;
    for (size_t k = 0; k < instrument.readAt.size(); ++k) {
      const double off = instrument.readAt[k] - (start + double(k));
      early = std::min(early, off);
      late = std::max(late, off);
    }
    state.counters["sets"] = double(store.sets);
    state.counters["ticks"] = double(ticks);
    state.counters["max_t_drift_s"] = store.maxDrift;
    state.counters["earliest_s"] = early;
    state.counters["latest_s"] = late;
    state.counters["ns_per_tick"] =
        benchmark::Counter(double(ticks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SimulatedDay)->Iterations(1)->Unit(benchmark::kMillisecond);

// One tick between two due times: lamp, schedule and two clock values.
void BM_IdleTick(benchmark::State& state) {
  RunRig rig(1e9);  // never due after the first sample
  auto& [interval, clock, instrument, store, view, run] = rig;
  run.StartStopClicked();
  clock.Advance(50);
  run.Tick();
  for (auto _ : state) {
    clock.Advance(1);
    run.Tick();
  }
}
BENCHMARK(BM_IdleTick);

// One tick that takes a sample (due at every tick).
void BM_SampleTick(benchmark::State& state) {
  RunRig rig(0.05);  // due at every tick
  auto& [interval, clock, instrument, store, view, run] = rig;
  run.StartStopClicked();
  for (auto _ : state) {
    clock.Advance(50);
    run.Tick();
  }
  state.counters["sets"] = double(store.sets);
}
BENCHMARK(BM_SampleTick);

}  // namespace
