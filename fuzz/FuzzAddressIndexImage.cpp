// An address index image with damage of any kind: the input gives the index's rows, then up to
// eight bytes to change in the image made of them (anywhere: head, arrays, checksums), and
// whether the head's checksum is then made right again, as a forger would. Damage is refused or
// found where it is read, so the rows, the reading search and the matcher give what the sound
// index gives (the index is read afresh). A forged head can point at other sound blocks, which
// checksums cannot tell; reading through it must still stay in bounds, which the sanitizers check.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "ImageDamage.h"
#include "address/AddressIndexImage.h"
#include "address/AddressMatcher.h"
#include "address/ReadingSearch.h"
#include "desktop/AnsiCodec.h"
#include "desktop/DesktopServices.h"

using namespace kelvora;

namespace {

std::u16string Number(size_t number) { return FromUtf8(std::to_string(number)); }

// What the readers get of the index, as text; the matcher takes the index up at the end.
std::u16string Contents(AddressIndex index) {
    std::u16string text;
    const std::vector<AddressRow> rows = index.AllRows();
    for (const AddressRow& row : rows) {
        text += std::u16string(row.code) + u"|" + std::u16string(row.prefecture) + u"|" +
                std::u16string(row.city) + u"|" + std::u16string(row.town) + u"|" +
                std::u16string(row.note) + u"|" + std::u16string(row.townKana) + u"|" +
                std::u16string(row.office) + u"\n";
    }
    for (const AddressPlace& place : index.Places()) text += Number(place.rows.size()) + u" ";
    std::vector<std::u16string> addresses;
    for (size_t i = 0; i < std::min<size_t>(rows.size(), 3); ++i) {
        for (const std::uint32_t record : RecordsByReading(index, rows[i].townKana))
            text += u" " + Number(record);
        addresses.push_back(std::u16string(rows[i].prefecture) + std::u16string(rows[i].city) +
                            std::u16string(rows[i].town) + u"1-2");
    }
    const AddressMatcher matcher(std::move(index));
    for (const std::u16string& address : addresses) {
        const AddressMatch match = matcher.Match(address);
        text += match.code + u"/" + Number(match.candidates.size());
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::optional<fuzz::ImageDamage> damage = fuzz::ImageDamage::Read(data, size);
    if (!damage) return 0;
    const size_t textStart = damage->InputSize();

    std::string rows;
    for (size_t i = 0; i < kAddressIndexColumns.size(); ++i)
        rows.append(i == 0 ? "" : "\t").append(kAddressIndexColumns[i]);
    rows.append("\n").append(reinterpret_cast<const char*>(data + textStart), size - textStart);
    const std::string text = AddressIndexHeaderLine("2026-05-26", 1, rows) + rows;
    const auto parse = [&] { return ParseAddressIndex(text, "index"); };
    AddressIndex sound;
    try {
        sound = parse();
    } catch (const ServiceError&) {
        return 0;
    }
    std::string bytes;
    WriteAddressIndexImage(sound, "key", [&](const void* piece, size_t length) {
        bytes.append(static_cast<const char*>(piece), length);
    });
    damage->Do(bytes, "key");
    const bool forged = damage->Forged();

    std::optional<AddressIndex> index =
        OpenAddressIndexImage(damage->Image(), nullptr, "key", parse);
    if (!index) return 0;
    const bool same = Contents(std::move(*index)) == Contents(std::move(sound));
    fuzz::Require(forged || same, "what the sound index gives");
    return 0;
}
