#include "address/TownNote.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "address/AddressKey.h"
#include "address/AddressNumber.h"

namespace kelvora {
namespace {

// Units of numbers and their levels, longer spellings first.
constexpr std::pair<std::u16string_view, int> kUnits[] = {
    {u"丁目", 0}, {u"地割", 0}, {u"丁", 0}, {u"番地", 1}, {u"番", 1}, {u"号", 2},
};
// Between numbers, for the next level.
constexpr std::u16string_view kSeparators = u"-ノ";

// The note rules are written as Japan Post publishes its notes and folded to address keys once,
// when first used, so that a note compares as its key.

// Notes that stand for the rest of the town, and those that name the kind of address.
constexpr std::pair<std::u16string_view, NoteKind> kWholeNotes[] = {
    {u"（その他）", NoteKind::Other},
    {u"（次のビルを除く）", NoteKind::Other},
    {u"（丁目）", NoteKind::WithChome},
    {u"（番地）", NoteKind::WithoutChome},
    {u"（大字）", NoteKind::Oaza},
    {u"（大字、番地）", NoteKind::Oaza},
    {u"（地階・階層不明）", NoteKind::Floor},
};

// What a note of names must not hold.
constexpr std::u16string_view kUnreadableInNames[] = {u"～", u"－",   u"丁目", u"番",
                                                      u"号", u"地割", u"除く", u"を除"};

// The words of a municipality's note: NAMEの次にNUMBERSがくる場合, an optional bracketed part
// after it.
constexpr std::u16string_view kFollowsAfterName = u"の次に";
constexpr std::u16string_view kFollowsEnd = u"がくる場合";

const std::vector<std::pair<std::u16string, NoteKind>>& WholeNoteKeys() {
    static const auto keys = [] {
        std::vector<std::pair<std::u16string, NoteKind>> folded;
        for (const auto& [text, kind] : kWholeNotes)
            folded.emplace_back(AddressKeyText(text), kind);
        return folded;
    }();
    return keys;
}

const std::vector<std::u16string>& UnreadableInNamesKeys() {
    static const auto keys = [] {
        std::vector<std::u16string> folded;
        for (std::u16string_view text : kUnreadableInNames) folded.push_back(AddressKeyText(text));
        return folded;
    }();
    return keys;
}

const std::u16string& FollowsAfterNameKey() {
    static const std::u16string key = AddressKeyText(kFollowsAfterName);
    return key;
}

const std::u16string& FollowsEndKey() {
    static const std::u16string key = AddressKeyText(kFollowsEnd);
    return key;
}

constexpr long kOpenEnd = std::numeric_limits<long>::max();
constexpr int kBanchiLevel = 1;
// The least first number of an address that is surely no 丁目.
constexpr long kFewestBanchi = 100;
// The words after a number for "that number and every one above".
constexpr std::u16string_view kOpenEndWords[] = {u"以上", u"以降"};

constexpr std::u16string_view kAnyNumber = u"番地";

std::optional<std::u16string_view> OpenEnd(std::u16string_view text) {
    for (std::u16string_view word : kOpenEndWords) {
        if (text.starts_with(word)) return word;
    }
    return std::nullopt;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The number at text[at] (after an optional 第), moving at past it.
std::optional<long> ReadNumber(std::u16string_view text, size_t& at) {
    size_t p = at;
    if (p < text.size() && text[p] == u'第') ++p;
    if (p >= text.size() || !IsDigit(text[p])) return std::nullopt;
    long value = 0;
    while (p < text.size() && IsDigit(text[p])) {
        value = AppendDigit(value, text[p] - u'0');
        ++p;
    }
    at = p;
    return value;
}

// The level of the unit at text[at], moving at past it.
std::optional<int> ReadUnit(std::u16string_view text, size_t& at) {
    for (const auto& [unit, level] : kUnits) {
        if (text.substr(at).starts_with(unit)) {
            at += unit.size();
            return level;
        }
    }
    return std::nullopt;
}

struct PendingSpan {
    long low, high;
    std::optional<int> level;
};

// One alternative of a numbers note: "2丁目1番1~23号", "1~19丁目", "第9地割~第11地割", "5番以上",
// or a bare "1" whose unit a later alternative gives. Nothing when the text is not of this form.
std::optional<std::vector<PendingSpan>> ReadNumberItem(std::u16string_view item) {
    std::vector<PendingSpan> spans;
    size_t at = 0;
    while (at < item.size()) {
        const std::optional<long> low = ReadNumber(item, at);
        if (!low) return std::nullopt;
        std::optional<int> level = ReadUnit(item, at);
        long high = *low;
        if (at < item.size() && item[at] == u'~') {
            ++at;
            const std::optional<long> to = ReadNumber(item, at);
            if (!to) return std::nullopt;
            high = *to;
            const std::optional<int> toLevel = ReadUnit(item, at);
            if (level && toLevel && *level != *toLevel) return std::nullopt;
            if (toLevel) level = toLevel;
        } else if (const auto end = OpenEnd(item.substr(at))) {
            high = kOpenEnd;
            at += end->size();
        }
        spans.push_back({*low, high, level});
    }
    if (spans.empty()) return std::nullopt;
    return spans;
}

std::vector<std::u16string_view> SplitItems(std::u16string_view text) {
    std::vector<std::u16string_view> items;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(u'、', start);
        items.push_back(text.substr(start, comma - start));
        if (comma == std::u16string_view::npos) return items;
        start = comma + 1;
    }
}

// The spans of a numbers note, levels settled: a bare number takes the unit of the next
// alternative, a unit-less span the level after the previous one, and an alternative that starts
// below the previous one keeps the previous one's higher levels (２丁目１番１~２３号、２番).
// An alternative with numbers joined by ・ as the alternatives it stands for: ３丁目１８・２１番 is
// ３丁目１８番 and ３丁目２１番.
std::vector<std::u16string> ExpandJoined(std::u16string_view item) {
    const size_t dot = item.find(u'・');
    if (dot == std::u16string_view::npos || dot == 0 || dot + 1 >= item.size() ||
        !IsDigit(item[dot - 1]) || !IsDigit(item[dot + 1]))
        return {std::u16string(item)};
    size_t before = dot;
    while (before > 0 && IsDigit(item[before - 1])) --before;
    size_t after = dot + 1;
    while (after < item.size() && IsDigit(item[after])) ++after;
    std::vector<std::u16string> expanded;
    for (const std::u16string_view number :
         {item.substr(before, dot - before), item.substr(dot + 1, after - dot - 1)}) {
        const std::u16string one = std::u16string(item.substr(0, before)) + std::u16string(number) +
                                   std::u16string(item.substr(after));
        for (std::u16string& alternative : ExpandJoined(one))
            expanded.push_back(std::move(alternative));
    }
    return expanded;
}

// Whether a note's alternative is the name of a part of the town (北山), not numbers.
bool IsPartName(std::u16string_view item) {
    return !item.empty() && std::none_of(item.begin(), item.end(), IsDigit);
}

std::optional<std::vector<std::vector<NumberSpan>>> ReadNumbersNote(
    std::u16string_view body, std::vector<std::u16string>* names = nullptr) {
    std::vector<std::vector<PendingSpan>> pending;
    for (std::u16string_view written : SplitItems(body)) {
        if (names && IsPartName(written)) {
            names->emplace_back(written);
            continue;
        }
        for (const std::u16string& item : ExpandJoined(written)) {
            auto spans = ReadNumberItem(item);
            if (!spans) return std::nullopt;
            pending.push_back(std::move(*spans));
        }
    }
    if (pending.empty()) return std::nullopt;
    // Numbers with no unit anywhere are 番地 (指宿市東方's ６００～５９７４、７８３３).
    const bool anyUnit = std::any_of(pending.begin(), pending.end(), [](const auto& spans) {
        return std::any_of(spans.begin(), spans.end(),
                           [](const PendingSpan& span) { return span.level.has_value(); });
    });
    for (size_t i = pending.size(); i-- > 0;) {
        if (pending[i].size() == 1 && !pending[i][0].level) {
            if (!anyUnit) {
                pending[i][0].level = kBanchiLevel;
                continue;
            }
            if (i + 1 == pending.size()) return std::nullopt;  // no unit anywhere after it
            pending[i][0].level = pending[i + 1][0].level;
        }
    }
    std::vector<std::vector<NumberSpan>> items;
    for (const auto& spans : pending) {
        std::vector<NumberSpan> item;
        for (const PendingSpan& span : spans) {
            const int level =
                span.level ? *span.level : (item.empty() ? -1 : item.back().level + 1);
            if (level < 0 || level >= kNumberLevels ||
                (!item.empty() && level <= item.back().level))
                return std::nullopt;
            item.push_back({level, span.low, span.high});
        }
        if (!items.empty() && item.front().level > items.back().front().level) {
            std::vector<NumberSpan> inherited;
            for (const NumberSpan& span : items.back()) {
                if (span.level < item.front().level && span.low == span.high)
                    inherited.push_back(span);
            }
            item.insert(item.begin(), inherited.begin(), inherited.end());
        }
        items.push_back(std::move(item));
    }
    return items;
}

// A note of numbers written with hyphens, each alternative one address's numbers from the
// first: １−１−８、１−３−４.
std::optional<std::vector<std::vector<long>>> ReadSequences(std::u16string_view body) {
    std::vector<std::vector<long>> sequences;
    for (std::u16string_view item : SplitItems(body)) {
        std::vector<long> sequence;
        size_t at = 0;
        while (true) {
            const std::optional<long> value = ReadNumber(item, at);
            if (!value) return std::nullopt;
            sequence.push_back(*value);
            if (at == item.size()) break;
            if (item[at] != u'-') return std::nullopt;
            ++at;
        }
        if (sequence.size() < 2) return std::nullopt;
        sequences.push_back(std::move(sequence));
    }
    return sequences;
}

// A note whose alternatives are of several kinds, each read as far as it can be: names,
// numbers, hyphenated numbers, and a name followed by numbers (新田１７−２), which fits only an
// address that names it. A note with exceptions (を除く) is not read.
void ReadMixedNote(std::u16string_view body, TownNote& note) {
    note.kind = NoteKind::Unknown;
    if (body.find(u"除") != std::u16string_view::npos) return;
    TownNote mixed;
    mixed.kind = NoteKind::Numbers;
    std::u16string numbers;
    for (std::u16string_view item : SplitItems(body)) {
        if (item.empty() || item.find_first_of(u"()「」") != std::u16string_view::npos) return;
        if (IsPartName(item)) {
            mixed.names.emplace_back(item);
        } else if (ReadNumberItem(item) || item.find(u'・') != std::u16string_view::npos) {
            numbers += (numbers.empty() ? u"" : u"、") + std::u16string(item);
        } else if (auto sequence = ReadSequences(item)) {
            mixed.sequences.push_back(std::move(sequence->front()));
        } else {
            const size_t digit =
                static_cast<size_t>(std::find_if(item.begin(), item.end(), IsDigit) - item.begin());
            if (digit == 0) return;
            mixed.guards.emplace_back(item.substr(0, digit));
        }
    }
    if (!numbers.empty()) {
        auto items = ReadNumbersNote(numbers);
        if (!items) return;
        mixed.items = std::move(*items);
    }
    note = std::move(mixed);
}

}  // namespace

TownNote ParseTownNote(std::u16string_view noteKey) {
    TownNote note;
    if (noteKey.empty()) return note;
    for (const auto& [text, kind] : WholeNoteKeys()) {
        if (noteKey == text) {
            note.kind = kind;
            return note;
        }
    }
    if (noteKey.size() < 2 || noteKey.front() != u'(' || noteKey.back() != u')' ||
        noteKey.find(u'(', 1) != std::u16string_view::npos) {
        note.kind = NoteKind::Unknown;
        return note;
    }
    const std::u16string_view body = noteKey.substr(1, noteKey.size() - 2);
    if (body.ends_with(u"階")) {
        size_t at = 0;
        const std::optional<long> floor = ReadNumber(body, at);
        if (floor && at + 1 == body.size()) {
            note.kind = NoteKind::Floor;
            note.floor = static_cast<int>(*floor);
            return note;
        }
    }
    if (auto items = ReadNumbersNote(body, &note.names)) {
        note.kind = NoteKind::Numbers;
        note.items = std::move(*items);
        return note;
    }
    note.names.clear();
    if (auto sequences = ReadSequences(body)) {
        note.kind = NoteKind::Sequences;
        note.sequences = std::move(*sequences);
        return note;
    }
    // Names of parts of the town (新町, 烏丸通七条上る), unless they hold ranges or numbers of
    // blocks, which the matcher cannot read, or exceptions (を除く), which a name cannot honour.
    for (std::u16string_view unreadable : UnreadableInNamesKeys()) {
        if (body.find(unreadable) != std::u16string_view::npos) {
            ReadMixedNote(body, note);
            return note;
        }
    }
    note.kind = NoteKind::Names;
    for (std::u16string_view name : SplitItems(body)) {
        if (!name.empty()) note.names.emplace_back(name);
    }
    return note;
}

std::optional<NumberFollowsNote> ParseNumberFollowsNote(std::u16string_view noteKey) {
    const std::u16string& afterName = FollowsAfterNameKey();
    const std::u16string& end = FollowsEndKey();
    const size_t after = noteKey.find(afterName);
    if (after == 0 || after == std::u16string_view::npos) return std::nullopt;
    std::u16string_view numbers = noteKey.substr(after + afterName.size());
    if (numbers.ends_with(u')')) numbers = numbers.substr(0, numbers.rfind(u'('));
    if (!numbers.ends_with(end)) return std::nullopt;
    numbers.remove_suffix(end.size());
    NumberFollowsNote note;
    note.name = noteKey.substr(0, after);
    if (numbers == kAnyNumber) return note;
    auto items = ReadNumbersNote(numbers);
    if (!items) return std::nullopt;
    note.numbers.kind = NoteKind::Numbers;
    note.numbers.items = std::move(*items);
    return note;
}

AddressNumbers ReadAddressNumbers(std::u16string_view text, bool chomeFirst) {
    AddressNumbers numbers;
    size_t at = 0;
    while (at < text.size() && !IsDigit(text[at])) ++at;
    if (at > 0 && text[at - 1] == u'第') --at;
    numbers.begin = numbers.end = at;
    // The numbers and their units as written.
    std::vector<std::pair<long, std::optional<int>>> read;
    while (at < text.size()) {
        const std::optional<long> value = ReadNumber(text, at);
        if (!value) break;
        const std::optional<int> unit = ReadUnit(text, at);
        read.emplace_back(*value, unit);
        numbers.written.push_back(*value);
        numbers.end = at;
        if (unit && *unit == kNumberLevels - 1) break;
        if (at + 1 < text.size() && kSeparators.find(text[at]) != std::u16string_view::npos &&
            IsDigit(text[at + 1])) {
            ++at;
        } else if (!unit) {
            break;
        }
    }
    numbers.count = static_cast<int>(read.size());
    // The first unit written places the numbers before it (7-426番地 is 7丁目426番地); without
    // one the first number is 丁目 where the town has them, else 番地.
    int level = chomeFirst ? 0 : 1;
    for (size_t k = 0; k < read.size(); ++k) {
        if (read[k].second && *read[k].second >= static_cast<int>(k)) {
            level = *read[k].second - static_cast<int>(k);
            break;
        }
    }
    for (const auto& [value, unit] : read) {
        if (unit) level = *unit;
        if (level >= kNumberLevels) break;
        if (numbers.value[level] < 0) numbers.value[level] = value;
        ++level;
    }
    const bool anyUnit =
        std::any_of(read.begin(), read.end(), [](const auto& n) { return n.second.has_value(); });
    numbers.chomeWritten = anyUnit && numbers.value[0] >= 0;
    numbers.banchiWritten = anyUnit && numbers.value[0] < 0 && numbers.value[1] >= 0;
    return numbers;
}

int ReadFloor(std::u16string_view text) {
    for (size_t at = 0; at < text.size(); ++at) {
        const size_t mark = text.substr(at).starts_with(u"地下") ? 2 : (text[at] == u'B' ? 1 : 0);
        if (mark == 0 && at > 0 && IsDigit(text[at - 1])) continue;
        size_t end = at + mark;
        if (end >= text.size() || !IsDigit(text[end])) continue;
        const long floor = *ReadNumber(text, end);
        if (end < text.size() && (text[end] == u'階' || text[end] == u'F'))
            return mark > 0 ? 0 : static_cast<int>(floor);
    }
    return -1;
}

size_t NamedLength(const TownNote& note, std::u16string_view context) {
    size_t longest = 0;
    for (const std::u16string& name : note.names) {
        if (name.size() > longest && context.find(name) != std::u16string_view::npos)
            longest = name.size();
    }
    return longest;
}

Fit NoteFits(const TownNote& note, const AddressNumbers& numbers, std::u16string_view context) {
    switch (note.kind) {
        case NoteKind::None:
            return Fit::Yes;
        case NoteKind::Other:
        case NoteKind::Floor:
            return Fit::No;
        case NoteKind::Unknown:
            return Fit::Maybe;
        case NoteKind::Oaza:
            if (context.starts_with(kOaza)) return Fit::Yes;
            return numbers.chomeWritten || numbers.count >= 3 ? Fit::No : Fit::Maybe;
        case NoteKind::WithChome:
        case NoteKind::WithoutChome: {
            Fit chome = Fit::Maybe;
            if (numbers.chomeWritten || numbers.count >= 3) chome = Fit::Yes;
            // No town has a hundred 丁目: a first number that large is a 番地.
            if (numbers.banchiWritten || (!numbers.chomeWritten && !numbers.written.empty() &&
                                          numbers.written.front() >= kFewestBanchi))
                chome = Fit::No;
            if (chome == Fit::Maybe || note.kind == NoteKind::WithChome) return chome;
            return chome == Fit::Yes ? Fit::No : Fit::Yes;
        }
        case NoteKind::Names:
            for (const std::u16string& name : note.names) {
                if (context.find(name) != std::u16string_view::npos) return Fit::Yes;
            }
            return Fit::No;
        case NoteKind::Sequences:
        case NoteKind::Numbers:
            for (const std::u16string& name : note.names) {
                if (context.find(name) != std::u16string_view::npos) return Fit::Yes;
            }
            break;
    }
    Fit best = Fit::No;
    for (const std::vector<long>& sequence : note.sequences) {
        const size_t shared = std::min(sequence.size(), numbers.written.size());
        if (!std::equal(sequence.begin(), sequence.begin() + static_cast<std::ptrdiff_t>(shared),
                        numbers.written.begin()))
            continue;
        if (shared == sequence.size()) return Fit::Yes;
        best = Fit::Maybe;
    }
    for (const std::u16string& guard : note.guards) {
        if (context.find(guard) != std::u16string_view::npos) best = Fit::Maybe;
    }
    for (const auto& item : note.items) {
        Fit fit = Fit::Yes;
        for (const NumberSpan& span : item) {
            const long value = numbers.value[span.level];
            if (value < 0) {
                fit = Fit::Maybe;
            } else if (value < span.low || value > span.high) {
                fit = Fit::No;
                break;
            }
        }
        if (fit == Fit::Yes) return Fit::Yes;
        if (fit == Fit::Maybe) best = Fit::Maybe;
    }
    return best;
}

}  // namespace kelvora
