#pragma once
// What kelvora-cli's address modes add to lookup and search: the address matcher of the data
// file's address index, the spreadsheet column mode and the reading search.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "address/AddressMatcher.h"
#include "desktop/ByteStream.h"
#include "postal/RecordStore.h"
#include "ui/cli/SpreadsheetColumn.h"

namespace kelvora {

// The address index beside dataFile, read and checked against its records. Throws ServiceError
// naming what failed.
AddressIndex ReadAddressIndex(const std::u16string& dataFile, const RecordStore& store);

// The matcher of the address index beside dataFile, checked against its records; nothing, with
// "kelvora-cli COMMAND: " and the reason on standard error, when there is no index or it does
// not fit the data.
std::optional<AddressMatcher> LoadAddressMatcher(std::string_view command,
                                                 const std::u16string& dataFile,
                                                 const RecordStore& store);

// The address index beside dataFile, checked against its records, to split the records of JSON
// output; an empty index where there is none. Throws ServiceError when it cannot be read or does
// not fit the data.
AddressIndex AddressIndexIfAny(const std::u16string& dataFile, const RecordStore& store);

// The spreadsheet column mode: the sheet of input comes out with the clerk's columns appended
// (SpreadsheetColumn.h, SheetCells.h). Returns the exit status.
int RunColumnMode(ByteStream& input, const ColumnOptions& options, const AddressMatcher& matcher,
                  const RecordStore& store);

// Adds to matches (record indices in file order) the records whose reading contains keyword, in
// file order and each once. False, with the reason on standard error, when the data file has no
// address index.
bool AddReadingMatches(const std::u16string& dataFile, const RecordStore& store,
                       std::u16string_view keyword, std::vector<std::uint32_t>& matches);

}  // namespace kelvora
