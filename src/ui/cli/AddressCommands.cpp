#include "ui/cli/AddressCommands.h"

#include <algorithm>
#include <iterator>

#include "address/ReadingSearch.h"
#include "desktop/AnsiCodec.h"
#include "desktop/DesktopServices.h"
#include "desktop/FileBytes.h"
#include "postal/AddressIndexFormat.h"
#include "ui/cli/CommandLine.h"
#include "ui/cli/Output.h"
#include "ui/cli/SpreadsheetColumn.h"

namespace kelvora {
namespace {

std::u16string IndexPath(const std::u16string& dataFile) {
    return AddressIndexPath(std::filesystem::path(dataFile)).u16string();
}

}  // namespace

AddressIndex ReadAddressIndex(const std::u16string& dataFile, const RecordStore& store) {
    const std::u16string path = IndexPath(dataFile);
    std::string bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (const ServiceError& error) {
        throw ServiceError(std::string(error.what()) +
                           "\n住所の索引がありません。日本郵便のファイルから kelvora-cli prepare "
                           "でデータを作ってください / no address index: prepare the data from "
                           "Japan Post's files with kelvora-cli prepare");
    }
    AddressIndex index = ParseAddressIndex(bytes, ToUtf8(path));
    CheckAddressIndex(index, store, ToUtf8(path));
    return index;
}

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
    if (!std::filesystem::exists(std::filesystem::path(IndexPath(dataFile)))) return {};
    return ReadAddressIndex(dataFile, store);
}

int RunColumnMode(ByteStream& input, const ColumnOptions& options, const AddressMatcher& matcher,
                  const RecordStore& store) {
    SheetCells cells(matcher, store, !options.codeColumn.empty(), options.englishNames);
    const AppendedColumns columns{cells.Header(),
                                  [&](const SheetRow& row) { return cells.Cells(row); }};
    const bool console = OutputIsConsole();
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
    if (const std::string summary = cells.CheckSummary(); !summary.empty()) streams.note(summary);
    return 0;
}

bool AddReadingMatches(const std::u16string& dataFile, const RecordStore& store,
                       std::u16string_view keyword, std::vector<std::uint32_t>& matches) {
    try {
        const AddressIndex index = ReadAddressIndex(dataFile, store);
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
