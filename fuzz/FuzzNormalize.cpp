// NormalizeForMatch on any UTF-16 text: it never fails, a second pass changes nothing, and the
// result is never more than twice as long as the input.
#include "FuzzInput.h"
#include "postal/NormalizeForMatch.h"

using namespace kelvora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::u16string text = fuzz::Utf16FromBytes(data, size);
    const std::u16string once = NormalizeForMatch(text);
    fuzz::Require(once.size() <= 2 * text.size(), "at most twice as long");
    fuzz::Require(text.empty() == once.empty(), "empty exactly when the input is");
    fuzz::Require(NormalizeForMatch(once) == once, "idempotent");
    return 0;
}
