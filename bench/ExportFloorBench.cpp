// The floor of page 6's export of all sets (BM_UserExportAll, in
// UserCommandBench.cpp): run the two in the same process, for example
//     korvelta_bench --benchmark_filter='BM_ExportFloor|BM_UserExportAll'
#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

#include "BenchProject.h"

namespace {

using namespace bench;

// The floor of the export: one statement over the join through the SQLite C
// API, every value the export's lines hold (set number, the sixteen numbers
// of configuration 2, method, t and time stamp) turned into text by the
// engine (sqlite3_column_text) and written as a TAB-separated line with CR LF
// to a file, as the engine's own shell exports a table.
void BM_ExportFloor(benchmark::State& state) {
  const QString source = MeasuredProject(kMillion);
  const QByteArray file = Folder().filePath(QStringLiteral("EXPORT_FLOOR.txt")).toLocal8Bit();
  int64_t rows = 0, bytes = 0;
  for (auto _ : state) {
    sqlite3* d = nullptr;
    sqlite3_open_v2(source.toUtf8().constData(), &d, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(d,
                       "SELECT SampledValues.\"Set\", \"U sum\", \"I sum\", \"f sum\", \"P sum\", \"Q sum\", "
                       "\"S sum\", \"phi sum\", \"cosphi sum\", \"n\", \"M\", \"Pmech\", \"eta\", \"Wp\", "
                       "\"Wp+\", \"Wp-\", \"Wq\", \"Method\", \"t\", \"Time\" FROM \"SampledValues\" INNER JOIN "
                       "\"ComputedValues\" ON SampledValues.\"Set\" = ComputedValues.\"Set\"",
                       -1, &q, nullptr);
    const int columns = sqlite3_column_count(q);
    FILE* out = std::fopen(file.constData(), "wb");
    rows = 0;
    while (out && sqlite3_step(q) == SQLITE_ROW) {
      for (int i = 0; i < columns; ++i) {
        const unsigned char* text = sqlite3_column_text(q, i);
        if (i > 0) std::fputc('\t', out);
        if (text) std::fputs(reinterpret_cast<const char*>(text), out);
      }
      std::fputs("\r\n", out);
      ++rows;
    }
    if (out) {
      bytes = std::ftell(out);
      std::fclose(out);
    }
    sqlite3_finalize(q);
    sqlite3_close_v2(d);
  }
  if (rows != kMillion) state.SkipWithError("the floor did not read every set");
  state.counters["file_MB"] = double(bytes) / 1e6;
  state.SetItemsProcessed(rows);
}
BENCHMARK(BM_ExportFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
