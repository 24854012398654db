#include "ui/cli/InputLines.h"

#include <algorithm>
#include <cstring>

namespace kelvora {

InputLines::InputLines(ByteStream& stream, size_t maxLineBytes, std::function<void()> beforeWaiting)
    : stream_(stream),
      maxLineBytes_(maxLineBytes),
      beforeWaiting_(std::move(beforeWaiting)),
      buffer_(std::max<size_t>(size_t{1} << 16, maxLineBytes + 2)) {}

InputLines::Status InputLines::Next(std::string_view& line) {
    for (;;) {
        const char* begin = buffer_.data() + start_;
        const auto* lineEnd = static_cast<const char*>(std::memchr(begin, '\n', end_ - start_));
        if (lineEnd != nullptr) {
            line = std::string_view(begin, static_cast<size_t>(lineEnd - begin));
            start_ += line.size() + 1;
            if (line.ends_with('\r')) line.remove_suffix(1);
            return line.size() > maxLineBytes_ ? Status::TooLong : Status::Line;
        }
        // Room for the CR of a CR LF.
        if (end_ - start_ > maxLineBytes_ + 1) return Status::TooLong;
        if (ended_) {
            if (start_ == end_) return Status::End;
            line = std::string_view(begin, end_ - start_);
            start_ = end_;
            if (line.ends_with('\r')) line.remove_suffix(1);
            return line.size() > maxLineBytes_ ? Status::TooLong : Status::Line;
        }
        std::memmove(buffer_.data(), begin, end_ - start_);
        end_ -= start_;
        start_ = 0;
        beforeWaiting_();
        const size_t got = stream_.Read(buffer_.data() + end_, buffer_.size() - end_);
        ended_ = got == 0;
        end_ += got;
    }
}

}  // namespace kelvora
