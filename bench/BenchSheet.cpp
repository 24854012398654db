// Column mode's reader over a sheet whose address cell holds N MiB (株式会社 repeated after an
// address, the cell that once took time growing with its square): the time per byte stays the
// same whatever N. Usage: bench_sheet [benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>

#include "ui/cli/SpreadsheetColumn.h"

namespace kelvora::bench {
namespace {

std::string LongCellSheet(size_t mebibytes) {
    std::string sheet = "住所,メモ\r\n\"東京都千代田区丸の内";
    while (sheet.size() < (mebibytes << 20)) sheet += "株式会社";
    return sheet + "\",x\r\n東京都千代田区千代田1,y\r\n";
}

void FillLongCellSheet(benchmark::State& state) {
    const std::string sheet = LongCellSheet(static_cast<size_t>(state.range(0)));
    ColumnOptions options;
    options.columns = "住所";
    const AppendedColumns columns{{"code"},
                                  [](const SheetRow&) { return std::vector<std::string>{"x"}; }};
    for (auto _ : state) {
        size_t at = 0, written = 0;
        const SheetStreams streams{[&](char* data, size_t size) {
                                       const size_t got = std::min(size, sheet.size() - at);
                                       std::copy_n(sheet.data() + at, got, data);
                                       at += got;
                                       return got;
                                   },
                                   [&](std::string_view bytes) { written += bytes.size(); },
                                   [](std::string_view) {}};
        FillSheet(streams, options, columns, "sheet.csv");
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sheet.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(FillLongCellSheet)->RangeMultiplier(2)->Range(1, 8)->Complexity(benchmark::oN);

}  // namespace
}  // namespace kelvora::bench

BENCHMARK_MAIN();
