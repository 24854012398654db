// Times loading a full data file and one search over it, as the window runs them.
// Usage: bench_search [DATA_FILE]   (without a file: 150,001 generated records)
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "app/MainForm.h"
#include "desktop/AnsiCodec.h"
#include "desktop/fake/FakeDesktop.h"

namespace {

using kelvora::ControlId;
using Clock = std::chrono::steady_clock;

// Records shaped like the prepared postal data: code, space, an address of 8 to 30 characters
// mixing kanji and kana, and a seven-character tail.
std::string GeneratedDataFile() {
    const std::u16string prefectures[] = {u"東京都", u"神奈川県", u"北海道",
                                          u"大阪府", u"千葉県",   u"鹿児島県"};
    const std::u16string parts[] = {u"千代田", u"中央", u"港",     u"ヶ丘",       u"ニュータウン",
                                    u"本町",   u"駅前", u"丸の内", u"ＪＰタワー", u"西",
                                    u"東",     u"南",   u"北",     u"第１地割"};
    std::u16string text;
    // A fixed seed for this linear congruential step makes every run generate the same file.
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (size_t i = 0; i < kelvora::RecordStore::kCapacity; ++i) {
        char code[8];
        // Codes step by 6007 modulo ten million, zero-padded to seven digits: i = 2 gives 12014,
        // printed as "0012014".
        std::snprintf(code, sizeof code, "%07zu", (i * 6007) % 10000000);
        text += kelvora::FromUtf8(code) + u" " + prefectures[next() % 6];
        // n is 2 to 5, so each address gets two to five parts after its prefecture.
        for (int k = 0, n = 2 + next() % 4; k < n; ++k) text += parts[next() % 14];
        // Every tenth record gets the seven-character office suffix; the rest get seven full-width
        // spaces, so every tail has the same length.
        text += (i % 10 == 0) ? u"（大口事業所）" : u"　　　　　　　";
        text += u"\r\n";
    }
    text += u"eNd\r\n";
    // The text is encoded to code page 932, the encoding the loader decodes.
    return kelvora::EncodeCp932(text);
}

double Milliseconds(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    kelvora::FakeDesktop desktop;
    // The fake desktop serves the bytes under this key, and LoadRecords reads them from there.
    const std::u16string path = u"C:\\Tools\\Post\\qlKEN_ALL.CSV";
    if (argc > 1) {
        std::ifstream in(argv[1], std::ios::binary);
        desktop.files[path] = {std::istreambuf_iterator<char>(in), {}};
    } else {
        desktop.files[path] = GeneratedDataFile();
    }
    kelvora::MainForm form(desktop);

    auto start = Clock::now();
    // The load runs through RunEvent, as a window event would run it.
    form.RunEvent([&] { form.LoadRecords(path); });
    std::printf("load: %zu records, %.1f MB, %.1f ms\n", form.Records().Count(),
                desktop.files[path].size() / 1e6, Milliseconds(start));

    for (const char* keyword :
         {"千代田", "100-0001", "ちば　中央", "ﾆｭｰﾀｳﾝ", "---", "存在しない"}) {
        form.ChangeKeywordText(kelvora::FromUtf8(keyword));
        // The keyword is set once, Enter is pressed five times, and the fastest run is reported.
        double best = 1e9;
        for (int run = 0; run < 5; ++run) {
            start = Clock::now();
            form.KeyPressInKeyword(kelvora::kEnterKey);
            best = std::min(best, Milliseconds(start));
        }
        std::printf("search %-12s %7zu results, best of 5: %.1f ms\n", keyword, form.ResultCount(),
                    best);
    }
    return 0;
}
