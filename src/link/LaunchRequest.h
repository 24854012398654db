#pragma once
// What the command line asks for: normal mode (empty), caller mode with the caller's window
// title, and optionally a postal code after ">>>" to look up at once.
#include <string>
#include <string_view>

namespace kelvora {

inline constexpr std::u16string_view kCodeMarker = u">>>";

struct LaunchRequest {
    bool callerMode = false;
    std::u16string callerTitle;  // the text before the first ">>>", or the whole command line
    // The text after the first ">>>" without hyphens, when it is exactly 7 characters long; it
    // keeps the settings from being saved even when it is not a code.
    std::u16string autoCode;
    bool lookUpCode = false;  // autoCode is seven ASCII digits
};

LaunchRequest ParseCommandLine(std::u16string_view commandLine);

// The keyword a looked-up code is typed as: 1000001 becomes 100-0001.
std::u16string CodeKeyword(std::u16string_view sevenDigits);

}  // namespace kelvora
