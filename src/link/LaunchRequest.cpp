/*
 * Splits the command line into the caller's title and an optional code after the marker, and
 * builds the keyword form of a seven-digit code.
 */
#include "link/LaunchRequest.h"

#include <algorithm>

namespace kelvora {

LaunchRequest ParseCommandLine(std::u16string_view commandLine) {
    LaunchRequest request;
    // Any non-empty command line switches to caller mode, even one holding only ">>>1000001".
    request.callerMode = !commandLine.empty();
    const size_t marker = commandLine.find(kCodeMarker);
    request.callerTitle = commandLine.substr(0, marker);
    if (marker == std::u16string_view::npos) return request;

    std::u16string code(commandLine.substr(marker + kCodeMarker.size()));
    // Hyphens are dropped before the length check, so ">>>100-0001" yields "1000001".
    code.erase(std::remove(code.begin(), code.end(), u'-'), code.end());
    if (code.size() != 7) return request;
    request.autoCode = code;
    request.lookUpCode =
        std::all_of(code.begin(), code.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
    return request;
}

std::u16string CodeKeyword(std::u16string_view sevenDigits) {
    return std::u16string(sevenDigits.substr(0, 3)) + u"-" + std::u16string(sevenDigits.substr(3));
}

}  // namespace kelvora
