#pragma once
// Where kelvora-cli's rows go: to a file or pipe in the chosen encoding (a UTF-8 CSV with a
// byte-order mark), to a console as characters.
#include <string>

#include "ui/cli/LookupRows.h"
#include "ui/cli/RowFields.h"

namespace kelvora {

class RowWriter {
public:
    RowWriter(RowFormat format, bool cp932);

    // The byte-order mark where it belongs, then the header line.
    void Start(const std::string& headerLine);
    void Row(const LookupRow& row) { Write(FormatRow(format_, encoding_, row)); }
    // A row already formatted in Format() and Encoding().
    void Write(const std::string& text);

    RowFormat Format() const { return format_; }
    RowEncoding Encoding() const { return encoding_; }

private:
    RowFormat format_;
    RowEncoding encoding_;
};

}  // namespace kelvora
