#include "ui/cli/LookupRows.h"

#include <cstdio>

namespace kelvora {
namespace {

std::string TsvField(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string CsvField(std::string_view text) {
    const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

std::string HeaderLine(RowFormat format) {
    switch (format) {
        case RowFormat::Tsv:
            return "line\tkeyword\tcode\taddress\n";
        case RowFormat::Csv:
            return "line,keyword,code,address\r\n";
        case RowFormat::Json:
            return "";
    }
    return "";
}

std::string FormatRow(RowFormat format, const LookupRow& row) {
    const std::string line = std::to_string(row.line);
    switch (format) {
        case RowFormat::Tsv:
            return line + '\t' + TsvField(row.keyword) + '\t' + TsvField(row.code) + '\t' +
                   TsvField(row.address) + '\n';
        case RowFormat::Csv:
            return line + ',' + CsvField(row.keyword) + ',' + CsvField(row.code) + ',' +
                   CsvField(row.address) + "\r\n";
        case RowFormat::Json:
            return "{\"line\":" + line + ",\"keyword\":" + JsonString(row.keyword) +
                   ",\"code\":" + JsonString(row.code) + ",\"address\":" + JsonString(row.address) +
                   "}\n";
    }
    return "";
}

}  // namespace kelvora
