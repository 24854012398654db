/*
 * Builds the cells appended to each row of a customer sheet and, when the sheet has a code column,
 * judges its written code against the address. Cells trims the row, looks for a postal code at the
 * start of the code cell (or of the address cell when the code cell is empty), matches the address
 * with the AddressMatcher and lets Decide choose the code to report and its Check. The constructor
 * indexes codes once, so LiesIn, OfficeAt and Decide look codes up by map. Cells adds to counts_,
 * which CheckSummary reads, so a summary covers only the rows passed through Cells so far.
 */
#include "ui/cli/SheetCells.h"

#include "address/AnswerFields.h"
#include "desktop/AnsiCodec.h"
#include "ui/cli/AddressRows.h"
#include "ui/cli/SpreadsheetColumn.h"

namespace kelvora {
namespace {

// The check column's words and English ids, in the order of SheetCells::Check.
struct CheckName {
    std::string_view word, id;
};
// Indexed by static_cast<size_t>(Check), so the eleven entries must stay in the enum's order; a
// new Check needs an entry here and a larger counts_.
constexpr std::array<CheckName, 11> kCheckNames{{
    {"一致", "same"},
    {"事業所の番号", "office"},
    {"相違", "different"},
    {"候補の一つ", "candidate"},
    {"記入の番号", "in_place"},
    {"住所と合いません", "does_not_fit"},
    {"存在しない番号", "no_such_code"},
    {"番号の形ではありません", "not_a_code"},
    {"記入なし", "added"},
    {"決まりません", "undecided"},
    {"確かめられません", "not_read"},
}};

// MatchLevel::None, and any level not listed, falls to "なし" after the switch.
std::string_view LevelWord(MatchLevel level) {
    switch (level) {
        case MatchLevel::Town:
            return "町域";
        case MatchLevel::City:
            return "市区町村";
        case MatchLevel::Prefecture:
            return "都道府県";
        case MatchLevel::Near:
            return "近い町域";
        case MatchLevel::None:
            break;
    }
    return "なし";
}

// ASCII space, ideographic space (U+3000) and tab; other whitespace is not trimmed.
bool IsSpace(char16_t c) { return c == u' ' || c == u'\u3000' || c == u'\t'; }

// The digit of an ASCII or full-width digit, or -1.
int DigitOf(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    // Full-width digits are contiguous like ASCII ones, so the offset from '０' is the digit.
    if (c >= u'０' && c <= u'９') return c - u'０';
    return -1;
}

// The marks typed between a code's third and fourth digits, including the katakana long vowel mark
// ー.
bool IsHyphen(char16_t c) {
    return c == u'-' || c == u'－' || c == u'ー' || c == u'−' || c == u'‐' || c == u'‑' ||
           c == u'–' || c == u'―';
}

// Returns a view into the caller's text, so that text must outlive the result.
std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// Example: "〒１６０－００２２ 東京都" skips 〒, collects 1,6,0, accepts － only because three digits are in,
// collects 0,0,2,2 and stops at seven digits, returning {"1600022", 9}, where 9 is the index of
// the space.
std::optional<std::pair<std::u16string, size_t>> CodeAtStart(std::u16string_view text) {
    size_t at = 0;
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at < text.size() && text[at] == u'〒') ++at;
    while (at < text.size() && IsSpace(text[at])) ++at;
    std::u16string digits;
    while (at < text.size() && digits.size() < 7) {
        const int digit = DigitOf(text[at]);
        if (digit >= 0) {
            digits += static_cast<char16_t>(u'0' + digit);
        } else if (!(digits.size() == 3 && IsHyphen(text[at]))) {
            break;
        }
        ++at;
    }
    // Fewer than seven digits, or a digit right after the seventh (as in "16000221"), means no
    // code, so a longer number is never cut down to one.
    if (digits.size() != 7 || (at < text.size() && DigitOf(text[at]) >= 0)) return std::nullopt;
    return std::pair{digits, at};
}

SheetCells::SheetCells(const AddressMatcher& matcher, const RecordStore& store, bool check,
                       bool english)
    : matcher_(matcher), store_(store), check_(check), english_(english) {
    // Only the first row of a code is kept in each map, since emplace leaves an existing key
    // alone; non-area rows (offices and PO boxes) also get their row index for OfficeAt.
    const AddressIndex& rows = matcher.Index();
    for (size_t i = 0; i < rows.size(); ++i) {
        const AddressRow row = rows[i];
        recordOf_.emplace(std::u16string(row.code), row.record);
        if (row.kind != AddressRowKind::Area) officeRowOf_.emplace(std::u16string(row.code), i);
    }
}

// The English header has a former_name column the Japanese one lacks; Cells adds a matching cell
// only in English, so both stay the same width.
std::vector<std::string> SheetCells::Header() const {
    std::vector<std::string> names =
        english_ ? std::vector<std::string>{"code",       "address", "level",      "rest",
                                            "candidates", "reason",  "former_name"}
                 : std::vector<std::string>{"住所からの郵便番号", "一致した住所", "一致の程度",
                                            "住所の残り",         "候補",         "理由"};
    if (check_) names.emplace_back(english_ ? "check" : "照合");
    return names;
}

bool SheetCells::LiesIn(std::u16string_view code, std::u16string_view place) const {
    const auto record = recordOf_.find(std::u16string(code));
    // An empty place would match every address by prefix, so it is refused before comparing.
    return record != recordOf_.end() && !place.empty() &&
           RecordAddress(store_, record->second).starts_with(ToUtf8(place));
}

bool SheetCells::OfficeAt(std::u16string_view code, const AddressMatch& match) const {
    const auto office = officeRowOf_.find(std::u16string(code));
    if (office == officeRowOf_.end() || match.place.empty()) return false;
    // The office's address is written as its owner writes it (２条 for 二条): the matcher reads
    // it as it reads the sheet's.
    const AddressRow row = matcher_.Index()[office->second];
    // The office row's parts are joined with no separators and read by the same matcher as the
    // sheet, so both sides land on a place in the same form.
    std::u16string address(row.prefecture);
    address.append(row.city).append(row.town).append(row.street);
    return matcher_.Match(address).place == match.place;
}

// The order of tests decides the answer: no code written, not in code form, unknown code, equal to
// the address's code, an office at the place, a candidate, a code lying in a part-way place, and
// only then a disagreement. The written code becomes the answer only for Office, Candidate and
// InPlace; otherwise the address's code stands.
SheetCells::Answer SheetCells::Decide(const AddressMatch& match, std::u16string_view written,
                                      bool writtenIsCode) const {
    if (written.empty()) return {match.code, match.code.empty() ? Check::Undecided : Check::Added};
    // The written text is kept out of the answer: the address's code is given and the cell is only
    // judged.
    if (!writtenIsCode) return {match.code, Check::NotACode};
    // written is here the seven ASCII digits from CodeAtStart, so full-width or hyphenated codes
    // look up the same key.
    if (!recordOf_.contains(std::u16string(written))) return {match.code, Check::NoSuchCode};
    if (match.code == written) return {match.code, Check::Same};
    // An office's own code at the address found is as right as the town's.
    if (OfficeAt(written, match)) return {std::u16string(written), Check::Office};
    for (const std::u16string& candidate : match.candidates) {
        if (candidate == written) return {std::u16string(written), Check::Candidate};
    }
    // A code the address gives only for its city as a whole yields to a written code there.
    if ((match.code.empty() || match.level != MatchLevel::Town) && LiesIn(written, match.place))
        return {std::u16string(written), Check::InPlace};
    // With no code from the address the written one lies somewhere else (NoFit); with one, they
    // disagree (Different).
    return {match.code, match.code.empty() ? Check::NoFit : Check::Different};
}

namespace {

// "160-0022 新宿 / 160-0023 西新宿": each candidate's code and town (its city where it has none).
std::string CandidatesCell(const AddressAnswer& answer) {
    // Example: two candidates give "160-0022 新宿 / 160-0023 西新宿"; a candidate without a town shows
    // its city, and one with neither shows only its code.
    std::string cell;
    for (const RecordFields& candidate : answer.candidates) {
        if (!cell.empty()) cell += " / ";
        cell += candidate.code;
        const std::string& town = candidate.town.empty() ? candidate.city : candidate.town;
        if (!town.empty()) cell += " " + town;
    }
    return cell;
}

// The reason cell: why no code was given, or how the code given falls short.
std::string ReasonCell(const AddressMatch& match, const AddressAnswer& answer,
                       SheetCells::Check check, bool coded) {
    // Candidate and InPlace are tested before coded because both give a code yet still need a
    // reason; the uncoded tests go from the widest failure (no prefecture) to the narrowest
    // (several streets), and Near is tested before no_town so it can list the near towns.
    std::string reason;
    if (check == SheetCells::Check::Candidate || check == SheetCells::Check::InPlace) {
        reason = match.candidates.empty() ? "町域まで決まりません（記入の番号を使いました）"
                                          : "番地で決まりません（記入の番号を使いました）";
    } else if (!coded && answer.reason == "no_prefecture") {
        reason = "都道府県・市区町村が見つかりません";
    } else if (!coded && answer.reason == "no_city") {
        reason = "市区町村が見つかりません";
    } else if (!coded && match.level == MatchLevel::Near) {
        reason = "町域が見つかりません（近い町域: " + CandidatesCell(answer) + "）";
    } else if (!coded && answer.reason == "no_town") {
        reason = "町域が見つかりません";
    } else if (!coded) {
        reason = "番地で決まりません（候補 " + std::to_string(answer.candidates.size()) + " 件）";
    } else if (match.level != MatchLevel::Town) {
        reason = "町域が見つかりません（市区町村全体の番号）";
    }
    // A former municipality name is added to any reason, joined by "。", or stands alone when there
    // is none.
    if (!answer.formerName.empty()) {
        if (!reason.empty()) reason += "。";
        reason += "旧市町村名 " + answer.formerName + " を今の名前で読みました";
    }
    return reason;
}

// Any problem other than TooLong is reported as not valid in the row's encoding.
std::string ProblemReason(const SheetRow& row, bool english) {
    if (row.problem == SheetProblem::TooLong) {
        return english
                   ? "too_long"
                   : "住所が長すぎます（" + std::to_string(kMaxAddressCellBytes) + " バイトまで）";
    }
    return english ? "not_valid" : std::string(row.encoding) + " として読めない文字があります";
}

}  // namespace

std::vector<std::string> SheetCells::Cells(const SheetRow& row) {
    std::u16string_view address = Trimmed(row.address);
    std::u16string_view written = Trimmed(row.writtenCode);
    // A code cell that is not empty but not in code form leaves code empty, so Decide gets the raw
    // text with writtenIsCode false and answers NotACode.
    std::optional<std::pair<std::u16string, size_t>> code = CodeAtStart(written);
    // A code written before the address in its own cell counts as written when the sheet's code
    // column has none.
    if (written.empty()) {
        code = CodeAtStart(address);
        if (code) written = address.substr(0, code->second);
    }
    std::vector<std::string> cells;
    Check check = Check::Unread;
    // An unread row gets no match; check stays Unread, and the level cell reads none.
    if (row.problem != SheetProblem::None) {
        cells = {"", "", english_ ? "none" : std::string(LevelWord(MatchLevel::None)),
                 "", "", ProblemReason(row, english_)};
        // Keeps an English problem row as wide as the header by adding the empty former_name cell.
        if (english_) cells.emplace_back();
    } else {
        const AddressMatch match = matcher_.Match(address);
        const AddressAnswer found = AddressAnswerOf(store_, matcher_.Index(), address, match);
        const Answer answer = Decide(match, code ? code->first : written, code.has_value());
        const bool coded = !answer.code.empty();
        // When answer.code differs from match.code it is the written code, which Decide returns
        // only after finding it in recordOf_, so recordOf_.at below finds it.
        check = answer.check;
        // The matched address is that of the code given, which may be the written one.
        cells = {DisplayCode(answer.code),
                 answer.code == match.code ? AddressOf(store_, match)
                                           : RecordAddress(store_, recordOf_.at(answer.code)),
                 english_ ? found.level : std::string(LevelWord(match.level)), found.rest,
                 CandidatesCell(found)};
        if (english_) {
            // In English an empty address gives "empty", a row with a code gives an empty reason,
            // and otherwise the matcher's reason id.
            cells.push_back(address.empty() ? "empty" : coded ? "" : found.reason);
            cells.push_back(found.formerName);
        } else {
            cells.push_back(address.empty() ? "住所が空です"
                                            : ReasonCell(match, found, check, coded));
        }
    }
    if (check_) {
        const CheckName& name = kCheckNames[static_cast<size_t>(check)];
        std::string word(english_ ? name.id : name.word);
        // For Different, cells[0] holds the address's own code, since Decide keeps match.code in
        // that case.
        if (check == Check::Different && !english_) word += "（住所では " + cells[0] + "）";
        cells.push_back(std::move(word));
        // Rows are counted only when there is a check column, so CheckSummary has nothing to
        // report otherwise.
        ++counts_[static_cast<size_t>(check)];
    }
    return cells;
}

// Example: three Same rows and one Added row give "照合 / check: 一致 same 3, 記入なし added 1"; Checks
// with no rows are left out.
std::string SheetCells::CheckSummary() const {
    if (!check_) return "";
    std::string summary = "照合 / check:";
    for (size_t i = 0; i < counts_.size(); ++i) {
        if (counts_[i] == 0) continue;
        summary.append(" ").append(kCheckNames[i].word).append(" ").append(kCheckNames[i].id);
        summary.append(" ").append(std::to_string(counts_[i])).append(",");
    }
    // Drops the comma after the last count; with no rows counted the summary ends at "check:".
    if (summary.ends_with(',')) summary.pop_back();
    return summary;
}

}  // namespace kelvora
