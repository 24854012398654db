#pragma once
// The town-area notes of Japan Post's data, which split one town over several codes, read into
// conditions on the numbers and names of an address; and the numbers of an address as written.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// The levels of an address's numbers: 丁目 (or Iwate's 地割), 番地 (or 番), 号.
inline constexpr int kNumberLevels = 3;

struct NumberSpan {
    int level = 0;
    long low = 0, high = 0;
};

enum class NoteKind {
    None,   // no note: the town's whole area
    Other,  // （その他）, （次のビルを除く）: where no other note of the town applies
    WithChome,     // （丁目）: addresses that carry 丁目
    WithoutChome,  // （番地）: addresses without 丁目
    Oaza,  // （大字）: addresses that write 大字 before the town (kOaza starts the context)
    Numbers,    // ranges and lists of 丁目, 番地 and 号, and names beside them
    Sequences,  // numbers written with hyphens: （１−１−８、１−３−４）
    Names,      // parts of the town or Kyoto's street phrases, one of which the address names
    Floor,      // a floor of a building: （１階）, （地階・階層不明）
    Unknown,    // a note the matcher cannot decide on: the address never settles it
};

struct TownNote {
    NoteKind kind = NoteKind::None;
    std::vector<std::vector<NumberSpan>> items;  // Numbers: one list of spans per alternative
    std::vector<std::u16string> names;           // Names, Numbers: address keys
    std::vector<std::vector<long>> sequences;    // Sequences, Numbers: each alternative's numbers
    // Numbers: names of parts followed by numbers this cannot read; an address naming one may lie
    // in the part, one that names none does not.
    std::vector<std::u16string> guards;
    int floor = 0;  // Floor: 1 and up; 0 for 地階・階層不明
};

// Reads a note given as its address key (address/AddressKey.h).
TownNote ParseTownNote(std::u16string_view noteKey);

// A municipality's note for the addresses whose number follows a name directly, as Japan Post
// writes it: 「境町の次に番地がくる場合」, 「琴平町の次に１～４２６番地がくる場合（川東）」.
struct NumberFollowsNote {
    std::u16string name;  // the name the number follows, a key: the municipality's or a town's
    TownNote numbers;     // the numbers it covers: Numbers, or None for any number
};

// Reads such a note given as its address key; nothing when the note is not of this form.
std::optional<NumberFollowsNote> ParseNumberFollowsNote(std::u16string_view noteKey);

// The numbers that follow the place in an address key.
struct AddressNumbers {
    std::array<long, kNumberLevels> value{-1, -1, -1};  // -1 where the address does not say
    bool chomeWritten = false;                          // 丁目, 丁 or 地割 written out
    bool banchiWritten = false;  // 番地 or 番 written with no 丁目 before
    int count = 0;               // how many numbers were read
    std::vector<long> written;   // their values in the order written
    size_t begin = 0, end = 0;   // where in the text they stand
};

// The first run of numbers in text. A number without a unit takes the level after the previous
// one; the numbers before the first unit written end just above it, and without any unit the
// first number is 丁目 when chomeFirst, else 番地.
AddressNumbers ReadAddressNumbers(std::u16string_view text, bool chomeFirst);

// The floor an address names after its building (３Ｆ, ３階, 地下１階, B1F): 0 for a basement,
// -1 when it names none.
int ReadFloor(std::u16string_view text);

enum class Fit { Yes, No, Maybe };

// What starts the context of NoteFits where the address writes 大字 before the town.
inline constexpr std::u16string_view kOaza = u"大字";

// The length of the longest name of a part of the town that the note lists and context holds,
// or 0.
size_t NamedLength(const TownNote& note, std::u16string_view context);

// Whether an address with these numbers, and context (the text around the place), lies in the
// part of the town the note describes.
Fit NoteFits(const TownNote& note, const AddressNumbers& numbers, std::u16string_view context);

}  // namespace kelvora
