#pragma once
#include "ui/cli/CommandLine.h"

namespace kelvora {

// kelvora-cli lookup [--data FILE] [--format tsv|csv|json] [--encoding utf-8|cp932] [FILE|-]
// Searches each line of the input (UTF-8; a BOM and CR LF accepted) as a keyword and writes one
// row per matching record in file order, or one row with an empty code and address where
// nothing matches. Exit status: 0 done, 2 error (rows of the lines before it are written).
int RunLookupCommand(const CommandArguments& arguments);

}  // namespace kelvora
