#pragma once
// UTF-16 texts of the core as the W functions' wide strings (wchar_t is 16 bits on Windows), and
// the reports of failed calls.
#include <windows.h>

#include <string>

namespace kelvora {

inline std::wstring Wide(std::u16string_view text) { return {text.begin(), text.end()}; }
inline std::u16string FromWide(std::wstring_view text) { return {text.begin(), text.end()}; }

// "what: the system's text for GetLastError() (code)", as UTF-8 for ServiceError.
std::string LastErrorReport(const std::string& what);
// The same for an error code already taken.
std::string ErrorReport(const std::string& what, DWORD code);

}  // namespace kelvora
