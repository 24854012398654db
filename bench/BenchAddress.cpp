// The address matcher on the project's labelled set: the share of addresses given the right
// answer in each written form, the time per address beside the time per code lookup, and the
// time to build the matcher's tables; and the share of the development set's area rows given
// their published code, per source, when the set is there (KELVORA_DEVSET names another file).
// Usage: bench_address [benchmark options] [DATA_FILE [MISSES_FILE [DEVSET_MISSES_FILE]]]
// The address index lies beside the data file; MISSES_FILE, when given, lists every address the
// matcher got wrong, with what it gave; DEVSET_MISSES_FILE the same for the development set, whose
// misses are also counted by what the matcher gave on standard error. A quick loop on the
// development set alone: --benchmark_filter=devset.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

#include "AddressCases.h"
#include "BenchData.h"
#include "DevSet.h"
#include "address/AddressMatcher.h"
#include "desktop/AnsiCodec.h"
#include "postal/AddressIndexFormat.h"
#include "postal/Search.h"

namespace kelvora::bench {
namespace {

RecordStore g_store;
std::string g_indexBytes;
std::optional<AddressMatcher> g_matcher;
std::vector<AddressCase> g_cases;
std::map<std::string, std::vector<DevSetRow>> g_devSet;

struct Written {
    const AddressCase* c;
    std::u16string address;
};

std::vector<Written> InForm(Form form) {
    std::vector<Written> written;
    for (const AddressCase& c : g_cases) {
        std::u16string address = WriteAddress(c, form);
        if (!address.empty()) written.push_back({&c, std::move(address)});
    }
    return written;
}

// A code where the truth is a set of candidates, or candidates where it is a code, is wrong.
bool IsRight(const AddressCase& c, const AddressMatch& match) {
    if (!c.code.empty()) return match.code == c.code;
    return match.code.empty() && match.candidates == c.candidates;
}

std::string Describe(const AddressMatch& match) {
    std::string text = ToUtf8(match.code) + " [" + std::string(MatchLevelName(match.level)) + "]";
    for (const auto& code : match.candidates) text += " " + ToUtf8(code);
    return text;
}

void Accuracy(benchmark::State& state, Form form) {
    const std::vector<Written> written = InForm(form);
    size_t right = 0;
    for (auto _ : state) {
        right = 0;
        for (const Written& w : written) right += IsRight(*w.c, g_matcher->Match(w.address));
    }
    state.counters["addresses"] = static_cast<double>(written.size());
    state.counters["right_percent"] =
        written.empty() ? 0.0 : 100.0 * static_cast<double>(right) / written.size();
    state.counters["seconds_per_address"] = benchmark::Counter(
        static_cast<double>(written.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
}

void DevSetAccuracy(benchmark::State& state, const std::vector<DevSetRow>* rows) {
    size_t right = 0;
    for (auto _ : state) {
        right = 0;
        for (const DevSetRow& row : *rows) right += g_matcher->Match(row.address).code == row.code;
    }
    state.counters["addresses"] = static_cast<double>(rows->size());
    state.counters["right_percent"] =
        rows->empty() ? 0.0 : 100.0 * static_cast<double>(right) / rows->size();
    state.counters["seconds_per_address"] = benchmark::Counter(
        static_cast<double>(rows->size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
}

// What the matcher gave for an address whose published code it did not give.
std::string MissKind(const AddressMatch& match) {
    if (!match.code.empty())
        return "another code (" + std::string(MatchLevelName(match.level)) + ")";
    if (!match.candidates.empty())
        return "candidates (" + std::string(MatchLevelName(match.level)) + ")";
    return "no code (" + std::string(MatchLevelName(match.level)) + ")";
}

void WriteDevSetMisses(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    std::map<std::string, size_t> kinds;
    for (const auto& [source, rows] : g_devSet) {
        for (const DevSetRow& row : rows) {
            const AddressMatch match = g_matcher->Match(row.address);
            if (match.code == row.code) continue;
            const std::string kind = MissKind(match);
            ++kinds[kind];
            out << kind << '\t' << ToUtf8(row.address) << "\twant " << ToUtf8(row.code) << ' '
                << row.kenAllTown << "\tgot " << Describe(match) << ' ' << ToUtf8(match.place)
                << '\t' << source << '\n';
        }
    }
    for (const auto& [kind, count] : kinds)
        std::fprintf(stderr, "development set misses: %zu %s\n", count, kind.c_str());
}

// The floor: the code lookup kelvora-cli lookup makes for one line, for as many codes.
void CodeLookup(benchmark::State& state) {
    std::vector<std::u16string> codes;
    for (const AddressCase& c : g_cases) {
        if (!c.code.empty()) codes.push_back(c.code);
    }
    for (auto _ : state) {
        for (const auto& code : codes) {
            benchmark::DoNotOptimize(FindMatches(g_store, BuildSearchTerms(code), [](size_t) {}));
        }
    }
    state.counters["seconds_per_address"] = benchmark::Counter(
        static_cast<double>(codes.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
}

// Reading the index and building the matcher's tables: what a process pays once.
void BuildTables(benchmark::State& state) {
    for (auto _ : state) {
        AddressMatcher matcher(ParseAddressIndex(g_indexBytes, "index"));
        benchmark::DoNotOptimize(&matcher);
    }
}

void ReadIndex(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ParseAddressIndex(g_indexBytes, "index"));
}

void WriteMisses(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    for (Form form : kForms) {
        for (const Written& w : InForm(form)) {
            const AddressMatch match = g_matcher->Match(w.address);
            if (IsRight(*w.c, match)) continue;
            std::string truth = ToUtf8(w.c->code);
            for (const auto& code : w.c->candidates) truth += " " + ToUtf8(code);
            out << FormName(form) << '\t' << ToUtf8(w.address) << "\twant " << truth << "\tgot "
                << Describe(match) << '\t' << w.c->source << '\n';
        }
    }
}

}  // namespace
}  // namespace kelvora::bench

int main(int argc, char** argv) {
    using namespace kelvora;
    using namespace kelvora::bench;
    benchmark::Initialize(&argc, argv);
    const std::string path = DataPath(argc, argv);
    const std::string indexPath = AddressIndexPath(path).string();
    try {
        g_store.Load(DecodeCp932(ReadDataBytes(path)), path);
        g_indexBytes = ReadDataBytes(indexPath);
        AddressIndex index = ParseAddressIndex(g_indexBytes, indexPath);
        std::string_view body;
        const std::string date = ReadAddressIndexHeader(g_indexBytes, indexPath, body).date;
        CheckAddressIndex(index, g_store, date, indexPath);
        g_matcher.emplace(std::move(index));
        const std::vector<AddressRow> rows = g_matcher->Index().AllRows();
        const CaseSet offices = OfficeCases(rows);
        g_cases = offices.cases;
        const auto hand = HandCases(KELVORA_ADDRESS_CASES, rows);
        g_cases.insert(g_cases.end(), hand.begin(), hand.end());
        std::fprintf(stderr, "labelled set: %zu office addresses (%zu left out), %zu hand cases\n",
                     offices.cases.size(), offices.officesLeftOut, hand.size());
        const char* devSetPath = std::getenv("KELVORA_DEVSET");
        const std::string devSet = devSetPath ? devSetPath : KELVORA_DEFAULT_DEVSET;
        g_devSet = ReadDevSet(devSet);
        if (g_devSet.empty())
            std::fprintf(stderr, "no development set at %s: its figures are left out\n",
                         devSet.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    if (argc > 2) WriteMisses(argv[2]);
    if (argc > 3) WriteDevSetMisses(argv[3]);
    for (Form form : kForms) {
        benchmark::RegisterBenchmark((std::string("address/accuracy/") + FormName(form)).c_str(),
                                     Accuracy, form)
            ->Unit(benchmark::kMillisecond);
    }
    for (const auto& [source, rows] : g_devSet) {
        benchmark::RegisterBenchmark(("address/devset/" + source).c_str(), DevSetAccuracy, &rows)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("address/code_lookup", CodeLookup)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("address/read_index", ReadIndex)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("address/read_index_build_tables", BuildTables)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
