#pragma once
// The line rules of the tool's text files: CR LF or a lone CR ends a line, a lone LF stays in
// its line, and a final line end does not start another (empty) line.
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// Calls onLine(line) for each line in order until it returns false.
template <typename OnLine>
void ForEachTextLine(std::u16string_view text, OnLine onLine) {
    size_t start = 0;
    while (start < text.size()) {
        const size_t cr = text.find(u'\r', start);
        const size_t end = cr == std::u16string_view::npos ? text.size() : cr;
        if (!onLine(text.substr(start, end - start))) return;
        start = end + 1;
        if (cr != std::u16string_view::npos && start < text.size() && text[start] == u'\n') ++start;
    }
}

inline std::vector<std::u16string> SplitTextLines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    ForEachTextLine(text, [&](std::u16string_view line) {
        lines.emplace_back(line);
        return true;
    });
    return lines;
}

// Joins lines, each ended by CR LF, as the tool writes them.
inline std::u16string JoinTextLines(const std::vector<std::u16string>& lines) {
    std::u16string text;
    for (const auto& line : lines) {
        text += line;
        text += u"\r\n";
    }
    return text;
}

}  // namespace kelvora
