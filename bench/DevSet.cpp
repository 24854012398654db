/*
 * Reads the tab-separated development set. The header line gives the position of each wanted
 * column name, and every later line is split on tabs and must have exactly as many fields as the
 * header. A row is kept only when its kind field is "area", and it is filed under its source.
 * SplitTabs keeps empty fields, so a line with k tabs gives k+1 fields.
 */
#include "DevSet.h"

#include <fstream>
#include <stdexcept>

#include "desktop/AnsiCodec.h"

namespace kelvora::bench {
namespace {

// The columns of devset.tsv this reads, by their header names.
constexpr const char* kColumns[] = {"address_as_published", "published_code", "source", "kind",
                                    "ken_all_town"};

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

}  // namespace

std::map<std::string, std::vector<DevSetRow>> ReadDevSet(const std::string& path) {
    std::map<std::string, std::vector<DevSetRow>> sets;
    std::ifstream in(path, std::ios::binary);
    if (!in) return sets;
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> header = SplitTabs(line);
    // at[k] is the header position of kColumns[k], so at[2] is source, at[3] is kind and at[4] is
    // ken_all_town.
    size_t at[std::size(kColumns)];
    for (size_t k = 0; k < std::size(kColumns); ++k) {
        at[k] = 0;
        while (at[k] < header.size() && header[at[k]] != kColumns[k]) ++at[k];
        if (at[k] == header.size()) throw std::runtime_error(path + ":1: no column " + kColumns[k]);
    }
    for (size_t number = 2; std::getline(in, line); ++number) {
        const std::vector<std::string> fields = SplitTabs(line);
        if (fields.size() != header.size())
            throw std::runtime_error(path + ":" + std::to_string(number) + ": " +
                                     std::to_string(fields.size()) + " fields, not " +
                                     std::to_string(header.size()));
        if (fields[at[3]] != "area") continue;
        sets[fields[at[2]]].push_back(
            {FromUtf8(fields[at[0]]), FromUtf8(fields[at[1]]), fields[at[2]], fields[at[4]]});
    }
    return sets;
}

}  // namespace kelvora::bench
