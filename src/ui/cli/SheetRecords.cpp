/*
 * Splits CSV or tab-separated text into records and fields with a byte-by-byte state machine that
 * keeps its state between calls to Read, so a record or a quoted field may span pieces. Every byte
 * of a record except its line end, quotes included, goes to the text callback as it passes; only
 * bytes of the kept fields are stored, each up to a bound, and each record end goes to the end
 * callback with its cells. KeepCells may be called from inside the end callback, taking effect
 * from the next record. SplitRecord and SheetDelimiter reuse the same rules for a single record.
 */
#include "ui/cli/SheetRecords.h"

#include <algorithm>

#include "desktop/DesktopServices.h"

namespace kelvora {

void SheetRecords::KeepCells(char delimiter, std::vector<size_t> fields, size_t maxCellBytes) {
    delimiter_ = delimiter;
    kept_ = std::move(fields);
    maxCellBytes_ = maxCellBytes;
    // One cell per kept field, in the order the fields were asked for, which is the order
    // SheetRecordEnd reports them.
    cells_.assign(kept_.size(), {});
    StartFields();
}

void SheetRecords::StartFields() {
    field_ = 0;
    KeepField();
}

void SheetRecords::KeepField() {
    const auto slot = std::find(kept_.begin(), kept_.end(), field_);
    // Looked up once per field, so each byte needs only the slot check in AddToField.
    keptSlot_ = slot == kept_.end() ? -1 : static_cast<int>(slot - kept_.begin());
}

void SheetRecords::AddToField(char c) {
    if (keptSlot_ < 0) return;
    SheetCell& cell = cells_[static_cast<size_t>(keptSlot_)];
    // Bytes past the bound are dropped but flagged: with a bound of 4, "abcdef" keeps "abcd" and
    // sets tooLong.
    if (cell.value.size() < maxCellBytes_) {
        cell.value += c;
    } else {
        cell.tooLong = true;
    }
}

void SheetRecords::EndField() {
    ++field_;
    KeepField();
}

void SheetRecords::EndRecord(std::string_view lineEnd) {
    // field_ counts the delimiters seen outside quotes, so a record has field_ + 1 fields; the
    // cells are cleared after this call, so the callback may read them only while it runs.
    end_({record_, recordLine_, lineEnd, field_ + 1, cells_});
    ++record_;
    // line_ has already counted the line end, so recordLine_ is the line the next record starts
    // on.
    recordLine_ = line_;
    recordStarted_ = false;
    for (SheetCell& cell : cells_) cell = {};
    StartFields();
}

void SheetRecords::Read(std::string_view piece) {
    size_t from = 0;  // the start of the record's text not yet handed on
    const auto handOn = [&](size_t to) {
        if (to > from) text_(piece.substr(from, to - from));
    };
    for (size_t at = 0; at < piece.size(); ++at) {
        const char c = piece[at];
        // Marks that a record has bytes, so Finish can tell a last record without a line end from
        // no record at all.
        recordStarted_ = true;
        switch (state_) {
            case State::AfterCr:
                state_ = State::Unquoted;
                if (c == '\n') {
                    // The LF of a CR LF is kept out of the handed-on text; from skips it.
                    from = at + 1;
                    EndRecord("\r\n");
                    continue;
                }
                EndRecord("\r");
                // EndRecord cleared the flag, but the current byte already begins the next record.
                recordStarted_ = true;
                [[fallthrough]];
            case State::Unquoted:
                // A quote opens quoting anywhere in an unquoted field, not only at its start:
                // ab"c,d" reads as the single field abc,d.
                if (c == '"') {
                    state_ = State::Quoted;
                } else if (c == delimiter_) {
                    EndField();
                } else if (c == '\n') {
                    handOn(at);
                    from = at + 1;
                    ++line_;
                    EndRecord("\n");
                } else if (c == '\r') {
                    handOn(at);
                    from = at + 1;
                    ++line_;
                    state_ = State::AfterCr;
                } else {
                    AddToField(c);
                }
                break;
            case State::QuoteInQuoted:
                if (c == '"') {
                    AddToField('"');
                    state_ = State::Quoted;
                    break;
                }
                state_ = State::Unquoted;
                // The byte is read again in the Unquoted state; when at is 0 the unsigned
                // decrement wraps and the loop's increment brings it back to 0.
                --at;  // the byte after a closing quote is read unquoted
                break;
            case State::Quoted:
                if (c == '"') {
                    state_ = State::QuoteInQuoted;
                } else {
                    // Line breaks inside quotes are counted so later records report their true
                    // starting line.
                    if (c == '\n') ++line_;
                    AddToField(c);
                }
                break;
        }
    }
    // Whatever is left of an unfinished record is handed on now; the rest comes with later pieces.
    handOn(piece.size());
}

// An empty text gives no record; a text ending in CR ends its last record with "\r", and one
// ending without a line end ends it with "".
void SheetRecords::Finish(const std::string& source) {
    if (state_ == State::Quoted) {
        throw ServiceError(source + ", line " + std::to_string(recordLine_) +
                           ": a quoted field is not closed");
    }
    if (state_ == State::AfterCr) {
        state_ = State::Unquoted;
        EndRecord("\r");
    } else if (recordStarted_) {
        state_ = State::Unquoted;
        EndRecord("");
    }
}

std::vector<std::string> SplitRecord(std::string_view record, char delimiter) {
    std::vector<std::string> fields;
    SheetRecords records([](std::string_view) {},
                         [&](const SheetRecordEnd& end) {
                             for (size_t i = 0; i < end.fieldCount; ++i)
                                 fields.push_back(end.cells[i].value);
                         });
    // One slot per delimiter plus one is at least the record's field count, since quoted
    // delimiters never end a field; only the fieldCount cells filled are copied, and the record's
    // whole length as the bound keeps any cell from being cut.
    std::vector<size_t> all(std::count(record.begin(), record.end(), delimiter) + 1);
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    records.KeepCells(delimiter, std::move(all), record.size());
    records.Read(record);
    records.Finish("");
    return fields;
}

char SheetDelimiter(std::string_view headerRecord) {
    size_t tabs = 0, commas = 0;
    bool quoted = false;
    for (const char c : headerRecord) {
        // Quotes toggle an inside-quotes flag, so delimiters inside quoted names do not count; a
        // tie goes to the comma.
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '\t') ++tabs;
        if (!quoted && c == ',') ++commas;
    }
    return tabs > commas ? '\t' : ',';
}

}  // namespace kelvora
