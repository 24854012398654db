#pragma once
#include <cstddef>

#include "ui/cli/CommandLine.h"

namespace kelvora {

// The longest input line lookup takes, in bytes (without its line end).
inline constexpr size_t kMaxLookupLineBytes = 4096;

// kelvora-cli lookup [--data FILE] [--format tsv|csv|json] [--encoding utf-8|cp932]
//                    [--input-encoding utf-8|cp932] [FILE|-]
// Searches each line of the input (UTF-8 or CP932; a UTF-8 byte-order mark and CR LF accepted)
// as a keyword and writes one row per matching record in file order, or one row with an empty
// code and address where nothing matches, as soon as the line is read. Exit status: 0 done, 2
// error (the rows of the lines before it are written, nothing of the line that failed).
int RunLookupCommand(const CommandArguments& arguments);

}  // namespace kelvora
