#include "ui/cli/RowFields.h"

#include <cstdio>

namespace kelvora {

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

std::string FieldHeaderLine(RowFormat format, const std::vector<std::string_view>& names) {
    if (format == RowFormat::Json) return "";
    std::string line;
    for (std::string_view name : names) {
        if (!line.empty()) line += format == RowFormat::Tsv ? '\t' : ',';
        line += name;
    }
    return line + (format == RowFormat::Csv ? "\r\n" : "\n");
}

std::string FormatFields(RowFormat format, const std::vector<RowField>& fields) {
    std::string line;
    for (const RowField& field : fields) {
        switch (format) {
            case RowFormat::Tsv:
                line += (line.empty() ? "" : "\t") + TsvField(field.value);
                break;
            case RowFormat::Csv:
                line += (line.empty() ? "" : ",") + CsvField(field.value);
                break;
            case RowFormat::Json:
                line += (line.empty() ? "{" : ",") + JsonString(field.name) + ":" +
                        (field.number ? field.value : JsonString(field.value));
                break;
        }
    }
    switch (format) {
        case RowFormat::Tsv:
            return line + '\n';
        case RowFormat::Csv:
            return line + "\r\n";
        case RowFormat::Json:
            return line + "}\n";
    }
    return line;
}

}  // namespace kelvora
