#pragma once
// What a picked result becomes: the text for the clipboard and the address for the keyword box.
#include <string>
#include <string_view>

namespace kelvora {

struct PickOptions {
    int dropPrefecture = 0;   // CheckPref: drops the prefecture when not 0
    int postalMark = 0;       // Check1(0): "〒" in front when 1 (normal mode only)
    int withAddress = 0;      // Check1(1): address included when not 0 (normal mode only)
    bool callerMode = false;  // the code alone goes to the clipboard
};

struct PickTexts {
    std::u16string clipboardText;
    std::u16string addressText;
};

// The texts of the result whose line shows code, separator and address one after another.
PickTexts ComposePick(std::u16string_view code, std::u16string_view separator,
                      std::u16string_view address, const PickOptions& options);

}  // namespace kelvora
