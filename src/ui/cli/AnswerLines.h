#pragma once
// The line loop of lookup: each line of the input decoded and answered, or refused with a row
// that says why, the run going on either way.
#include <functional>
#include <string>
#include <string_view>

#include "desktop/ByteStream.h"

namespace kelvora {

struct LineHandlers {
    // Answers the line's text (UTF-8). May throw: the run then ends with the line named.
    std::function<void(size_t line, std::string_view text)> answer;
    // Writes the row of a line that could not be read; error is a JsonAnswers.h id.
    std::function<void(size_t line, std::string_view error)> refuse;
};

// Reads the lines of input (UTF-8, or CP932 when cp932; a UTF-8 byte-order mark says UTF-8; line
// ends LF, CR LF or CR) of at most maxLineBytes bytes. A line too long or not valid in its
// encoding is refused, with "kelvora-cli COMMAND: NAME, line N: why" on standard error. Returns
// 0 when every line was answered, 2 when one was refused or when reading or answering failed,
// which ends the run with the message naming the line.
int AnswerLines(std::string_view command, ByteStream& input, bool cp932, size_t maxLineBytes,
                const LineHandlers& handlers);

}  // namespace kelvora
