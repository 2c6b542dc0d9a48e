#pragma once
// A project for the graph page's tests: configuration 0 (or conf) with sets 1..count,
// U = 230 + k, I = 5, f = 50, P = 1000 k, phi 30, cosphi 0,866, one second
// apart, without time stamps; adjust, when given, changes each set before it is
// stored. The project is open and unmodified, its column order the
// configuration's default.
#include <gtest/gtest.h>

#include <functional>

#include "core/ColumnOrder.h"
#include "core/ProgramState.h"
#include "platform/Database.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"

namespace graphrig {

inline void MakeProject(const QString& file, int count, int16_t conf = 0,
                        const std::function<void(SetRecord&, int)>& adjust = {}) {
  auto& s = St();
  s.iNetConfIndex = conf;
  BuildColumnList();
  s.Interval = 1;
  s.ProjectPath = file;
  ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
  s.ProjectFlags.ProjectOpen = true;
  ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
  {
    db::Transaction all(*s.ProjectDb);
    for (int k = 1; k <= count; ++k) {
      SetRecord r;
      r.U_sum = 230 + k;
      r.I_sum = 5;
      r.f_sum = 50;
      r.P_sum = 1000.0 * k;
      r.phi_sum = 30;
      r.cosphi_sum = 0.866;
      r.t = k - 1;
      if (adjust) adjust(r, k);
      s.SetViewState.SetBuffer = r;
      ASSERT_TRUE(AppendEditedSet(k) && UpdateSet(k)) << k;
    }
    ASSERT_TRUE(all.commit());
  }
  CloseProjectDbChecked();
  s.SetViewState.SetBuffer = SetRecord{};
  s.ProjectFlags.ProjectModified = false;
}

// Only the given codes have their curves shown.
inline void ShowOnly(std::initializer_list<int> codes) {
  auto& s = St();
  for (int32_t& v : s.QuantityVisible) v = 0;
  for (int c : codes) s.QuantityVisible[c] = 1;
}

}  // namespace graphrig
