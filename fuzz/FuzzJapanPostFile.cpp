// The Japan Post file readers of the data preparation tool: any bytes, read as KEN_ALL.CSV and as
// JIGYOSYO.CSV. Whatever they accept and the prepared file takes must load back unchanged, line
// for line, into the record store of the tool.
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "desktop/AnsiCodec.h"
#include "postal/RecordStore.h"
#include "prepare/InputError.h"
#include "prepare/InputText.h"
#include "prepare/JigyosyoReader.h"
#include "prepare/KenAllReader.h"
#include "prepare/PreparedFile.h"

using namespace kelvora;

namespace {

template <typename Reader>
void CheckPreparedFileLoads(Reader read, std::u16string_view text) {
    std::vector<PostalRecord> records;
    try {
        read(text, "KEN_ALL.CSV", records);
    } catch (const InputError&) {
        return;
    }
    const std::vector<std::u16string> lines = PrepareRecords(records).lines;
    std::string bytes;
    try {
        bytes = EncodePreparedFile(lines);
    } catch (const InputError&) {
        return;
    }
    RecordStore store;
    store.Load(DecodeAnsi(bytes), "qlKEN_ALL.CSV");
    fuzz::Require(store.Count() == lines.size(), "every prepared line loads");
    for (size_t i = 0; i < lines.size(); ++i) {
        fuzz::Require(store.Record(i) == lines[i], "a prepared line loads unchanged");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::u16string text =
        DecodeJapanPostText(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckPreparedFileLoads(ReadKenAll, text);
    CheckPreparedFileLoads(ReadJigyosyo, text);
    return 0;
}
