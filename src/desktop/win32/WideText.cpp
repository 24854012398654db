/*
 * Builds the error texts for ServiceError from a Windows error code: the caller's text, then the
 * system's message for the code with trailing line breaks and blanks cut, then the number.
 */
#include "desktop/win32/WideText.h"

#include "desktop/AnsiCodec.h"

namespace kelvora {

std::string ErrorReport(const std::string& what, DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // A length of 0 means FormatMessageW found no text, and the report then has an empty reason
    // before the code.
    std::wstring reason = length > 0 ? std::wstring(text, length) : L"";
    if (text != nullptr) LocalFree(text);
    while (!reason.empty() &&
           (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L' ')) {
        reason.pop_back();
    }
    return what + ": " + ToUtf8(FromWide(reason)) + " (" + std::to_string(code) + ")";
}

// GetLastError is read as the argument, so this must run before any other call can overwrite the
// code.
std::string LastErrorReport(const std::string& what) { return ErrorReport(what, GetLastError()); }

}  // namespace kelvora
