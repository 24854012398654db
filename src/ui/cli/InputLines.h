#pragma once
// The lines of a byte stream, one at a time, in a buffer of bounded size whatever the input.
#include <functional>
#include <string_view>
#include <vector>

#include "desktop/ByteStream.h"

namespace kelvora {

class InputLines {
public:
    // beforeWaiting runs before each read of the stream, which may wait for input: what has been
    // answered so far goes out then.
    InputLines(ByteStream& stream, size_t maxLineBytes, std::function<void()> beforeWaiting);

    enum class Status { Line, TooLong, End };
    // The next line, without its line end (LF, CR LF or CR); TooLong when it holds more than
    // maxLineBytes bytes, which are not kept: the next line is the one after it. A CR ends its
    // line at once, so that a caller that writes one line and waits gets its answer. Throws
    // ServiceError when the stream cannot be read.
    Status Next(std::string_view& line);

private:
    ByteStream& stream_;
    size_t maxLineBytes_;
    std::function<void()> beforeWaiting_;
    std::vector<char> buffer_;
    size_t start_ = 0;  // the unread bytes are buffer_[start_, end_)
    size_t end_ = 0;
    bool ended_ = false;
    bool afterCr_ = false;   // the last line ended with a CR
    bool skipping_ = false;  // reading past the rest of a line too long
};

}  // namespace kelvora
