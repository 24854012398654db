// The address matcher's own time per address over a list of addresses: the first column of a
// tab-separated file with a header line (the development set), as the Python module's batch is
// measured over the same list (bench/python-batch.py).
// Usage: bench_address_list [benchmark options] DATA_FILE ADDRESSES_TSV
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <sstream>

#include "BenchData.h"
#include "address/AddressMatcher.h"
#include "desktop/AnsiCodec.h"
#include "postal/AddressIndexFormat.h"

namespace kelvora::bench {
namespace {

std::optional<AddressMatcher> g_matcher;
std::vector<std::u16string> g_addresses;

std::vector<std::u16string> FirstColumn(const std::string& tsv) {
    std::vector<std::u16string> column;
    std::istringstream lines(tsv);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) column.push_back(FromUtf8(line.substr(0, line.find('\t'))));
    return column;
}

void MatchList(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::u16string& address : g_addresses)
            benchmark::DoNotOptimize(g_matcher->Match(address));
    }
    state.counters["addresses"] = static_cast<double>(g_addresses.size());
    state.counters["seconds_per_address"] = benchmark::Counter(
        static_cast<double>(g_addresses.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
}

}  // namespace
}  // namespace kelvora::bench

int main(int argc, char** argv) {
    using namespace kelvora;
    using namespace kelvora::bench;
    benchmark::Initialize(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: bench_address_list [benchmark options] DATA_FILE ADDRESSES_TSV\n");
        return 2;
    }
    const std::string path = argv[1];
    const std::string indexPath = AddressIndexPath(path).string();
    try {
        RecordStore store;
        store.Load(DecodeCp932(ReadDataBytes(path)), path);
        const std::string indexBytes = ReadDataBytes(indexPath);
        AddressIndex index = ParseAddressIndex(indexBytes, indexPath);
        std::string_view body;
        const std::string date = ReadAddressIndexHeader(indexBytes, indexPath, body).date;
        CheckAddressIndex(index, store, date, indexPath);
        g_matcher.emplace(std::move(index));
        g_addresses = FirstColumn(ReadDataBytes(argv[2]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    benchmark::RegisterBenchmark("address/list", MatchList)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
