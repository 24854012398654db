/*
 * Fixes the encoding once, at construction: CP932 only when it is asked for and standard output is
 * not a console. Rows then go out as raw bytes in CP932, or through WriteOut in UTF-8, which
 * writes characters to a console.
 */
#include "ui/cli/RowWriter.h"

#include "ui/cli/Output.h"

namespace kelvora {

RowWriter::RowWriter(RowFormat format, bool cp932)
    : format_(format),
      encoding_(cp932 && !OutputIsConsole() ? RowEncoding::Cp932 : RowEncoding::Utf8) {}

void RowWriter::Start(const std::string& headerLine) {
    // The byte-order mark goes only to a UTF-8 CSV bound for a file or pipe, never to a console or
    // a CP932 sheet.
    if (format_ == RowFormat::Csv && encoding_ == RowEncoding::Utf8 && !OutputIsConsole())
        WriteOutBytes("\xEF\xBB\xBF");
    WriteOut(headerLine);
}

void RowWriter::Write(const std::string& text) {
    if (encoding_ == RowEncoding::Cp932) {
        WriteOutBytes(text);
    } else {
        WriteOut(text);
    }
}

}  // namespace kelvora
