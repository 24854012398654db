#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// Splits one CSV line at its commas. A field that starts with a double quote runs to its closing
// quote, and two double quotes inside it stand for one. Returns nothing when a quote is not
// closed or text follows a closing quote.
std::optional<std::vector<std::u16string>> SplitCsvFields(std::u16string_view line);

// True when text is exactly seven ASCII digits.
bool IsSevenDigitCode(std::u16string_view text);

// One row of a Japan Post CSV file, checked: exactly `columns` fields, and a seven-digit code in
// field `codeColumn` (from 0). Throws InputError naming the file, the line and the fault;
// fileKind (such as "KEN_ALL") names the format in the message.
std::vector<std::u16string> ParsePostalCsvRow(std::u16string_view line, size_t columns,
                                              size_t codeColumn, const char* fileKind,
                                              const std::string& sourceName, size_t lineNumber);

}  // namespace kelvora
