#include "pick/PickText.h"

namespace kelvora {
namespace {

// The first three characters of the address hold most prefecture names.
constexpr size_t kShortPrefecture = 3;

}  // namespace

PickTexts ComposePick(std::u16string_view code, std::u16string_view separator,
                      std::u16string_view address, const PickOptions& options) {
    PickTexts texts;
    if (options.dropPrefecture != 0) {
        address = address.size() > kShortPrefecture ? address.substr(kShortPrefecture)
                                                    : std::u16string_view();
        // The fourth character of the four-character names that end in 県.
        if (!address.empty() && address.front() == u'県') address.remove_prefix(1);
    }
    texts.addressText = address;
    const bool withAddress = !options.callerMode && options.withAddress != 0;
    texts.clipboardText = code;
    if (withAddress) texts.clipboardText.append(separator).append(address);
    if (!options.callerMode && options.postalMark == 1) texts.clipboardText.insert(0, u"〒");
    return texts;
}

}  // namespace kelvora
