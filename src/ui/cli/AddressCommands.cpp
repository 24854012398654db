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
    return LoadAddressIndexThroughCache(OpenUserCacheFolder(), dataFile, store);
}

namespace {

std::string ReadAll(ByteStream& input) {
    std::string bytes;
    char chunk[65536];
    while (const size_t got = input.Read(chunk, sizeof chunk)) bytes.append(chunk, got);
    return bytes;
}

}  // namespace

std::optional<AddressMatcher> LoadAddressMatcher(std::string_view command,
                                                 const std::u16string& dataFile,
                                                 const RecordStore& store) {
    try {
        return AddressMatcher(ReadAddressIndex(dataFile, store));
    } catch (const ServiceError& error) {
        ReportError(command, error.what());
        return std::nullopt;
    }
}

AddressIndex AddressIndexIfAny(const std::u16string& dataFile, const RecordStore& store) {
    if (!std::filesystem::exists(AddressIndexPath(std::filesystem::path(dataFile)))) return {};
    return ReadAddressIndex(dataFile, store);
}

int RunColumnMode(ByteStream& input, std::string_view column, const AddressMatcher& matcher) {
    std::string csv;
    try {
        csv = ReadAll(input);
        csv = AppendCodeColumns(
            csv, column,
            [&](std::u16string_view address) { return CodeCellsOf(matcher.Match(address)); },
            input.Name());
    } catch (const ServiceError& error) {
        return ReportError("lookup", error.what());
    }
    if (!OutputIsConsole()) {
        WriteOutBytes(csv);
    } else if (IsValidUtf8(csv)) {
        WriteOut(csv);
    } else {
        WriteOut(ToUtf8(DecodeCp932(csv)));
    }
    return 0;
}

bool AddReadingMatches(const std::u16string& dataFile, const RecordStore& store,
                       std::u16string_view keyword, std::vector<std::uint32_t>& matches) {
    try {
        const AddressIndex index = ReadAddressIndex(dataFile, store);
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
