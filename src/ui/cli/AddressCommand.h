#pragma once
#include <optional>
#include <string>
#include <vector>

namespace kelvora {

// kelvora-cli address [--data FILE] [--format tsv|csv|json] [--encoding utf-8|cp932]
//                     [--] ADDRESS...
// Answers each address given as an argument with one row, as lookup --by address answers a line
// (the row's line is the argument's number from 1). Exit status, as grep's: 0 every address got
// a code, 1 one did not, 2 error.
struct AddressOptions {
    std::optional<std::string> data;
    std::string format = "tsv", encoding = "utf-8";
    std::vector<std::string> operands;  // the addresses
};

int RunAddressCommand(const AddressOptions& options);

}  // namespace kelvora
