#pragma once
// The development set of real addresses with the codes their publishers printed
// (../shared/data/addresses/devset.tsv beside the project), read in place: nothing of it is
// copied into the project. Only its area rows are kept: the addresses whose code is a town's.
#include <map>
#include <string>
#include <vector>

namespace kelvora::bench {

struct DevSetRow {
    std::u16string address, code;
    std::string source, kenAllTown;
};

// The area rows of the file at path by source; empty when there is no file. Throws
// std::runtime_error naming the file and line of a malformed row.
std::map<std::string, std::vector<DevSetRow>> ReadDevSet(const std::string& path);

}  // namespace kelvora::bench
