#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "app/MainForm.h"
#include "ui/cli/CliDesktop.h"

namespace kelvora {

// The data file a command reads: dataFile (UTF-8) when given, else the one beside the program.
std::u16string ChosenDataFile(MainForm& form, const std::optional<std::string>& dataFile);

// The records of the data file at path, through the user's cache of prepared records. Throws
// ServiceError naming the file when it is missing, and what loading it throws.
RecordStore LoadDataRecords(DesktopServices& desktop, const std::u16string& path);

// Loads the records of the chosen data file into the form, through the user's cache of prepared
// records. False, with "kelvora-cli COMMAND: " and the reason on standard error, when the file is
// missing or cannot be loaded.
bool LoadDataFile(std::string_view command, CliDesktop& desktop, MainForm& form,
                  const std::optional<std::string>& dataFile);

}  // namespace kelvora
