#pragma once
// The labelled addresses the matcher is measured on, and the forms people write them in.
//   - Japan Post's business offices (JIGYOSYO): each office's street address, which carries its
//     numbers and often its building, labelled with the area code of its town. The label is
//     worked out here on its own, simply: the town's one code, or for a town split by 丁目 the
//     code whose range holds the address's 丁目, or a building's floor code; offices whose
//     label this cannot settle are left out and counted.
//   - The hand-checked hard cases of bench/address-cases.tsv.
#include <cstddef>
#include <string>
#include <vector>

#include "address/AddressIndex.h"

namespace kelvora::bench {

struct AddressCase {
    std::u16string prefecture, city, town, street;
    std::u16string reading;           // the place in kana (hiragana); empty where it is not unique
    bool cityInOnePrefecture = true;  // false where the city's name is also another one's
    std::u16string code;  // the right code, or empty when the right answer is candidates
    std::vector<std::u16string> candidates;  // in file order
    std::string source;
};

struct CaseSet {
    std::vector<AddressCase> cases;
    size_t officesLeftOut = 0;
};

CaseSet OfficeCases(const std::vector<AddressRow>& rows);
// Throws std::runtime_error naming the file and line of a malformed case.
std::vector<AddressCase> HandCases(const std::string& path, const std::vector<AddressRow>& rows);

enum class Form { AsWritten, HalfWidth, KanjiNumerals, Hyphens, Spaces, NoPrefecture, Readings };
inline constexpr Form kForms[] = {Form::AsWritten, Form::HalfWidth, Form::KanjiNumerals,
                                  Form::Hyphens,   Form::Spaces,    Form::NoPrefecture,
                                  Form::Readings};
const char* FormName(Form form);

// The address in that form; empty when the form does not apply to the case (no reading, or a
// city that without its prefecture names another place too).
std::u16string WriteAddress(const AddressCase& c, Form form);

}  // namespace kelvora::bench
