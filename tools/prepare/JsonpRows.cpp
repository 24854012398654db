/*
 * Parses a JSONP wrapper whose argument is an array of arrays of strings, converting each string
 * to UTF-16. ParseJsonpRows finds the first "(" and hands the text after it to RowsParser. It then
 * uses that parser's cursor to require ")", an optional ";" and only whitespace to the end.
 * RowsParser is a recursive descent over the single cursor at_, and every fault throws InputError
 * with the line counted up to that cursor.
 */
#include "prepare/JsonpRows.h"

#include <algorithm>

#include "desktop/AnsiCodec.h"
#include "prepare/InputError.h"

namespace kelvora {
namespace {

// A reader for the one shape these files have: an array of arrays of strings.
class RowsParser {
public:
    RowsParser(std::string_view text, size_t start, const std::string& sourceName)
        : text_(text), at_(start), sourceName_(sourceName) {}

    std::vector<JsonRow> Rows() {
        std::vector<JsonRow> rows;
        ReadArray([&] { rows.push_back(Row()); });
        return rows;
    }

    size_t Position() const { return at_; }

    [[noreturn]] void Fail(const std::string& what) const {
        const size_t line = 1 + std::count(text_.begin(), text_.begin() + at_, '\n');
        throw InputError(sourceName_, line, what);
    }

    void SkipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\r' || text_[at_] == '\n')) {
            ++at_;
        }
    }

    void Expect(char c) {
        SkipSpace();
        if (at_ == text_.size() || text_[at_] != c) Fail(std::string("expected '") + c + "'");
        ++at_;
    }

private:
    // Reads "[" item ("," item)* "]" or "[]".
    template <typename ReadItem>
    void ReadArray(ReadItem readItem) {
        Expect('[');
        SkipSpace();
        // An empty array returns before readItem is called. A trailing comma, as in ["a",], makes
        // the next String fail on its Expect('"').
        if (at_ < text_.size() && text_[at_] == ']') {
            ++at_;
            return;
        }
        for (;;) {
            readItem();
            SkipSpace();
            if (at_ < text_.size() && text_[at_] == ',') {
                ++at_;
                continue;
            }
            Expect(']');
            return;
        }
    }

    JsonRow Row() {
        JsonRow row;
        ReadArray([&] { row.push_back(String()); });
        return row;
    }

    std::u16string String() {
        Expect('"');
        std::u16string value;
        size_t run = at_;  // start of the raw UTF-8 bytes not yet converted
        for (;;) {
            if (at_ == text_.size()) Fail("a string is not closed");
            const char c = text_[at_];
            // Plain bytes are gathered as a run and converted in one FromUtf8 call at each quote
            // or backslash, so multibyte sequences stay whole. Any U+FFFD in the result is
            // refused, including one written literally in the file.
            if (c == '"' || c == '\\') {
                const std::u16string raw = FromUtf8(text_.substr(run, at_ - run));
                if (raw.find(u'\uFFFD') != std::u16string::npos) Fail("bytes that are not UTF-8");
                value += raw;
                ++at_;
                if (c == '"') return value;
                value += Escape();
                run = at_;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                Fail("a control character inside a string");
            } else {
                ++at_;
            }
        }
    }

    char16_t Escape() {
        if (at_ == text_.size()) Fail("a string is not closed");
        const char c = text_[at_++];
        constexpr std::string_view kEscapes = "\"\\/bfnrt";
        constexpr std::u16string_view kEscaped = u"\"\\/\b\f\n\r\t";
        // The two tables are aligned by index: 'n' at index 5 maps to u'\n'.
        if (const size_t k = kEscapes.find(c); k != std::string_view::npos) return kEscaped[k];
        if (c != 'u') Fail(std::string("an unknown escape \\") + c);
        // The length check comes before the loop, so the loop can read four bytes without passing
        // the end.
        if (text_.size() - at_ < 4) Fail("a \\u escape needs four hex digits");
        char16_t unit = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = text_[at_++];
            const int digit = h >= '0' && h <= '9'   ? h - '0'
                              : h >= 'a' && h <= 'f' ? h - 'a' + 10
                              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                     : -1;
            if (digit < 0) Fail("a \\u escape needs four hex digits");
            // Digits accumulate most significant first, so "00e9" gives 0x00E9.
            unit = static_cast<char16_t>(unit * 16 + digit);
        }
        return unit;  // a surrogate pair arrives as two escapes, one unit each
    }

    std::string_view text_;
    size_t at_;
    const std::string& sourceName_;
};

}  // namespace

std::vector<JsonRow> ParseJsonpRows(std::string_view text, const std::string& sourceName) {
    const size_t open = text.find('(');
    if (open == std::string_view::npos) {
        throw InputError(sourceName, 1, "no \"(\" after the callback name");
    }
    RowsParser parser(text, open + 1, sourceName);
    std::vector<JsonRow> rows = parser.Rows();
    parser.Expect(')');
    parser.SkipSpace();
    // The ";" is optional: a ")" followed only by whitespace is also accepted.
    if (parser.Position() < text.size() && text[parser.Position()] == ';') {
        parser.Expect(';');
        parser.SkipSpace();
    }
    if (parser.Position() != text.size()) parser.Fail("text after the closing \")\"");
    return rows;
}

}  // namespace kelvora
