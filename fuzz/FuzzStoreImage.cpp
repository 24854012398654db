// A store image with damage of any kind: the input gives records, then up to eight bytes to
// change in the image made of them (anywhere: head, arrays, checksums), and whether the head's
// checksum is then made right again, as a forger would. Damage is refused or found where it is
// read, so the records and results are those of the sound store (the records are taken up
// afresh). A forged head can point at other sound blocks, which checksums cannot tell; only the
// cache folder's ownership keeps forgers out. Reading through it must still stay in bounds, which
// the sanitizers check.
#include <algorithm>
#include <optional>
#include <string>

#include "FuzzInput.h"
#include "ImageDamage.h"
#include "desktop/DesktopServices.h"
#include "postal/Search.h"
#include "postal/StoreImage.h"

using namespace kelvora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::optional<fuzz::ImageDamage> damage = fuzz::ImageDamage::Read(data, size);
    if (!damage) return 0;
    const size_t textStart = damage->InputSize();

    RecordStore sound;
    try {
        sound.Load(fuzz::Utf16FromBytes(data + textStart, size - textStart), "records");
    } catch (const ServiceError&) {
        return 0;
    }
    std::string bytes;
    WriteStoreImage(sound, "key", [&](const void* piece, size_t length) {
        bytes.append(static_cast<const char*>(piece), length);
    });
    damage->Do(bytes, "key");
    const bool forged = damage->Forged();

    const std::optional<RecordStore> store =
        OpenStoreImage(damage->Image(), nullptr, "key", [&] { return sound; });
    if (!store) return 0;
    const size_t count = std::min(store->Count(), sound.Count());
    for (size_t i = 0; i < count && i < 5; ++i) {
        const std::u16string_view record = sound.Record(i);
        const bool same = store->Record(i) == record;
        fuzz::Require(forged || same, "the records of the sound store");
        for (const std::u16string& keyword :
             {std::u16string(record.substr(record.size() / 3, 3)), std::u16string(u"-")}) {
            const SearchTerms terms = BuildSearchTerms(keyword);
            const bool found = FindMatches(*store, terms, [](size_t) {}) ==
                               FindMatches(sound, terms, [](size_t) {});
            fuzz::Require(forged || found, "the results of the sound store");
        }
    }
    fuzz::Require(forged || store->Count() == sound.Count(), "the record count of the sound store");
    return 0;
}
