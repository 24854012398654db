// The command-line parser on any argument text: the caller title, the ">>>" marker and the code.
#include <algorithm>

#include "FuzzInput.h"
#include "link/LaunchRequest.h"

using namespace kelvora;

// Each pair of input bytes becomes one UTF-16 code unit and an odd last byte is dropped, so the
// parser sees any code unit, NUL and lone surrogates included.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::u16string commandLine = fuzz::Utf16FromBytes(data, size);
    const LaunchRequest request = ParseCommandLine(commandLine);
    const bool hasMarker = commandLine.find(kCodeMarker) != std::u16string::npos;
    // Caller mode must follow emptiness alone: an input of zero or one byte gives an empty line
    // and no caller mode.
    fuzz::Require(request.callerMode == !commandLine.empty(), "caller mode exactly with arguments");
    // rfind with start 0 only matches at the front, so this holds just when the title is a prefix
    // of the line; an empty title always passes.
    fuzz::Require(commandLine.rfind(request.callerTitle, 0) == 0, "the title begins the line");
    fuzz::Require(request.callerTitle.find(kCodeMarker) == std::u16string::npos,
                  "the title ends before the first marker");
    fuzz::Require(hasMarker || request.callerTitle == commandLine, "no marker: the whole line");
    fuzz::Require(request.autoCode.empty() || request.autoCode.size() == 7,
                  "a code has 7 characters");
    fuzz::Require(hasMarker || request.autoCode.empty(), "a code only after the marker");
    fuzz::Require(request.autoCode.find(u'-') == std::u16string::npos, "no hyphen in the code");
    // An empty code counts as not digits, so with the seven-unit rule above, look-up is allowed
    // only for exactly seven ASCII digits.
    const bool digits =
        !request.autoCode.empty() && std::all_of(request.autoCode.begin(), request.autoCode.end(),
                                                 [](char16_t c) { return c >= u'0' && c <= u'9'; });
    fuzz::Require(request.lookUpCode == digits, "look-up exactly for seven ASCII digits");
    if (request.lookUpCode) {
        // For a looked-up code such as "1000001", the keyword must come out eight units long with
        // the hyphen at index 3.
        const std::u16string keyword = CodeKeyword(request.autoCode);
        fuzz::Require(keyword.size() == 8 && keyword[3] == u'-', "the code's keyword is ddd-dddd");
    }
    return 0;
}
