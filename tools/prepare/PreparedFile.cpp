/*
 * Turns parsed postal records into the lines of the prepared data file and encodes that file.
 * PrepareRecords sorts the records, builds each one's line through PreparedLine and TrailingField,
 * gives records with equal lines one shared line, and then reorders the records by line, so
 * records and recordLines run in parallel. EncodePreparedFile checks the line count with
 * CheckRecordCapacity, adds the end marker and encodes everything to CP932, refusing any line that
 * a decode would not give back unchanged.
 */
#include "prepare/PreparedFile.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <numeric>
#include <system_error>
#include <unordered_map>

#include "desktop/AnsiCodec.h"
#include "postal/RecordStore.h"
#include "prepare/InputError.h"
#include "prepare/InputText.h"

namespace kelvora {

std::u16string_view TrailingField(RecordKind kind) {
    switch (kind) {
        case RecordKind::Office:
            return u"（大口事業所）";
        case RecordKind::PoBox:
            return u"（私書箱）\u3000\u3000";
        case RecordKind::Area:
            break;
    }
    // Area records get seven ideographic spaces, the same length as the other two seven-character
    // fields, so this field holds nothing to search for.
    return u"\u3000\u3000\u3000\u3000\u3000\u3000\u3000";
}

std::u16string PreparedLine(const PostalRecord& record) {
    // Code and address are joined by one ASCII space, and the code is used exactly as the record
    // holds it, with no padding or check.
    return record.code + u" " + record.address + std::u16string(TrailingField(record.kind));
}

void CheckRecordCapacity(size_t lines) {
    if (lines > RecordStore::kCapacity) {
        throw InputError(std::to_string(lines) + " records: the tool loads at most " +
                         std::to_string(RecordStore::kCapacity) +
                         ", so the data file was not written; prepare fewer files");
    }
}

PreparedData PrepareRecords(std::vector<PostalRecord> records) {
    std::stable_sort(records.begin(), records.end(),
                     [](const PostalRecord& a, const PostalRecord& b) {
                         if (a.code != b.code) return a.code < b.code;
                         // Within one code, an Area sorts before any other kind and all other
                         // pairs compare equal, so stable_sort keeps Office and PoBox records in
                         // their input order.
                         return a.kind == RecordKind::Area && b.kind != RecordKind::Area;
                     });
    PreparedData prepared;
    std::unordered_map<std::u16string, size_t> lineNumbers;
    std::vector<size_t> lineOfRecord;
    lineOfRecord.reserve(records.size());
    for (const PostalRecord& record : records) {
        std::u16string line = PreparedLine(record);
        // try_emplace leaves the map unchanged when the line is already present, so a repeated
        // line gets the 1-based number of its first occurrence. For example, lines A, B, A get
        // numbers 1, 2, 1, and only two lines are stored.
        const auto [at, added] = lineNumbers.try_emplace(line, prepared.lines.size() + 1);
        if (added) prepared.lines.push_back(std::move(line));
        lineOfRecord.push_back(at->second);
    }
    std::vector<size_t> order(records.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // In code order, a record that reuses an earlier line can come after later lines. This stable
    // sort moves it back beside its first match: numbers 1, 2, 1 give the record order 0, 2, 1.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return lineOfRecord[a] < lineOfRecord[b]; });
    prepared.records.reserve(records.size());
    prepared.recordLines.reserve(records.size());
    for (const size_t index : order) {
        prepared.records.push_back(std::move(records[index]));
        prepared.recordLines.push_back(lineOfRecord[index]);
    }
    return prepared;
}

std::string EncodePreparedFile(const std::vector<std::u16string>& lines) {
    CheckRecordCapacity(lines.size());
    std::u16string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::u16string& line = lines[i];
        const std::string what = "record " + std::to_string(i + 1) + " (" + ToUtf8(line) + ")";
        // A line break inside a record would split it into two lines of the file.
        if (line.find_first_of(u"\r\n") != std::u16string::npos) {
            throw InputError(what + " holds a line break");
        }
        // The marker ends the file, so no record may contain it anywhere.
        if (line.find(RecordStore::kEndMarker) != std::u16string::npos) {
            throw InputError(what + " holds the end marker \"eNd\"");
        }
        text += line;
        text += u"\r\n";
    }
    text += RecordStore::kEndMarker;
    text += u"\r\n";
    std::string bytes = EncodeCp932(text);
    // Decoding the bytes back shows whether any character lacks a CP932 form, because such a
    // character comes back changed. Each line is tried alone only after the whole text fails, and
    // only to name the record.
    if (DecodeCp932(bytes) != text) {
        // Find the record that did not survive, to name it.
        for (size_t i = 0; i < lines.size(); ++i) {
            if (DecodeCp932(EncodeCp932(lines[i])) != lines[i]) {
                throw InputError("record " + std::to_string(i + 1) + " (" + ToUtf8(lines[i]) +
                                 ") holds a character that CP932 cannot carry");
            }
        }
    }
    return bytes;
}

}  // namespace kelvora
