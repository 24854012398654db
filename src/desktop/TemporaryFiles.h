#pragma once
// The names of the temporary files through which a file is replaced: "<target>.tmp<PID>.<random>",
// where PID is the writing process (older versions wrote "<target>.tmp<PID>"). A writer that is
// killed leaves its file behind; the next replace of the same target removes it once no process
// of that id runs.
#include <string>
#include <string_view>

namespace kelvora {

// "<targetName>.tmp<pid>.": the part of a temporary file's name before its random characters.
std::string TemporaryFileStem(std::string_view targetName, unsigned long pid);

// The process that wrote the temporary file fileName for the target targetName, in either form;
// 0 when fileName is not such a file.
unsigned long TemporaryFileWriter(std::string_view fileName, std::string_view targetName);

}  // namespace kelvora
