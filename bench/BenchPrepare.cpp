// Reading Japan Post's area file where one town area opened with "（" goes on over many rows:
// the join must cost in proportion to the rows (the complexity line reports it).
// Usage: bench_prepare [benchmark options]
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "prepare/KenAllReader.h"

namespace kelvora::bench {
namespace {

// N rows of one town area, each carrying 200 characters of its note.
std::u16string ContinuedTownArea(size_t rows) {
    const auto Row = [](std::u16string_view town) {
        return u"13101,\"100  "
               u"\",\"1000001\",\"ﾄｳｷｮｳﾄ\",\"ﾁﾖﾀﾞｸ\",\"ﾁﾖﾀﾞ\",\"東京都\",\"千代田区\",\"" +
               std::u16string(town) + u"\",0,0,0,0,0,0\r\n";
    };
    std::u16string note;
    for (int i = 0; i < 20; ++i) note += u"１２３４５６７８９０、";
    std::u16string text = Row(u"協和（" + note);
    for (size_t i = 2; i < rows; ++i) text += Row(note);
    return text + Row(u"９）");
}

void ReadContinuedTownArea(benchmark::State& state) {
    const std::u16string text = ContinuedTownArea(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<PostalRecord> records;
        ReadKenAll(text, "KEN_ALL.CSV", records);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReadContinuedTownArea)
    ->RangeMultiplier(2)
    ->Range(2500, 20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace kelvora::bench

BENCHMARK_MAIN();
