#pragma once
// One of Japan Post's files as given to prepare: the unpacked CSV file, or the zip archive Japan
// Post publishes it in (ken_all.zip, utf_ken_all.zip, jigyosyo.zip).
#include <filesystem>
#include <string>
#include <string_view>

#include "prepare/DataDate.h"

namespace kelvora {

struct JapanPostText {
    std::u16string text;     // decoded (DecodeJapanPostText)
    std::string sourceName;  // for messages: "ken_all.zip (KEN_ALL.CSV)" or the CSV file's path
    DataDay day;             // the date of its data: the zip entry's date, or the file's own
};

// A file whose name ends in ".zip" (any case) or whose bytes start as a zip archive's is read as
// one: its one CSV entry, which should be `expected` (for the messages). Throws InputError naming
// the file when it cannot be read, is damaged, or its date is not a sane one.
JapanPostText ReadJapanPostFile(const std::filesystem::path& path, std::string_view expected);

}  // namespace kelvora
