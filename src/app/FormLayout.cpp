/*
 * Holds the window's design and its screen-reader texts as two compile-time tables with one row
 * per control, and checks at compile time that both list the rows in ControlId order. That order
 * check is what lets Design and Accessible index a table directly by the id's value, with no
 * search. A third check ties the number of Image rows in the layout to kImageControls. ImageIndex
 * goes the other way, from a picture control back to its position in kImageControls.
 */
#include "app/FormLayout.h"

namespace kelvora {
namespace {

using K = ControlKind;
using F = FontRole;
using C = ControlId;

// Colours are in the header's 0xRRGGBB form. kNone is the kDefaultColour marker (-1), used where a
// control keeps the toolkit's own colour.
constexpr std::int32_t kLightGreen = 0x80FF80;
constexpr std::int32_t kPaleGreen = 0xC0FFC0;
constexpr std::int32_t kDarkGrey = 0x404040;
constexpr std::int32_t kBlack = 0x000000;
constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kBlue = 0x0000FF;
constexpr std::int32_t kLightYellow = 0xFFFF80;
constexpr auto kNone = kDefaultColour;

// clang-format off
constexpr std::array<ControlDesign, kControlCount> kLayout{{
    {C::CheckPref, "CheckPref", K::CheckBox, C::Form1, {272, 80, 280, 20},
     u"住所を貼り付ける際都道府県を省く", kLightGreen, kNone, F::Gothic11_25pt, true, 0},
    {C::Frame1, "Frame1", K::Frame, C::Form1, {8, 72, 249, 49}, u"クリップボードに貼る際の設定",
     kLightGreen, kNone, F::UiDefault, true, 0},
    {C::Check1_0, "Check1(0)", K::CheckBox, C::Frame1, {16, 24, 97, 20}, u"”〒”マーク", kLightGreen,
     kBlack, F::Gothic11_25pt, true, 0},
    {C::Check1_1, "Check1(1)", K::CheckBox, C::Frame1, {120, 24, 57, 20}, u"住所", kLightGreen, kBlack,
     F::Gothic11_25pt, true, 0},
    {C::PictureNBar0, "PictureNBar(0)", K::PictureBox, C::Form1, {0, 248, 65, 17}, u"", kNone, kNone,
     F::UiDefault, false, 0, TextAlign::Left, true},
    {C::ShapeNBar1, "ShapeNBar(1)", K::Shape, C::PictureNBar0, {0, 0, 17, 17}, u"", kBlue, kNone,
     F::UiDefault, true, 0},
    {C::CheckClickOff, "CheckClickOff", K::CheckBox, C::Form1, {272, 104, 280, 20},
     u"検索結果をクリックでウィンドウを閉じる", kLightGreen, kNone, F::Gothic11_25pt, true, 0},
    {C::List1, "List1", K::ListBox, C::Form1, {0, 152, 465, 52}, u"", kWhite, kBlack, F::Gothic12pt,
     true, 0},
    {C::Text1, "Text1", K::TextBox, C::Form1, {8, 24, 249, 27}, u"", kWhite, kBlack, F::Gothic12pt,
     true, 0},
    {C::Frame2, "Frame2", K::Frame, C::Form1, {8, 72, 249, 49}, u"Quillet♪アプリ設定", kLightGreen,
     kNone, F::UiDefault, false, 0},
    {C::Check2, "Check2", K::CheckBox, C::Frame2, {16, 24, 153, 20}, u"住所も自動入力する", kLightGreen,
     kNone, F::Gothic11_25pt, true, 1},
    {C::ShapeCMask0, "ShapeCMask(0)", K::Shape, C::Form1, {48, 0, 41, 33}, u"", kLightYellow,
     kLightYellow, F::UiDefault, false, 0},
    {C::Image1_2, "Image1(2)", K::Image, C::Form1, {432, 16, 48, 48}, u"", kNone, kNone, F::UiDefault,
     true, 0, TextAlign::Left, false, false, u"", "home"},
    {C::Image1_1, "Image1(1)", K::Image, C::Form1, {480, 16, 48, 48}, u"", kNone, kNone, F::UiDefault,
     true, 0, TextAlign::Left, false, false, u"説明書", "manual"},
    {C::Image1_0, "Image1(0)", K::Image, C::Form1, {264, 16, 48, 48}, u"", kNone, kNone, F::UiDefault,
     true, 0, TextAlign::Left, false, false, u"", "search"},
    {C::Label2, "Label2", K::Label, C::Form1, {0, 248, 457, 17}, u"", kTransparent, kNone,
     F::UiDefault, true, 0, TextAlign::Left, true},
    {C::Label1_2, "Label1(2)", K::Label, C::Form1, {8, 8, 216, 12},
     u"検索：区市町村名　町域名または郵便番号", kTransparent, kPaleGreen, F::UiDefault, true, 0,
     TextAlign::Left, false, true},
    {C::Label1_0, "Label1(0)", K::Label, C::Form1, {8, 136, 321, 12},
     u"▼検索結果をクリックすると内容をクリップボードに貼り付けます", kTransparent, kBlack,
     F::UiDefault, true, 0, TextAlign::Left, false, true},
    {C::LabelVVer0, "LabelVVer(0)", K::Label, C::Form1, {0, 0, 486, 64}, u"Ver", kDarkGrey, kPaleGreen,
     F::UiDefault, true, 0, TextAlign::Right},
    {C::LabelVVer1, "LabelVVer(1)", K::Label, C::Form1, {0, 64, 489, 65}, u"", kLightGreen, kNone,
     F::UiDefault, true, 0},
    {C::Form1, "Form1", K::Window, C::Form1, {0, 0, kDesignClientWidth, kDesignClientHeight},
     kFormCaption, kPaleGreen, kNone, F::UiDefault, true, 0},
}};

// The name and description a screen reader gives for each control. Rows must follow ControlId
// order just as kLayout's do, and the assert below enforces this.
constexpr std::array<AccessibleText, kControlCount> kAccessible{{
    {C::CheckPref, u"住所を貼り付ける際都道府県を省く", u"貼り付ける住所から都道府県名を省きます。この設定は保存されません。"},
    {C::Frame1, u"クリップボードに貼る際の設定", u"検索結果を選んだときにクリップボードに貼る内容の設定です。"},
    {C::Check1_0, u"”〒”マーク", u"クリップボードに貼る郵便番号の前に 〒 を付けます。"},
    {C::Check1_1, u"住所", u"クリップボードに郵便番号のあとに住所も貼ります。"},
    {C::PictureNBar0, u"進み具合", u"検索の進み具合を示します。"},
    {C::ShapeNBar1, u"進み具合の帯", u"検索の進み具合を示す帯です。"},
    {C::CheckClickOff, u"検索結果をクリックでウィンドウを閉じる", u"検索結果を選ぶと、貼り付けてからツールを終了します。"},
    {C::List1, u"検索結果", u"キーワードを含む郵便番号と住所の一覧です。行を選ぶとその郵便番号をクリップボードに貼ります。"},
    {C::Text1, u"検索キーワード", u"区市町村名・町域名または郵便番号を入力し、Enter キーで検索します。"},
    {C::Frame2, u"Quillet♪アプリ設定", u"呼び出し元のソフトに渡す内容の設定です。"},
    {C::Check2, u"住所も自動入力する", u"呼び出し元のソフトに郵便番号と一緒に住所も渡します。"},
    {C::ShapeCMask0, u"絵の強調", u"マウスが乗っている絵を黄色く強調します。"},
    {C::Image1_2, u"ホームページ", u"発行元のホームページ、またはこのツールについての説明を開きます。"},
    {C::Image1_1, u"説明書", u"説明書を開きます（F1 キー）。"},
    {C::Image1_0, u"検索", u"キーワードで検索します（Enter キーと同じ）。"},
    {C::Label2, u"状況", u"見つかった件数や、クリップボードに貼った内容を示します。"},
    {C::Label1_2, u"検索：区市町村名　町域名または郵便番号", u"キーワード欄の見出しです。"},
    {C::Label1_0, u"検索結果の説明", u"検索結果をクリックすると内容をクリップボードに貼り付けます。"},
    {C::LabelVVer0, u"データの日付とバージョン", u"郵便番号データの日付とこのツールのバージョンです。"},
    {C::LabelVVer1, u"設定の帯", u"設定のチェックボックスが並ぶ帯です。"},
    {C::Form1, u"Kelvora 郵便番号検索", u"日本の郵便番号と住所を調べ、選んだ郵便番号をクリップボードに貼ります。"},
}};
// clang-format on

template <typename Table>
constexpr bool FollowsIds(const Table& table) {
    // Row i must carry id i. Because each table's size is fixed at kControlCount, a row left out
    // leaves a trailing value-initialised row whose id is 0 (CheckPref), so the check fails at
    // that index as well. A swapped pair fails at the first of the two.
    for (int i = 0; i < kControlCount; ++i) {
        if (static_cast<int>(table[i].id) != i) return false;
    }
    return true;
}
// Both tables are checked, so adding a ControlId without a matching row in each table stops the
// build.
static_assert(FollowsIds(kLayout), "the layout table lists the controls in ControlId order");
static_assert(FollowsIds(kAccessible), "the accessible texts list the controls in ControlId order");

// Counts the layout rows of one kind at compile time, by a plain scan of kLayout.
constexpr int CountOfKind(ControlKind kind) {
    int count = 0;
    for (const ControlDesign& design : kLayout) count += design.kind == kind ? 1 : 0;
    return count;
}
// Keeps the three Image rows of kLayout and the three ids in kImageControls from drifting apart.
static_assert(CountOfKind(K::Image) == kImageCount, "every picture has an index");

}  // namespace

const std::array<ControlDesign, kControlCount>& FormLayout() { return kLayout; }
// Indexing by the enum's underlying value is valid only because of the FollowsIds asserts above.
// An id outside 0..kControlCount-1 would read past the table.
const ControlDesign& Design(ControlId id) { return kLayout[static_cast<int>(id)]; }
const AccessibleText& Accessible(ControlId id) { return kAccessible[static_cast<int>(id)]; }
// Linear search of the three picture ids. For example, Image1_1 gives 1 and Form1 gives -1.
int ImageIndex(ControlId id) {
    for (int index = 0; index < kImageCount; ++index) {
        if (kImageControls[index] == id) return index;
    }
    return -1;
}

}  // namespace kelvora
