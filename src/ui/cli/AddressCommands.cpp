#include "ui/cli/AddressCommands.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "address/ReadingSearch.h"
#include "desktop/AnsiCodec.h"
#include "desktop/DesktopServices.h"
#include "desktop/FileBytes.h"
#include "desktop/FileDates.h"
#include "postal/AddressIndexFormat.h"
#include "ui/cli/CommandLine.h"
#include "ui/cli/Output.h"
#include "ui/cli/SpreadsheetColumn.h"

namespace kelvora {
namespace {

std::u16string IndexPath(const std::u16string& dataFile) {
    return AddressIndexPath(std::filesystem::path(dataFile)).u16string();
}

// The index beside the data file, read and checked. Throws ServiceError naming what failed.
AddressIndex ReadIndex(const std::u16string& dataFile, const RecordStore& store) {
    const std::u16string path = IndexPath(dataFile);
    std::string bytes;
    try {
        bytes = ReadRegularFileBytes(path, kMaxAddressIndexBytes);
    } catch (const ServiceError& error) {
        throw ServiceError(std::string(error.what()) +
                           "\n住所の索引がありません。日本郵便のファイルから kelvora-cli prepare "
                           "でデータを作ってください / no address index: prepare the data from "
                           "Japan Post's files with kelvora-cli prepare");
    }
    AddressIndex index = ParseAddressIndex(bytes, ToUtf8(path));
    const LocalTime dataTime = FileModifiedLocalTime(dataFile);
    char dataDate[32];
    std::snprintf(dataDate, sizeof dataDate, "%04d-%02d-%02d", dataTime.year, dataTime.month,
                  dataTime.day);
    CheckAddressIndex(index, store, dataDate, ToUtf8(path));
    return index;
}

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
        return AddressMatcher(ReadIndex(dataFile, store));
    } catch (const ServiceError& error) {
        ReportError(command, error.what());
        return std::nullopt;
    }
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
        const AddressIndex index = ReadIndex(dataFile, store);
        const std::vector<std::uint32_t> byReading = RecordsByReading(index.Rows(), keyword);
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
