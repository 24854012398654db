#pragma once
// The design of the main window as data: every control with its name, kind, parent, place,
// caption, colours, font and initial state. Both front-ends build their window from this table,
// and the form model takes its initial state from it.
#include <array>
#include <cstdint>
#include <string_view>

namespace kelvora {

// In stacking order, front to back: first the controls with a window of their own, then those
// drawn on the window surface.
enum class ControlId : int {
    CheckPref,
    Frame1,
    Check1_0,
    Check1_1,
    PictureNBar0,
    ShapeNBar1,
    CheckClickOff,
    List1,
    Text1,
    Frame2,
    Check2,
    ShapeCMask0,
    Image1_2,
    Image1_1,
    Image1_0,
    Label2,
    Label1_2,
    Label1_0,
    LabelVVer0,
    LabelVVer1,
    Form1,  // the window itself
};
inline constexpr int kControlCount = static_cast<int>(ControlId::Form1) + 1;

enum class ControlKind {
    Window,
    CheckBox,
    Frame,
    PictureBox,
    Shape,
    ListBox,
    TextBox,
    Image,
    Label
};
enum class FontRole { UiDefault, Gothic11_25pt, Gothic12pt };
inline constexpr int kFontRoleCount = 3;
enum class TextAlign { Left, Right };

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
};

// 0xRRGGBB, or one of these.
inline constexpr std::int32_t kDefaultColour = -1;
inline constexpr std::int32_t kTransparent = -2;

struct ControlDesign {
    ControlId id;
    std::string_view name;  // "Check1(0)"; the front-ends' object names
    ControlKind kind;
    ControlId parent;  // ControlId::Form1 for controls placed on the window
    Rect place;        // pixels in the parent's client area
    std::u16string_view caption;
    std::int32_t background;
    std::int32_t foreground;
    FontRole font;
    bool visible;
    int value;  // check boxes: 0 unchecked, 1 checked
    TextAlign align = TextAlign::Left;
    bool border = false;    // labels: single line border; picture box: 3-D border
    bool autoSize = false;  // labels that size themselves to their text
    std::u16string_view tooltip = u"";
    std::string_view artwork = "";  // pictures: the artwork's file stem
};

inline constexpr std::u16string_view kFormCaption = u"Kelvora[Quillet♪アプリ]";
inline constexpr int kDesignClientWidth = 534;
inline constexpr int kDesignClientHeight = 362;
// The most characters (UTF-16 units) the keyword box Text1 holds; a longer paste is cut there.
// Ten times the longest line of the postal data (107), and short enough that the toolkit paints
// the box without cost (docs/performance.md).
inline constexpr int kKeywordMaxLength = 1000;
inline constexpr int kPictureBoxBorder = 2;  // each side of the 3-D border of PictureNBar(0)
inline constexpr std::string_view kGothicFace = "ＭＳ Ｐゴシック";

// A font of the form: regular weight, the size in hundredths of a point. An empty face is the
// platform's default user-interface face; the named face has the Japanese character set.
struct FontDesign {
    std::string_view face;
    int centipoints;
};

inline constexpr std::array<FontDesign, kFontRoleCount> kFonts{{
    {"", 900},            // FontRole::UiDefault
    {kGothicFace, 1125},  // FontRole::Gothic11_25pt
    {kGothicFace, 1200},  // FontRole::Gothic12pt
}};

inline constexpr const FontDesign& Font(FontRole role) { return kFonts[static_cast<int>(role)]; }

const std::array<ControlDesign, kControlCount>& FormLayout();
const ControlDesign& Design(ControlId id);

// Controls that take the focus, in tab order; a control only while it is visible.
inline constexpr std::array kTabOrder{
    ControlId::Text1,  ControlId::List1,         ControlId::Check1_1,  ControlId::Check1_0,
    ControlId::Check2, ControlId::CheckClickOff, ControlId::CheckPref, ControlId::PictureNBar0};

// The pictures Image1(0), Image1(1) and Image1(2), by their index.
inline constexpr std::array kImageControls{ControlId::Image1_0, ControlId::Image1_1,
                                           ControlId::Image1_2};
inline constexpr int kImageCount = static_cast<int>(kImageControls.size());
inline constexpr ControlId ImageControl(int index) { return kImageControls[index]; }
// The index of a picture, or -1 for any other control.
int ImageIndex(ControlId id);

// What assistive technology (a screen reader) tells of a control: its name and what it does.
struct AccessibleText {
    ControlId id;
    std::u16string_view name;
    std::u16string_view description;
};
const AccessibleText& Accessible(ControlId id);

}  // namespace kelvora
