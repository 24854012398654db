#include "pick/PickText.h"

#include <algorithm>

namespace kelvora {
namespace {

// The text from 1-based position `start` to the end; empty when start lies beyond it.
std::u16string_view From(std::u16string_view text, size_t start) {
    return start - 1 < text.size() ? text.substr(start - 1) : std::u16string_view();
}

constexpr size_t kCodeLength = 8;          // 100-0001
constexpr size_t kAddressStart = 10;       // after the code and the separator
constexpr size_t kShortAddressStart = 13;  // past the first three characters of the prefecture

}  // namespace

PickTexts ComposePick(std::u16string_view line, const PickOptions& options) {
    PickTexts texts;
    if (options.dropPrefecture != 0) {
        std::u16string_view address = From(line, kShortAddressStart);
        if (!address.empty() && address.front() == u'県') address.remove_prefix(1);
        texts.addressText = address;
        texts.clipboardText = std::u16string(line.substr(0, kAddressStart - 1)) + texts.addressText;
    } else {
        texts.addressText = From(line, kAddressStart);
        texts.clipboardText = line;
    }
    if (options.callerMode) {
        texts.clipboardText.resize(std::min(texts.clipboardText.size(), kCodeLength));
    } else {
        if (options.withAddress == 0) {
            texts.clipboardText.resize(std::min(texts.clipboardText.size(), kCodeLength));
        }
        if (options.postalMark == 1) texts.clipboardText.insert(0, u"〒");
    }
    return texts;
}

}  // namespace kelvora
