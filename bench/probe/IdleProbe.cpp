// A bare Qt program that runs beside the benchmarks: a 5 ms precise timer
// notes the longest time between two of its ticks, so that a pause of the
// program's window can be told from a pause of the whole machine. It reads
// lines on its standard input: "reset" starts a new watch, "report" writes the
// longest gap since the last reset in milliseconds (a line of its own) and
// goes on watching. The end of the input ends the program.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0, gap = 0;

  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    gap = std::max(gap, now - last);
    last = now;
  });
  tick.start();

  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QByteArray pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      input.setEnabled(false);
      app.quit();
      return;
    }
    pending.append(buffer, n);
    for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
      const QByteArray line = pending.left(end).trimmed();
      pending.remove(0, end + 1);
      const qint64 now = clock.elapsed();
      if (line == "reset") {
        gap = 0;
        last = now;
      } else if (line == "report") {
        std::printf("%lld\n", static_cast<long long>(std::max(gap, now - last)));
        std::fflush(stdout);
      }
    }
  });
  return app.exec();
}
