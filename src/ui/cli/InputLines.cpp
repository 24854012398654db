/*
 * Splits a ByteStream into lines inside one buffer, which is compacted and refilled only when the
 * unread bytes hold no line end. Three flags carry state across calls to Next. afterCr_ drops the
 * LF of a CR LF, even when it arrives in a later read. skipping_ drops the rest of a line already
 * reported too long. ended_ is set once a read returns nothing.
 */
#include "ui/cli/InputLines.h"

#include <algorithm>
#include <cstring>

namespace kelvora {

InputLines::InputLines(ByteStream& stream, size_t maxLineBytes, std::function<void()> beforeWaiting)
    : stream_(stream),
      maxLineBytes_(maxLineBytes),
      beforeWaiting_(std::move(beforeWaiting)),
      buffer_(std::max<size_t>(size_t{1} << 16, maxLineBytes + 1)) {}

InputLines::Status InputLines::Next(std::string_view& line) {
    for (;;) {
        const char* begin = buffer_.data() + start_;
        const size_t size = end_ - start_;
        // The LF of a CR LF whose CR ended the previous line.
        if (afterCr_ && size > 0) {
            afterCr_ = false;
            if (*begin == '\n') {
                ++start_;
                continue;
            }
        }
        const char* lineEnd =
            std::find_if(begin, begin + size, [](char c) { return c == '\n' || c == '\r'; });
        if (lineEnd != begin + size) {
            line = std::string_view(begin, static_cast<size_t>(lineEnd - begin));
            // The +1 steps over a single CR or LF. The LF of a CR LF is dropped at the top of a
            // later call.
            start_ += line.size() + 1;
            afterCr_ = *lineEnd == '\r';
            // This is the line end of a line already reported TooLong: its last piece is dropped
            // and the search goes on with the next line.
            if (skipping_) {
                skipping_ = false;
                continue;
            }
            // A line found whole but longer than the limit is still reported TooLong. For example,
            // 5000 bytes ending in LF with a limit of 4096 fit in the 64 KiB buffer.
            return line.size() > maxLineBytes_ ? Status::TooLong : Status::Line;
        }
        // Example: with a limit of 4096 and 5000 pending bytes without a line end, TooLong is
        // returned at once and the bytes are dropped. After that, every buffer is dropped until a
        // line end appears.
        if (skipping_ || size > maxLineBytes_) {
            // The rest of a line too long is read past up to its end.
            start_ = end_;
            if (!skipping_) {
                skipping_ = true;
                return Status::TooLong;
            }
        }
        // At the end of the stream, a last line without a line end is still a Line. It is never
        // longer than the limit, since longer ones were caught above.
        if (ended_) {
            if (start_ == end_) return Status::End;
            line = std::string_view(begin, end_ - start_);
            start_ = end_;
            return Status::Line;
        }
        // Unread bytes move to the front so the whole rest of the buffer takes the next read.
        std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
        beforeWaiting_();
        const size_t got = stream_.Read(buffer_.data() + end_, buffer_.size() - end_);
        // A read of zero bytes is taken as the end of the stream.
        ended_ = got == 0;
        end_ += got;
    }
}

}  // namespace kelvora
