#pragma once
// The records of a CSV (or tab-separated) sheet as its text streams in: each byte of a record is
// handed on as it comes, and only the cells asked for are kept, each up to a bound, so the memory
// stays the same however long a record or the sheet is. Quoted fields may hold the delimiter,
// quotes ("") and line breaks; a record ends with LF, CR LF or CR outside quotes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

struct SheetCell {
    std::string value;     // quotes removed, in the sheet's encoding, at most the bound's bytes
    bool tooLong = false;  // the cell held more than the bound
};

struct SheetRecordEnd {
    size_t number;                        // the record's number from 1
    size_t line;                          // the line it starts on, from 1
    std::string_view lineEnd;             // "\r\n", "\n", "\r", or "" at the end of the text
    size_t fieldCount;                    // the fields the record has
    const std::vector<SheetCell>& cells;  // the cells asked for, in the order asked
};

class SheetRecords {
public:
    // text: a record's bytes, without its line end, in pieces; end: the record has ended.
    SheetRecords(std::function<void(std::string_view text)> text,
                 std::function<void(const SheetRecordEnd& end)> end)
        : text_(std::move(text)), end_(std::move(end)) {}

    // From the next record on: the delimiter, and the fields (from 0) whose cells to keep, each
    // up to maxCellBytes.
    void KeepCells(char delimiter, std::vector<size_t> fields, size_t maxCellBytes);

    void Read(std::string_view piece);
    // The text has ended. Throws ServiceError naming source and the line when a quoted field
    // is not closed.
    void Finish(const std::string& source);

private:
    enum class State { Unquoted, Quoted, QuoteInQuoted, AfterCr };
    void StartFields();
    void KeepField();
    void EndField();
    void EndRecord(std::string_view lineEnd);
    void AddToField(char c);

    std::function<void(std::string_view)> text_;
    std::function<void(const SheetRecordEnd&)> end_;
    char delimiter_ = ',';
    std::vector<size_t> kept_;  // field numbers
    size_t maxCellBytes_ = 0;
    std::vector<SheetCell> cells_;
    State state_ = State::Unquoted;
    size_t field_ = 0;
    int keptSlot_ = -1;  // the slot in cells_ of the current field, -1 when not kept
    bool recordStarted_ = false;
    size_t record_ = 1;
    size_t line_ = 1;
    size_t recordLine_ = 1;
};

// The fields of one record (without its line end; quotes removed) split by the delimiter.
std::vector<std::string> SplitRecord(std::string_view record, char delimiter);
// The delimiter of a sheet whose header record is given: a tab when it holds more tabs than
// commas outside quotes, else a comma.
char SheetDelimiter(std::string_view headerRecord);

}  // namespace kelvora
