/*
 * Drives lookup's line loop. InputLines gives each line of at most maxLineBytes bytes, and
 * DecodeLine turns it into UTF-8 text. The handlers then either answer the line or write a refusal
 * row for it. A refused line sets status 2 but the loop goes on, while an exception ends the loop
 * with a message naming the current line.
 */
#include "ui/cli/AnswerLines.h"

#include <exception>

#include "desktop/AnsiCodec.h"
#include "desktop/DesktopServices.h"
#include "ui/cli/CommandLine.h"
#include "ui/cli/InputLines.h"
#include "ui/cli/JsonAnswers.h"
#include "ui/cli/Output.h"

namespace kelvora {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The text of a line in UTF-8; false when the line is not valid in the input encoding.
bool DecodeLine(std::string_view line, bool cp932, std::string& text) {
    // UTF-8 input is kept as it is and only checked.
    if (!cp932) {
        text.assign(line);
        return IsValidUtf8(line);
    }
    const std::u16string decoded = DecodeCp932(line);
    text = ToUtf8(decoded);
    // Any U+FFFD in the decoded text counts as a line that could not be read.
    return decoded.find(u'\uFFFD') == std::u16string::npos;
}

}  // namespace

int AnswerLines(std::string_view command, ByteStream& input, bool cp932, size_t maxLineBytes,
                const LineHandlers& handlers) {
    InputLines lines(input, maxLineBytes, FlushOut);
    std::string text;
    int status = 0;
    size_t lineNumber = 1;
    // Reads lineNumber when called, so each message names the line being handled at that moment.
    const auto where = [&] { return input.Name() + ", line " + std::to_string(lineNumber) + ": "; };
    try {
        std::string_view line;
        // lineNumber counts every line, refused ones included, so row numbers match the input's
        // line numbers.
        for (;; ++lineNumber) {
            const InputLines::Status read = lines.Next(line);
            if (read == InputLines::Status::End) break;
            if (read == InputLines::Status::TooLong) {
                handlers.refuse(lineNumber, kLineTooLong);
                status = ReportError(command, where() + std::to_string(maxLineBytes) +
                                                  " バイトを超える行 / longer than " +
                                                  std::to_string(maxLineBytes) + " bytes");
                continue;
            }
            // Only the first line is checked for the mark. Because cp932 is a local copy, the mark
            // switches the rest of the input to UTF-8 even when CP932 was asked for.
            if (lineNumber == 1 && line.starts_with(kUtf8Bom)) {
                line.remove_prefix(kUtf8Bom.size());
                cp932 = false;
            }
            if (!DecodeLine(line, cp932, text)) {
                handlers.refuse(lineNumber, kLineNotDecodable);
                status = ReportError(command, where() + (cp932 ? "CP932 として読めません / not "
                                                                 "valid CP932"
                                                               : "UTF-8 として読めません / not "
                                                                 "valid UTF-8"));
                continue;
            }
            // Answered lines leave status as it is, so status stays 0 unless some line was
            // refused.
            handlers.answer(lineNumber, text);
        }
    } catch (const std::exception& error) {
        // A failure while reading or answering ends the run with status 2, and its message names
        // the line reached.
        return ReportError(command, where() + error.what());
    }
    return status;
}

}  // namespace kelvora
