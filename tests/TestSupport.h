#pragma once
// Helpers shared by the core tests: CP932 fixtures and a fake desktop with a program folder,
// a data file and an application-data folder in place.
#include <string>
#include <string_view>
#include <vector>

#include "desktop/AnsiCodec.h"
#include "desktop/TextLines.h"
#include "desktop/fake/FakeDesktop.h"

namespace kelvora::test {

inline std::string Cp932(std::u16string_view text) { return EncodeCp932(text); }

// A record as the data files hold it: code, separator, address and a seven-character tail.
inline std::u16string Record(std::u16string_view code, std::u16string_view address) {
    return std::u16string(code) + u" " + std::u16string(address) + u"　　　　　　　";
}

inline std::string DataFile(const std::vector<std::u16string>& lines, bool withMarker = true) {
    std::vector<std::u16string> all = lines;
    if (withMarker) all.push_back(u"eNd");
    return Cp932(JoinTextLines(all));
}

inline const std::vector<std::u16string>& SampleRecords() {
    static const std::vector<std::u16string> records{
        Record(u"1000001", u"東京都千代田区千代田"),
        Record(u"1000002", u"東京都千代田区皇居外苑"),
        Record(u"2310001", u"神奈川県横浜市中区新港"),
        Record(u"2600001", u"千葉県千葉市中央区都町"),
        Record(u"2600013", u"千葉県千葉市中央区中央"),
        Record(u"0600000", u"北海道札幌市中央区"),
        Record(u"3994301", u"長野県駒ヶ根市赤穂"),
        u"1006890 東京都千代田区丸の内ＪＰタワー　チヨダ（大口事業所）",
    };
    return records;
}

struct FakeWindowsMachine {
    FakeDesktop desktop;
    std::u16string dataPath = u"C:\\Tools\\Post\\qlKEN_ALL.CSV";
    std::u16string settingsDir = u"C:\\Users\\u\\AppData\\Roaming\\Post";
    std::u16string settingsPath = settingsDir + u"\\rvt.ini";
    std::u16string handOffPath = settingsDir + u"\\rvtC.sys";

    FakeWindowsMachine() {
        desktop.folders.insert(u"C:\\Tools\\Post");
        desktop.files[dataPath] = DataFile(SampleRecords());
    }
    std::u16string FileText(const std::u16string& path) {
        return DecodeAnsi(desktop.files.at(path));
    }
};

}  // namespace kelvora::test
