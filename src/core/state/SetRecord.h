#pragma once
// One set in memory: the sampled and derived values of one row of the value
// tables. Field names follow the column names, with "_" for a blank, "plus"
// and "minus" for "+" and "-".
#include <QString>
#include <cstdint>

struct SetRecord {
  double U_sum = 0, U_1 = 0, U_2 = 0, U_3 = 0;
  double I_sum = 0, I_1 = 0, I_2 = 0, I_3 = 0;
  double I_N = 0;
  double f_sum = 0;
  double P_sum = 0, P_1 = 0, P_2 = 0, P_3 = 0;
  double S_sum = 0, S_1 = 0, S_2 = 0, S_3 = 0;
  double Q_sum = 0, Q_1 = 0, Q_2 = 0, Q_3 = 0;
  double cosphi_sum = 0, cosphi_1 = 0, cosphi_2 = 0, cosphi_3 = 0;
  double phi_sum = 0, phi_1 = 0, phi_2 = 0, phi_3 = 0;
  double t = 0;
  double n = 0;
  double M = 0;
  double Pmech = 0;
  double eta = 0;
  QString Method;
  double Wp = 0, Wp_plus = 0, Wp_minus = 0, Wq = 0;
  double Wp_abs = 0, Wp_plus_abs = 0, Wp_minus_abs = 0, Wq_abs = 0, Wq_plus_abs = 0, Wq_minus_abs = 0;
  double Wp_rel = 0, Wp_plus_rel = 0, Wp_minus_rel = 0, Wq_rel = 0, Wq_plus_rel = 0, Wq_minus_rel = 0;
  uint8_t Edit = 0;
};

// Set navigation state: the set buffer, the set count, the selected set and
// the paging values of the set grids.
struct SetViewStateRec {
  SetRecord SetBuffer;
  int32_t SetCount = 0;
  int32_t FirstVisibleSet[2] = {0, 0};
  int32_t ScrollScale[2] = {0, 0};
  int32_t CurrentSet = 0;
  int32_t VisibleRows[6] = {0, 0, 0, 0, 0, 0};
  // The rows each of those grids shows at present: as many as its height
  // holds, VisibleRows at the least (0 until the grid is laid out).
  int32_t ShownRows[6] = {0, 0, 0, 0, 0, 0};
  int32_t ProgressThreshold = 0;
  // True while an operation shows the status-bar progress display; a nested
  // operation shows its progress on it.
  bool ProgressDisplayed = false;
  int32_t LastReadSet = 0;
  int32_t CorrectedSetCount = 0;
};
