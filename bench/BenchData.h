#pragma once
// The data file the benchmarks run on: the first argument left after Google Benchmark's own
// options, else the default data that setup builds.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace kelvora::bench {

inline std::string DataPath(int argc, char** argv) {
    return argc > 1 ? argv[1] : KELVORA_DEFAULT_DATA;
}

inline std::string ReadDataBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read the data file %s (scripts/setup.sh builds it)\n",
                     path.c_str());
        std::exit(2);
    }
    return {std::istreambuf_iterator<char>(in), {}};
}

// The keywords every search figure is measured for: kanji, hiragana, half-width katakana, a
// full-width code, a code, a code prefix, two terms, a rare term, one that matches nothing, and
// hyphens alone (every record).
inline constexpr const char* kKeywords[] = {
    "千代田", "さいたま",  "ﾆｾｺ",      "１００－０００１", "1000001",
    "100",    "大阪 中央", "音威子府", "存在しない地名",   "-",
};

}  // namespace kelvora::bench
