/*
 * Connects the data file's address index to the CLI. ReadAddressIndex loads it through the user
 * cache folder, and the other functions wrap it for the matcher, for splitting JSON records, for
 * the spreadsheet column mode and for the reading search. Where the caller expects a status
 * instead of an exception, a ServiceError becomes a message on standard error.
 */
#include "ui/cli/AddressCommands.h"

#include <algorithm>
#include <iterator>

#include "address/AddressIndexCache.h"
#include "address/ReadingSearch.h"
#include "desktop/AnsiCodec.h"
#include "desktop/CacheFiles.h"
#include "desktop/DesktopServices.h"
#include "postal/AddressIndexFormat.h"
#include "ui/cli/CommandLine.h"
#include "ui/cli/Output.h"
#include "ui/cli/SpreadsheetColumn.h"

namespace kelvora {

AddressIndex ReadAddressIndex(const std::u16string& dataFile, const RecordStore& store) {
    // Every index read in this file passes through here, and the cache folder is opened anew on
    // each call.
    return LoadAddressIndexThroughCache(OpenUserCacheFolder(), dataFile, store);
}

std::optional<AddressMatcher> LoadAddressMatcher(std::string_view command,
                                                 const std::u16string& dataFile,
                                                 const RecordStore& store) {
    try {
        // Only ServiceError is caught here; any other exception passes on to the caller.
        return AddressMatcher(ReadAddressIndex(dataFile, store));
    } catch (const ServiceError& error) {
        ReportError(command, error.what());
        return std::nullopt;
    }
}

AddressIndex AddressIndexIfAny(const std::u16string& dataFile, const RecordStore& store) {
    // A missing index file gives an empty index without reading anything. An index that exists but
    // fails to read or check still throws.
    if (!std::filesystem::exists(AddressIndexPath(std::filesystem::path(dataFile)))) return {};
    return ReadAddressIndex(dataFile, store);
}

int RunColumnMode(ByteStream& input, const ColumnOptions& options, const AddressMatcher& matcher,
                  const RecordStore& store) {
    // A non-empty codeColumn option turns the code column on.
    SheetCells cells(matcher, store, !options.codeColumn.empty(), options.englishNames);
    const AppendedColumns columns{cells.Header(),
                                  [&](const SheetRow& row) { return cells.Cells(row); }};
    const bool console = OutputIsConsole();
    // Sheet bytes go through WriteOut on a console and WriteOutBytes otherwise. Notes go to
    // standard error under the lookup prefix.
    const SheetStreams streams{
        [&](char* data, size_t size) { return input.Read(data, size); },
        [console](std::string_view bytes) { console ? WriteOut(bytes) : WriteOutBytes(bytes); },
        [](std::string_view line) { WriteErr("kelvora-cli lookup: " + std::string(line) + "\n"); },
        console};
    try {
        FillSheet(streams, options, columns, input.Name());
    } catch (const ServiceError& error) {
        return ReportError("lookup", error.what());
    }
    // The check summary is written after the whole sheet, and only when the cells produced one.
    if (const std::string summary = cells.CheckSummary(); !summary.empty()) streams.note(summary);
    return 0;
}

bool AddReadingMatches(const std::u16string& dataFile, const RecordStore& store,
                       std::u16string_view keyword, std::vector<std::uint32_t>& matches) {
    try {
        const AddressIndex index = ReadAddressIndex(dataFile, store);
        // set_union needs both lists sorted and keeps each record once: matches {2,5} and
        // byReading {3,5} become {2,3,5}.
        const std::vector<std::uint32_t> byReading = RecordsByReading(index, keyword);
        std::vector<std::uint32_t> merged;
        std::set_union(matches.begin(), matches.end(), byReading.begin(), byReading.end(),
                       std::back_inserter(merged));
        matches = std::move(merged);
        return true;
    } catch (const ServiceError& error) {
        ReportError("search", error.what());
        return false;
    }
}

}  // namespace kelvora
