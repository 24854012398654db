// Loading and searching the record store, each beside its floor: the bare decode of the same
// bytes, the straightforward search that normalizes every record on every search, and a bare
// sequential read of the normalized text.
// Usage: bench_core [benchmark options] [DATA_FILE]
#include <benchmark/benchmark.h>

#include <cstring>

#include "BenchData.h"
#include "desktop/AnsiCodec.h"
#include "postal/RecordStore.h"
#include "postal/Search.h"

namespace kelvora::bench {
namespace {

std::string g_bytes;
RecordStore g_store;

void Decode(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(DecodeCp932(g_bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_bytes.size()));
}

void Load(benchmark::State& state) {
    for (auto _ : state) {
        RecordStore store;
        store.Load(DecodeCp932(g_bytes), "data");
        benchmark::DoNotOptimize(store.Count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_bytes.size()));
}

// Reads the normalized text once, eight bytes at a time into four independent lanes: the speed of
// memory, the floor for any search that looks at every character.
void BareRead(benchmark::State& state) {
    const std::u16string_view text = g_store.NormalizedText();
    const size_t words = text.size() * sizeof(char16_t) / sizeof(std::uint64_t);
    for (auto _ : state) {
        std::uint64_t lanes[4] = {};
        for (size_t i = 0; i + 4 <= words; i += 4) {
            for (size_t lane = 0; lane < 4; ++lane) {
                std::uint64_t word;
                std::memcpy(&word, text.data() + 4 * (i + lane), sizeof word);
                lanes[lane] ^= word;
            }
        }
        benchmark::DoNotOptimize(lanes[0] ^ lanes[1] ^ lanes[2] ^ lanes[3]);
    }
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}

void Search(benchmark::State& state, const std::u16string& keyword) {
    size_t found = 0;
    for (auto _ : state) {
        const auto matches = FindMatches(g_store, BuildSearchTerms(keyword), [](size_t) {});
        found = matches.size();
        benchmark::DoNotOptimize(matches.data());
    }
    state.counters["results"] = static_cast<double>(found);
}

void FullScan(benchmark::State& state, const std::u16string& keyword) {
    size_t found = 0;
    for (auto _ : state) {
        const auto matches = FindMatchesByFullScan(g_store, BuildSearchTerms(keyword));
        found = matches.size();
        benchmark::DoNotOptimize(matches.data());
    }
    state.counters["results"] = static_cast<double>(found);
}

}  // namespace
}  // namespace kelvora::bench

int main(int argc, char** argv) {
    using namespace kelvora::bench;
    benchmark::Initialize(&argc, argv);
    const std::string path = DataPath(argc, argv);
    g_bytes = ReadDataBytes(path);
    g_store.Load(kelvora::DecodeCp932(g_bytes), path);

    benchmark::RegisterBenchmark("load/decode", Decode)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("load/store", Load)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("search/bare_read", BareRead)->Unit(benchmark::kMicrosecond);
    for (const char* keyword : kKeywords) {
        const std::u16string key = kelvora::FromUtf8(keyword);
        benchmark::RegisterBenchmark((std::string("search/indexed/") + keyword).c_str(), Search,
                                     key)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("search/full_scan/") + keyword).c_str(), FullScan,
                                     key)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
