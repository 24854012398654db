/*
 * Turns field values into rows. Each value is converted to CP932 when asked, then escaped for TSV
 * or quoted for CSV, then joined with tabs or commas and ended with LF or CR LF. JsonString serves
 * the JSON lines. The TSV escaping walks bytes and copies both bytes of a CP932 two-byte character
 * untouched.
 */
#include "ui/cli/RowFields.h"

#include <cstdio>

#include "desktop/AnsiCodec.h"

namespace kelvora {
namespace {

// A byte that begins a two-byte character, whose second byte may be any of the escaped ones.
bool IsLeadByte(RowEncoding encoding, unsigned char byte) {
    // These are the lead-byte ranges of CP932. In UTF-8 no byte is taken as a lead byte.
    return encoding == RowEncoding::Cp932 &&
           ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}

std::string Encoded(RowEncoding encoding, std::string_view utf8) {
    return encoding == RowEncoding::Cp932 ? EncodeCp932(FromUtf8(utf8)) : std::string(utf8);
}

std::string TsvField(RowEncoding encoding, std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Example: the second byte of a CP932 two-byte character can be 0x5C, the backslash.
        // Copying the pair keeps it from being doubled. A lead byte in the last position falls
        // through to the switch.
        if (IsLeadByte(encoding, static_cast<unsigned char>(c)) && i + 1 < text.size()) {
            out += c;
            out += text[++i];
            continue;
        }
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
            case '\0':
                out += "\\0";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::string CsvField(std::string_view encoded, char delimiter) {
    // The formula characters are ASCII, so checking the first encoded byte works the same in UTF-8
    // and CP932.
    const bool formula = !encoded.empty() && std::string_view("=+-@\t\r").find(encoded.front()) !=
                                                 std::string_view::npos;
    // The apostrophe is added before the quoting test, so a field that needs quotes keeps it
    // inside the quotes.
    std::string text(formula ? "'" : "");
    text.append(encoded);
    // Example: "=1" becomes '=1 without quotes, " a" is quoted for its leading space, and a,"b"
    // becomes "a,""b""". A field starting with CR gets the apostrophe and is then quoted for the
    // CR.
    const bool quoted =
        text.find_first_of(std::string{delimiter, '"', '\r', '\n'}) != std::string_view::npos ||
        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted) return text;
    std::string out = "\"";
    for (char c : text) {
        // A quote inside a quoted field is written twice.
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Bytes from 0x80 up are copied as they are, so UTF-8 characters pass through unchanged.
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
    // JSON names its members in each object, so it has no header line.
    if (format == RowFormat::Json) return "";
    std::string line;
    for (std::string_view name : names) {
        if (!line.empty()) line += format == RowFormat::Tsv ? '\t' : ',';
        line += name;
    }
    return line + (format == RowFormat::Csv ? "\r\n" : "\n");
}

std::string FormatFields(RowFormat format, RowEncoding encoding,
                         const std::vector<RowField>& fields) {
    std::string line;
    for (const RowField& field : fields) {
        // Appended piece by piece: MinGW's GCC 12 warns (-Wrestrict) of "" + std::string&&.
        if (format == RowFormat::Csv) {
            if (!line.empty()) line += ',';
            // A number field is written as given, with no encoding, apostrophe or quotes.
            line += field.number ? field.value : CsvField(Encoded(encoding, field.value));
        } else {
            if (!line.empty()) line += '\t';
            // The field is escaped after it is encoded, as RowFields.h explains.
            line += TsvField(encoding, Encoded(encoding, field.value));
        }
    }
    return line + (format == RowFormat::Csv ? "\r\n" : "\n");
}

}  // namespace kelvora
