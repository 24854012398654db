#include "address/AddressKey.h"

#include <array>
#include <utility>

#include "address/AddressNumber.h"
#include "postal/KanaWidth.h"

namespace kelvora {
namespace {

// Characters that fold to another one. A target of 0 drops the character.
constexpr std::pair<char16_t, char16_t> kCharFolds[] = {
    // Spaces anywhere, and the line breaks of a spreadsheet's cell.
    {u' ', 0},
    {u'\t', 0},
    {u'\r', 0},
    {u'\n', 0},
    {u'\u3000', 0},
    // Small kana are written large as often as not.
    {u'ァ', u'ア'},
    {u'ィ', u'イ'},
    {u'ゥ', u'ウ'},
    {u'ェ', u'エ'},
    {u'ォ', u'オ'},
    {u'ッ', u'ツ'},
    {u'ャ', u'ヤ'},
    {u'ュ', u'ユ'},
    {u'ョ', u'ヨ'},
    {u'ヮ', u'ワ'},
    // ヶ/ケ/が/ヵ between the parts of a name; の/ノ/之 likewise.
    {u'ヶ', u'ケ'},
    {u'ヵ', u'ケ'},
    {u'ガ', u'ケ'},
    {u'之', u'ノ'},
    {u'乃', u'ノ'},
    // Old and variant kanji.
    {u'髙', u'高'},
    {u'﨑', u'崎'},
    {u'嵜', u'崎'},
    {u'莵', u'菟'},
    {u'彌', u'弥'},
    {u'邊', u'辺'},
    {u'邉', u'辺'},
    {u'澤', u'沢'},
    {u'濱', u'浜'},
    {u'曾', u'曽'},
    {u'條', u'条'},
    {u'舘', u'館'},
    {u'廣', u'広'},
    {u'國', u'国'},
    {u'眞', u'真'},
    {u'冨', u'富'},
    {u'惠', u'恵'},
    {u'藏', u'蔵'},
    {u'槇', u'槙'},
    {u'德', u'徳'},
    {u'瀨', u'瀬'},
    {u'籠', u'篭'},
    {u'龍', u'竜'},
    {u'檜', u'桧'},
    {u'淵', u'渕'},
    {u'峯', u'峰'},
    {u'嶋', u'島'},
    {u'嶌', u'島'},
    {u'萬', u'万'},
    {u'釆', u'采'},  // 釆 (distinguish) typed for 采 (三郷市采女)
    {u'鍜', u'鍛'},
    {u'藪', u'薮'},
    {u'螢', u'蛍'},
    {u'祗', u'祇'},
    {u'雞', u'鶏'},
    {u'鷄', u'鶏'},
    {u'餠', u'餅'},
    {u'檮', u'梼'},
    {u'鰺', u'鯵'},
    {u'竈', u'釜'},  // 塩竈市 is written 塩釜市
    {u'竃', u'釜'},
    {u'鹽', u'塩'},
    {u'澁', u'渋'},
    {u'櫻', u'桜'},
    {u'驛', u'駅'},
    {u'學', u'学'},
    {u'團', u'団'},
    {u'與', u'与'},
    {u'壽', u'寿'},
    {u'豐', u'豊'},
    {u'實', u'実'},
    {u'當', u'当'},
    {u'舊', u'旧'},
    {u'臺', u'台'},
    {u'縣', u'県'},
    {u'區', u'区'},
    {u'廳', u'庁'},
    {u'邨', u'村'},
    {u'蘆', u'芦'},
    {u'黑', u'黒'},
    {u'靜', u'静'},
    {u'淺', u'浅'},
    {u'麥', u'麦'},
    {u'龜', u'亀'},
    {u'兒', u'児'},
    {u'莊', u'荘'},
    {u'栁', u'柳'},
    {u'桒', u'桑'},
    {u'寳', u'宝'},
    {u'寶', u'宝'},
    {u'峽', u'峡'},
    {u'嶽', u'岳'},
    {u'乘', u'乗'},
    {u'傳', u'伝'},
    {u'來', u'来'},
    {u'圓', u'円'},
    {u'瀧', u'滝'},
    {u'灣', u'湾'},
    {u'狹', u'狭'},
    {u'穗', u'穂'},
    {u'竝', u'並'},
    {u'經', u'経'},
    {u'繩', u'縄'},
    {u'舍', u'舎'},
    {u'萠', u'萌'},
    {u'蠣', u'蛎'},
    {u'衞', u'衛'},
    {u'辨', u'弁'},
    {u'醫', u'医'},
    {u'鐵', u'鉄'},
    {u'關', u'関'},
    {u'隱', u'隠'},
    {u'雙', u'双'},
    {u'靈', u'霊'},
    {u'顯', u'顕'},
    {u'體', u'体'},
    {u'黃', u'黄'},
    {u'點', u'点'},
    {u'齒', u'歯'},
    {u'舖', u'舗'},
    {u'曉', u'暁'},
    {u'增', u'増'},
    {u'齋', u'斎'},
    {u'齊', u'斉'},
    {u'濵', u'浜'},
    {u'苅', u'刈'},
    {u'鼡', u'鼠'},
    {u'已', u'巳'},  // 辰巳, written with the look-alikes 已 and 己
    {u'己', u'巳'},
    {u'塲', u'場'},
    // Hyphens and their look-alikes; the long vowel mark only after a digit (kContextFolds).
    {u'−', u'-'},
    {u'‐', u'-'},
    {u'‑', u'-'},
    {u'–', u'-'},
    {u'—', u'-'},
    {u'―', u'-'},
    {u'─', u'-'},
    {u'━', u'-'},
    {u'﹣', u'-'},
    // Wave dashes of ranges.
    {u'〜', u'~'},
    {u'～', u'~'},
    // Brackets and separators of notes.
    {u'「', u'('},
    {u'」', u')'},
    {u'｢', u'('},
    {u'｣', u')'},
    {u'＜', u'('},
    {u'＞', u')'},
    {u'､', u'、'},
    {u'，', u'、'},
    {u'･', u'・'},
};

// The compatibility ideographs and the radicals as Unicode decomposes them (the Kangxi radical
// ⽂ U+2F42 is 文).
constexpr std::pair<char16_t, char16_t> kIdeographFolds[] = {
#include "IdeographFolds.inc"
};

// Texts that fold to another once the characters are folded, longest first where they overlap.
constexpr std::pair<std::u16string_view, std::u16string_view> kTextFolds[] = {
    {u"番丁", u"番町"},  // 和歌山市七番丁 is written 7番町 as often as not
    {u"通リ", u"通"},    // Kyoto's streets, 烏丸通 or 烏丸通り
    {u"入ル", u"入"},    // 西入ル, 東入ル
};

constexpr std::u16string_view kKanjiDigits = u"〇一二三四五六七八九";

std::array<char16_t, 0x10000> BuildFoldTable() {
    std::array<char16_t, 0x10000> table{};
    for (size_t c = 0; c < table.size(); ++c) table[c] = static_cast<char16_t>(c);
    for (char16_t c = kFirstFullWidthAscii; c <= kLastFullWidthAscii; ++c) {
        table[c] = static_cast<char16_t>(c - kFullWidthAsciiOffset);
    }
    for (char16_t c = u'ぁ'; c <= u'ゖ'; ++c) table[c] = ToKatakana(c);
    // The half-width letters ｦ to ﾝ; the punctuation before them has folds of its own and the
    // sound marks join the letter before them.
    for (char16_t c = u'ｦ'; c <= u'ﾝ'; ++c) table[c] = FullWidthKana(c);
    for (const auto& [from, to] : kIdeographFolds) table[from] = to;
    for (const auto& [from, to] : kCharFolds) table[from] = to;
    // Folds of folds: a hiragana small letter becomes a katakana one, then a large one.
    for (char16_t& to : table) {
        while (to != 0 && table[to] != to) to = table[to];
    }
    table[0] = 0;
    return table;
}

const std::array<char16_t, 0x10000>& FoldTable() {
    static const std::array<char16_t, 0x10000> table = BuildFoldTable();
    return table;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The value of a run of kanji numerals: positional (二〇 is 20) or with 十 and 百 (二十三).
std::u16string KanjiNumber(std::u16string_view run) {
    long value = 0, digit = -1;
    bool positional = run.find_first_of(u"十百") == std::u16string_view::npos;
    for (char16_t c : run) {
        const size_t d = kKanjiDigits.find(c);
        if (d != std::u16string_view::npos) {
            digit = positional ? AppendDigit(std::max(digit, 0L), static_cast<long>(d))
                               : static_cast<long>(d);
        } else {
            const long unit = c == u'十' ? 10 : 100;
            value = AddCapped(value, (digit < 0 ? 1 : digit) * unit);
            digit = -1;
        }
    }
    if (digit > 0 || (digit == 0 && positional)) value = AddCapped(value, digit);
    std::u16string out;
    for (char c : std::to_string(value)) out += static_cast<char16_t>(c);
    return out;
}

bool IsKanjiDigit(char16_t c) {
    switch (c) {
        case u'〇':
        case u'一':
        case u'二':
        case u'三':
        case u'四':
        case u'五':
        case u'六':
        case u'七':
        case u'八':
        case u'九':
            return true;
        default:
            return false;
    }
}

bool IsKanjiNumeral(char16_t c) { return IsKanjiDigit(c) || c == u'十' || c == u'百'; }

// Whether a folded text holds a character that a numeral, hyphen or text fold starts with.
bool NeedsTextFolds(std::u16string_view text) {
    for (char16_t c : text) {
        if (IsKanjiNumeral(c) || c == u'ー') return true;
        for (const auto& fold : kTextFolds) {
            if (fold.first.front() == c) return true;
        }
    }
    return false;
}

}  // namespace

bool IsKanji(char16_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0xF900 && c <= 0xFAFF) || c == u'々' || c == u'〆';
}

AddressKey MakeAddressKey(std::u16string_view text) {
    const auto& table = FoldTable();
    AddressKey folded;
    folded.text.resize(text.size());
    folded.origin.resize(text.size());
    size_t length = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = table[text[i]];
        if (c == 0) continue;
        folded.origin[length] = static_cast<std::uint32_t>(i);
        if (i + 1 < text.size() &&
            (text[i + 1] == kHalfWidthVoicedMark || text[i + 1] == kHalfWidthSemiVoicedMark)) {
            if (const char16_t voiced = JoinSoundMark(c, text[i + 1])) {
                c = table[voiced];
                ++i;
            }
        }
        folded.text[length++] = c;
    }
    folded.text.resize(length);
    folded.origin.resize(length);
    // Kanji numerals, hyphens after digits and the texts written either way; most names have
    // none of them.
    if (!NeedsTextFolds(folded.text)) return folded;
    AddressKey key;
    key.text.reserve(folded.text.size());
    key.origin.reserve(folded.text.size());
    const std::u16string_view in = folded.text;
    for (size_t i = 0; i < in.size();) {
        if (IsKanjiNumeral(in[i])) {
            // A run of numerals with 十 or 百 is one number per digit that 十 or 百 follows or
            // ends: 十余二三百四十八 is 十余二 and 三百四十八.
            size_t end = i;
            while (end < in.size() && IsKanjiNumeral(in[end])) ++end;
            const std::u16string_view run = in.substr(i, end - i);
            if (run.find_first_of(u"十百") != std::u16string_view::npos) {
                for (size_t k = 1; k < run.size(); ++k) {
                    if (IsKanjiDigit(run[k - 1]) && IsKanjiDigit(run[k])) {
                        end = i + k;
                        break;
                    }
                }
            }
            for (char16_t digit : KanjiNumber(in.substr(i, end - i))) {
                key.text += digit;
                key.origin.push_back(folded.origin[i]);
            }
            i = end;
            continue;
        }
        if (in[i] == u'ー' && !key.text.empty() && IsDigit(key.text.back())) {
            key.text += u'-';
            key.origin.push_back(folded.origin[i]);
            ++i;
            continue;
        }
        bool replaced = false;
        for (const auto& [from, to] : kTextFolds) {
            if (in.substr(i).starts_with(from)) {
                for (size_t k = 0; k < to.size(); ++k) {
                    key.text += to[k];
                    key.origin.push_back(folded.origin[i + std::min(k, from.size() - 1)]);
                }
                i += from.size();
                replaced = true;
                break;
            }
        }
        if (replaced) continue;
        key.text += in[i];
        key.origin.push_back(folded.origin[i]);
        ++i;
    }
    return key;
}

std::u16string AddressKeyText(std::u16string_view text) { return MakeAddressKey(text).text; }

}  // namespace kelvora
