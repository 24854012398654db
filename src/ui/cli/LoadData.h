#pragma once
#include <optional>
#include <string>

#include "app/MainForm.h"
#include "ui/cli/CliDesktop.h"

namespace kelvora {

// Loads the records of dataFile (UTF-8), or of the data file beside the program, into the form,
// through the user's cache of prepared records.
// False, with the reason on standard error, when the file is missing or cannot be loaded.
bool LoadDataFile(CliDesktop& desktop, MainForm& form, const std::optional<std::string>& dataFile);

}  // namespace kelvora
