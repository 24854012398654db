/*
 * Reads a sheet from a stream, writes every record back unchanged or converted to the output
 * encoding, and appends the lookup's cells to the header record and to each record after it.
 * SheetFiller ties the parts together: Run reads up to 1 MiB to decide the encoding before any
 * output, SheetRecords splits the records, the header record is held back until its columns are
 * found, and from then on only the address cells and the code cell are kept. UTF-16 sheets are
 * turned into UTF-8 before splitting, so the working encoding is always UTF-8 or CP932.
 * ReadColumnOptions checks the command-line options that lead here.
 */
#include "ui/cli/SpreadsheetColumn.h"

#include <algorithm>

#include "desktop/AnsiCodec.h"
#include "desktop/DesktopServices.h"
#include "ui/cli/LookupCommand.h"
#include "ui/cli/RowFields.h"
#include "ui/cli/SheetRecords.h"

namespace kelvora {
namespace {

constexpr size_t kPieceBytes = 1 << 16;      // read at a time
constexpr size_t kDecidingBytes = 1 << 20;   // the sheet's start that decides its encoding
constexpr size_t kMaxHeaderBytes = 1 << 20;  // the longest header record
// Beyond ten unread rows only a count is noted, so a broken sheet does not flood standard error.
constexpr size_t kMaxNotedRows = 10;         // rows named on standard error, then a count

std::optional<SheetEncoding> EncodingOption(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    // Any value other than "cp932" means UTF-8.
    return *value == "cp932" ? SheetEncoding::Cp932 : SheetEncoding::Utf8;
}

bool IsNumber(std::string_view text) {
    // Under seven digits keeps std::stoul well within range.
    return !text.empty() && text.size() < 7 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The field of the column named or numbered (from 1) in the header.
std::optional<size_t> FindColumn(const std::vector<std::string>& names, std::string_view column) {
    const auto named = std::find(names.begin(), names.end(), column);
    if (named != names.end()) return static_cast<size_t>(named - names.begin());
    if (IsNumber(column)) {
        const size_t number = std::stoul(std::string(column));
        if (number >= 1 && number <= names.size()) return number - 1;
    }
    return std::nullopt;
}

// Names the column not found and the header's columns, for a sheet whose header is lower down.
ServiceError NoColumn(const std::string& source, std::string_view column,
                      const std::vector<std::string>& names) {
    constexpr size_t kNamesShown = 10;
    std::string shown;
    for (size_t i = 0; i < names.size() && i < kNamesShown; ++i)
        shown += (i == 0 ? "" : ", ") + names[i];
    // Only the first ten names are listed, followed by "...", so a wide header keeps the error
    // short.
    if (names.size() > kNamesShown) shown += ", ...";
    return ServiceError(source + ": no column " + std::string(column) + " in the header row (" +
                        std::to_string(names.size()) + " columns: " + shown +
                        "); --header-row N reads the header from row N");
}

// The fields of the columns given: one name or number, or several joined by commas.
std::vector<size_t> FindColumns(const std::vector<std::string>& names, std::string_view columns,
                                const std::string& source) {
    // The whole text is tried first so a header name holding a comma is found as one column;
    // otherwise each comma-separated part must name a column, or NoColumn is thrown.
    if (const std::optional<size_t> whole = FindColumn(names, columns)) return {*whole};
    std::vector<size_t> fields;
    for (size_t at = 0; at <= columns.size();) {
        const size_t end = std::min(columns.find(',', at), columns.size());
        const std::string_view column = columns.substr(at, end - at);
        const std::optional<size_t> field = FindColumn(names, column);
        if (!field) throw NoColumn(source, column, names);
        fields.push_back(*field);
        at = end + 1;
    }
    return fields;
}

// Writes the sheet in the output's encoding: its own bytes as they came, or converted.
class SheetWriter {
public:
    // Keeps a reference to streams.write, so the streams must outlive the writer.
    SheetWriter(const SheetStreams& streams, SheetEncoding working, SheetEncoding output)
        : write_(streams.write), working_(working), output_(output), decoder_(working) {}

    void Text(std::string_view text) {
        // Sheet bytes are copied as they came when no conversion is needed; otherwise the decoder
        // carries a character cut between pieces into the next call.
        if (working_ == output_) {
            write_(text);
        } else {
            write_(EncodeText(output_, decoder_.Decode(text)));
        }
    }
    // Appended cells are built in UTF-8 and converted only for another output encoding.
    void Utf8(std::string_view text) {
        if (output_ == SheetEncoding::Utf8) {
            write_(text);
        } else {
            write_(EncodeText(output_, FromUtf8(text)));
        }
    }

private:
    const std::function<void(std::string_view)>& write_;
    SheetEncoding working_, output_;
    TextDecoder decoder_;
};

class SheetFiller {
public:
    SheetFiller(const SheetStreams& streams, const ColumnOptions& options,
                const AppendedColumns& columns, const std::string& source)
        : streams_(streams),
          options_(options),
          columns_(columns),
          source_(source),
          records_([this](std::string_view text) { Text(text); },
                   [this](const SheetRecordEnd& end) { End(end); }) {}

    void Run() {
        std::vector<char> piece(kPieceBytes);
        std::string start;
        bool ended = false;
        // A read of 0 bytes marks the end; a sheet shorter than 1 MiB is thus decided on its whole
        // text, counting its last line.
        while (start.size() < kDecidingBytes && !ended) {
            const size_t read = streams_.read(piece.data(), piece.size());
            start.append(piece.data(), read);
            ended = read == 0;
        }
        const SheetStart decided = DecideSheetEncoding(start, ended, options_.inputEncoding);
        const bool utf16 = decided.encoding == SheetEncoding::Utf16Le ||
                           decided.encoding == SheetEncoding::Utf16Be;
        // UTF-16 is decoded to UTF-8 before splitting, since SheetRecords scans single bytes for
        // quotes and delimiters.
        working_ = utf16 ? SheetEncoding::Utf8 : decided.encoding;
        streams_.note(source_ + ": " + std::string(SheetEncodingName(decided.encoding)) +
                      " として読みます / read as " +
                      std::string(SheetEncodingName(decided.encoding)));
        // Console output is always UTF-8; a file gets the encoding asked for or the sheet's own.
        const SheetEncoding output = streams_.console
                                         ? SheetEncoding::Utf8
                                         : options_.outputEncoding.value_or(decided.encoding);
        // A BOM is written when the input had one or the output encoding differs, so a UTF-8 sheet
        // without one stays without one; CP932's mark is empty.
        if (!streams_.console && (output != decided.encoding || decided.bomSize > 0))
            streams_.write(ByteOrderMark(output));
        writer_.emplace(streams_, working_, output);

        TextDecoder utf16Decoder(decided.encoding);
        const auto feed = [&](std::string_view bytes) {
            if (utf16) {
                records_.Read(ToUtf8(utf16Decoder.Decode(bytes)));
            } else {
                records_.Read(bytes);
            }
        };
        // The input's BOM bytes are skipped, since the mark for the output was written above.
        feed(std::string_view(start).substr(decided.bomSize));
        while (!ended) {
            const size_t read = streams_.read(piece.data(), piece.size());
            ended = read == 0;
            feed(std::string_view(piece.data(), read));
        }
        // Leftover bytes of a cut UTF-16 character reach the records as U+FFFD before Finish
        // closes the last record.
        if (utf16) records_.Read(ToUtf8(utf16Decoder.Finish()));
        records_.Finish(source_);
        // The header row was never reached: the sheet has fewer records than --header-row.
        if (!headerRead_) {
            throw ServiceError(source_ + ": no header row" +
                               (options_.headerRow > 1 ? " " + std::to_string(options_.headerRow) +
                                                             " (the sheet has " +
                                                             std::to_string(recordsRead_) + " rows)"
                                                       : std::string()));
        }
        if (unreadRows_ > kMaxNotedRows) {
            streams_.note(source_ + ": ほか " + std::to_string(unreadRows_ - kMaxNotedRows) +
                          " 行の住所が読めません / " + std::to_string(unreadRows_ - kMaxNotedRows) +
                          " more rows whose address could not be read");
        }
    }

private:
    void Text(std::string_view text) {
        // recordNumber_ is the record whose bytes are arriving, since End sets it to the next
        // number; only the header record is buffered, and every other record is written through.
        if (recordNumber_ != options_.headerRow) {
            writer_->Text(text);
            return;
        }
        if (header_.size() + text.size() > kMaxHeaderBytes) {
            throw ServiceError(source_ + ": the header row is longer than " +
                               std::to_string(kMaxHeaderBytes) + " bytes");
        }
        header_.append(text);
    }

    void End(const SheetRecordEnd& end) {
        recordsRead_ = end.number;
        // Records before the header row are written back with no cells appended.
        if (end.number == options_.headerRow) {
            StartColumns();
            writer_->Text(header_);
            AppendCells(columns_.header);
        } else if (end.number > options_.headerRow) {
            AppendCells(columns_.cells(RowOf(end)));
        }
        // Each record keeps its own line end, so the output's line ends match the input's.
        writer_->Text(end.lineEnd);
        recordNumber_ = end.number + 1;
    }

    void StartColumns() {
        headerRead_ = true;
        // Splitting the buffered header gives the column names; KeepCells takes effect from the
        // next record, which is the first data row.
        delimiter_ = SheetDelimiter(header_);
        std::vector<std::string> names = SplitRecord(header_, delimiter_);
        if (working_ == SheetEncoding::Cp932) {
            // CP932 names are turned into UTF-8 so they compare with the column options as UTF-8
            // text.
            for (std::string& name : names) name = ToUtf8(DecodeCp932(name));
        }
        std::vector<size_t> fields = FindColumns(names, options_.columns, source_);
        // Address fields come first and the code field last; RowOf relies on this split.
        addressCells_ = fields.size();
        if (!options_.codeColumn.empty()) {
            const std::optional<size_t> code = FindColumn(names, options_.codeColumn);
            if (!code) throw NoColumn(source_, options_.codeColumn, names);
            fields.push_back(*code);
        }
        records_.KeepCells(delimiter_, std::move(fields), kMaxAddressCellBytes);
    }

    // The cell's text; false when it is not valid in the sheet's encoding.
    bool Decode(const std::string& cell, std::u16string& text) const {
        // Returns the decoded text together with whether the cell's bytes were valid in the
        // working encoding.
        if (working_ == SheetEncoding::Utf8) {
            text = FromUtf8(cell);
            return IsValidUtf8(cell);
        }
        text = DecodeCp932(cell);
        // CP932 validity is judged by the absence of U+FFFD in the decoded text.
        return text.find(u'\uFFFD') == std::u16string::npos;
    }

    // Address cells are joined in the order given, with one space between non-empty ones: "東京都",
    // "", "新宿区" gives "東京都 新宿区". The first unreadable cell marks the row and stops the loop.
    SheetRow RowOf(const SheetRecordEnd& end) {
        SheetRow row;
        std::u16string text;
        for (size_t i = 0; i < end.cells.size(); ++i) {
            const SheetCell& cell = end.cells[i];
            if (cell.tooLong) {
                row.problem = SheetProblem::TooLong;
                Note(end, "the address is longer than " + std::to_string(kMaxAddressCellBytes) +
                              " bytes");
            } else if (!Decode(cell.value, text)) {
                row.problem = SheetProblem::NotValid;
                row.encoding = SheetEncodingName(working_);
                Note(end, "the address is not valid " + std::string(row.encoding));
            } else if (i >= addressCells_) {
                row.writtenCode = text;
            } else if (!text.empty()) {
                if (!row.address.empty()) row.address += u' ';
                row.address += text;
            }
            if (row.problem != SheetProblem::None) break;
        }
        return row;
    }

    void Note(const SheetRecordEnd& end, const std::string& what) {
        // Every unread row is counted, but only the first ten are named; Run reports the rest as a
        // count.
        if (++unreadRows_ > kMaxNotedRows) return;
        streams_.note(source_ + ", line " + std::to_string(end.line) + ": " + what +
                      "; its row says so");
    }

    void AppendCells(const std::vector<std::string>& cells) {
        for (const std::string& cell : cells) {
            // The delimiter is written in the working encoding, like the sheet's own bytes, and
            // the cell through CsvField in UTF-8.
            writer_->Text(std::string(1, delimiter_));
            writer_->Utf8(CsvField(cell, delimiter_));
        }
    }

    const SheetStreams& streams_;
    const ColumnOptions& options_;
    const AppendedColumns& columns_;
    const std::string& source_;
    SheetRecords records_;
    std::optional<SheetWriter> writer_;
    SheetEncoding working_ = SheetEncoding::Utf8;
    size_t recordNumber_ = 1;  // the record being read
    size_t recordsRead_ = 0;
    std::string header_;
    bool headerRead_ = false;
    char delimiter_ = ',';
    size_t addressCells_ = 0;
    size_t unreadRows_ = 0;
};

}  // namespace

// Returns false with a bilingual error in error; column is set only when --column is given and
// every check passes. Without --column, the options that only make sense with a sheet are refused.
bool ReadColumnOptions(const LookupOptions& given, std::optional<ColumnOptions>& column,
                       std::string& error) {
    const auto refuse = [&](std::string_view option, std::string_view japanese,
                            std::string_view english) {
        error = std::string(option) + std::string(japanese) + " / " + std::string(option) +
                std::string(english);
        return false;
    };
    if (!given.column) {
        if (given.codeColumn)
            return refuse("--code-column", " は --column と使います", " goes with --column");
        if (given.headerRow)
            return refuse("--header-row", " は --column と使います", " goes with --column");
        if (given.columnNames)
            return refuse("--column-names", " は --column と使います", " goes with --column");
        return true;
    }
    const std::string_view sheetKept = "（表はその形のまま書き出します）";
    if (given.format)
        return refuse("--format", " は --column と使えません" + std::string(sheetKept),
                      " does not apply to --column: the sheet is written in its own format");
    if (given.by && *given.by != "address")
        return refuse("--by", " keyword は --column と使えません",
                      " keyword does not apply to --column: a sheet's cells are read as addresses");
    // Compares only when --header-row was given, so a missing value falls through to the default
    // of 1.
    if (given.headerRow == 0u)
        return refuse("--header-row", " は 1 からの行番号", " takes a row number from 1");
    ColumnOptions& options = column.emplace();
    options.columns = *given.column;
    options.codeColumn = given.codeColumn.value_or("");
    options.headerRow = given.headerRow.value_or(1);
    options.inputEncoding = EncodingOption(given.inputEncoding);
    options.outputEncoding = EncodingOption(given.encoding);
    // True only when --column-names was given as "en"; a missing value compares unequal.
    options.englishNames = given.columnNames == "en";
    return true;
}

void FillSheet(const SheetStreams& streams, const ColumnOptions& options,
               const AppendedColumns& columns, const std::string& source) {
    // A SheetFiller is built for one sheet and used once; its Run may throw ServiceError.
    SheetFiller(streams, options, columns, source).Run();
}

}  // namespace kelvora
