#pragma once
// One of Japan Post's files as given to prepare: the unpacked CSV file, or the zip archive Japan
// Post publishes it in (ken_all.zip, utf_ken_all.zip, jigyosyo.zip).
#include <filesystem>
#include <string>
#include <string_view>

#include "prepare/DataDate.h"
#include "prepare/InputText.h"

namespace kelvora {

// A file whose name ends in ".zip" (any case) or whose bytes start as a zip archive's is read as
// one: its one CSV entry, which should be `expected` (for the messages). An archive is held whole
// (it is compressed); the CSV text is read line by line.
class JapanPostFile {
public:
    // Throws InputError naming the file when it cannot be read, is damaged, or its date is not a
    // sane one.
    JapanPostFile(const std::filesystem::path& path, std::string_view expected);

    // For messages: "ken_all.zip (KEN_ALL.CSV)" or the CSV file's path.
    const std::string& SourceName() const { return sourceName_; }
    // The date of its data: the zip entry's date, or the file's own.
    DataDay Day() const { return day_; }
    // Calls onLine for each non-empty line, decoded (ForEachStreamedLine).
    void ForEachLine(const InputLineVisitor& onLine) const;

private:
    std::unique_ptr<InputPieces> Open() const;

    std::filesystem::path path_;
    std::string expected_;
    std::string archive_;  // empty for an unpacked file
    bool zip_ = false;
    std::string sourceName_;
    DataDay day_;
};

}  // namespace kelvora
