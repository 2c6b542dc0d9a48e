#pragma once
// A time bound on the window's turns, checked on a machine that may be busy
// with other work. A loaded machine can hold the whole test process back for
// a moment, whatever the code does; code that forgets to give the window its
// turn is held back on every try. So the measurement is repeated a few times
// and the bound must hold on at least one of them.
#include <algorithm>
#include <functional>
#include <limits>

#include <QtGlobal>

// Runs `measure` (which returns the largest gap in ms, or a negative value
// when the try went wrong in another way and has reported it) up to `tries`
// times and returns the smallest largest gap seen, stopping at the first try
// within `bound`.
inline qint64 SmallestGapOfTries(qint64 bound, const std::function<qint64()>& measure, int tries = 4) {
  qint64 best = std::numeric_limits<qint64>::max();
  for (int i = 0; i < tries; ++i) {
    const qint64 gap = measure();
    if (gap < 0) return gap;
    best = std::min(best, gap);
    if (best < bound) break;
  }
  return best;
}
