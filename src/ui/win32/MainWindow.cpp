/*
 * Builds the Win32 version of the form: a form class and a bar class, child windows for the
 * windowed controls of the layout table, and message handling that passes each user event to the
 * form model. The model calls back through onChanged for each control it changed, and Redraw
 * updates that control. Controls without a window of their own are painted onto the form through a
 * back buffer. Run starts the model, shows the window and pumps messages until a quit message
 * arrives. Subclass procedures add Enter, input-method and long-scroll handling to the keyword box
 * and the list.
 */
#include "ui/win32/MainWindow.h"

#include <commctrl.h>
#include <imm.h>

#include "desktop/AnsiCodec.h"
#include "desktop/win32/WideText.h"
#include "ui/win32/SurfacePainter.h"

namespace kelvora {
namespace {

constexpr wchar_t kFormClass[] = L"KelvoraForm1";
constexpr wchar_t kBarClass[] = L"KelvoraPictureBox";
// Child ids are 100 plus the control's index, so OnCommand and OnControlColour can map an id back
// to a ControlId; for example, the control of index 3 has id 103.
constexpr int kFirstChildId = 100;
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW;

int ChildId(ControlId id) { return kFirstChildId + static_cast<int>(id); }

// Only these kinds become child windows; every other kind gets no window and is left to the form's
// own painting.
bool HasOwnWindow(ControlKind kind) {
    return kind == ControlKind::CheckBox || kind == ControlKind::Frame ||
           kind == ControlKind::PictureBox || kind == ControlKind::ListBox ||
           kind == ControlKind::TextBox;
}

// Maps the model's value to a three-state button state: 1 is checked, 2 is grey, and any other
// value is unchecked.
WPARAM CheckState(int value) {
    return value == 1 ? BST_CHECKED : value == 2 ? BST_INDETERMINATE : BST_UNCHECKED;
}

}  // namespace

// The form class's procedure receives this through the create parameters. fonts_ is built from
// scale_, so scale_ must be initialized before it.
MainWindow::MainWindow(HINSTANCE instance, WindowDesktop& desktop)
    : instance_(instance),
      desktop_(desktop),
      form_(desktop),
      scale_(DeviceScale::OfScreen()),
      fonts_(scale_) {
    WNDCLASSEXW formClass{};
    formClass.cbSize = sizeof formClass;
    formClass.lpfnWndProc = FormProcedure;
    formClass.hInstance = instance;
    formClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    formClass.hIcon = LoadIconW(instance, L"APPICON");
    formClass.hIconSm = static_cast<HICON>(LoadImageW(instance, L"APPICON", IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), 0));
    formClass.lpszClassName = kFormClass;
    RegisterClassExW(&formClass);

    WNDCLASSEXW barClass{};
    barClass.cbSize = sizeof barClass;
    barClass.lpfnWndProc = BarProcedure;
    barClass.hInstance = instance;
    barClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    barClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    barClass.lpszClassName = kBarClass;
    RegisterClassExW(&barClass);

    // The client area is the design size scaled to the screen's DPI; for example, at 144 dpi a
    // 400-pixel-wide design becomes 600 device pixels. AdjustWindowRectEx then adds the frame and
    // caption to give the outer size.
    RECT outer{0, 0, scale_.ToDevice(kDesignClientWidth), scale_.ToDevice(kDesignClientHeight)};
    AdjustWindowRectEx(&outer, kFormStyle, FALSE, 0);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    window_ = CreateWindowExW(0, kFormClass, Wide(kFormCaption).c_str(), kFormStyle, left, top,
                              width, height, nullptr, nullptr, instance, this);
    // Without a window nothing else is built, and Run reports the failure.
    if (window_ == nullptr) return;
    desktop_.SetMainWindow(window_);
    CreateControls();
    AddTooltips();
    // Set last: until onChanged exists, the WM_SIZE messages raised during creation are not
    // forwarded to the model (see Handle).
    form_.onChanged = [this](ControlId id) { Redraw(id); };
}

// The window may already be gone after WM_CLOSE, hence the IsWindow check; the cached brushes
// belong to this object.
MainWindow::~MainWindow() {
    if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
    for (auto& [rgb, brush] : brushes_) DeleteObject(brush);
}

int MainWindow::Run() {
    if (window_ == nullptr) {
        desktop_.ShowMessage(FromUtf8(LastErrorReport("cannot create the main window")),
                             MessageIcon::Warning, std::u16string(kFormCaption));
        return 1;
    }
    form_.Start();
    // A model that ends while starting leaves without the window ever being shown.
    if (form_.Ended()) return 0;
    // Gives the model the window's actual sizes before the window first appears.
    ForwardResize();
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    SetFocus(Child(ControlId::Text1));
    MSG message;
    // GetMessageW returns 0 on WM_QUIT and -1 on error, and either one ends the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // F1 anywhere in the window: a shortcut, not a control of the tab order.
        if (message.message == WM_KEYDOWN && message.wParam == VK_F1) {
            form_.PressHelpKey();
            AfterEvent();
            continue;
        }
        // IsDialogMessageW gives Tab and the arrow keys their dialog meaning among the WS_TABSTOP
        // children.
        if (!IsDialogMessageW(window_, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return 0;
}

// --- Controls ----------------------------------------------------------------------------------

void MainWindow::CreateControls() {
    // Child windows are created front first; the dialog navigation follows that order, so the
    // focusable ones come in tab order, the frames (which take no focus) behind them.
    for (ControlId id : kTabOrder) children_[static_cast<int>(id)] = CreateChild(Design(id));
    // Next come the windowed controls outside the tab order, such as the frames, which stack
    // behind the focusable ones.
    for (const ControlDesign& design : FormLayout()) {
        if (HasOwnWindow(design.kind) && Child(design.id) == nullptr) {
            children_[static_cast<int>(design.id)] = CreateChild(design);
        }
    }
    // Form1 has no child window, so its accessible name is set on the main window itself.
    for (const ControlDesign& design : FormLayout()) {
        if (Child(design.id) != nullptr) PlaceChild(design.id);
        accessibleNames_.Describe(design.id == ControlId::Form1 ? window_ : Child(design.id),
                                  design.id);
    }
    // Both use subclass id 1, and the MainWindow pointer travels as the subclass data.
    SetWindowSubclass(Child(ControlId::Text1), KeywordProcedure, 1,
                      reinterpret_cast<DWORD_PTR>(this));
    SetWindowSubclass(Child(ControlId::List1), ListProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
}

// Returns nullptr for kinds without a window of their own. Each child starts at zero size, and
// PlaceChild gives it its place later. The child id lets WM_COMMAND and the colour messages find
// the ControlId.
HWND MainWindow::CreateChild(const ControlDesign& design) {
    const wchar_t* windowClass = L"BUTTON";
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    DWORD extended = 0;
    switch (design.kind) {
        case ControlKind::CheckBox:
            // Not automatic: the form model decides what a click does, and a stored 2 shows as
            // the grey state.
            style |= BS_3STATE | WS_TABSTOP;
            break;
        case ControlKind::Frame:
            style |= BS_GROUPBOX;
            break;
        case ControlKind::PictureBox:
            // The bar's own class, whose procedure paints the fill from the model.
            windowClass = kBarClass;
            style |= WS_TABSTOP;
            extended = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::ListBox:
            windowClass = L"LISTBOX";
            // With LBS_NODATA and owner draw, the list stores only a count; DrawResultLine fetches
            // each visible line's text from the model, so a long result list holds no text per
            // line.
            style |= LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP;
            extended = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::TextBox:
            windowClass = L"EDIT";
            style |= ES_AUTOHSCROLL | WS_TABSTOP;
            extended = WS_EX_CLIENTEDGE;
            break;
        default:
            return nullptr;
    }
    HWND child = CreateWindowExW(
        extended, windowClass, Wide(design.caption).c_str(), style, 0, 0, 0, 0, window_,
        reinterpret_cast<HMENU>(INT_PTR{ChildId(design.id)}), instance_, nullptr);
    // FALSE asks for no redraw, because the control is not yet shown.
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Of(design.font)), FALSE);
    if (design.kind == ControlKind::CheckBox)
        SendMessageW(child, BM_SETCHECK, CheckState(design.value), 0);
    // The edit box refuses typing past kKeywordMaxLength characters.
    if (design.kind == ControlKind::TextBox)
        SendMessageW(child, EM_SETLIMITTEXT, kKeywordMaxLength, 0);
    return child;
}

void MainWindow::AddTooltips() {
    // Each tool is a rectangle of the form's own window, identified by the child id, so controls
    // without a window get tooltips too. TTF_SUBCLASS lets the tooltip watch the form's mouse
    // messages itself. The rectangles are taken once from the design places.
    HWND tooltip = CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance_, nullptr);
    for (const ControlDesign& design : FormLayout()) {
        if (design.tooltip.empty()) continue;
        std::wstring text = Wide(design.tooltip);
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = static_cast<UINT_PTR>(ChildId(design.id));
        tool.rect = scale_.ToDevice(design.place);
        tool.lpszText = text.data();
        SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// Places a child window where the form model has it; controls inside a frame are children of
// the form placed by the frame's offset, shown only while the frame is.
void MainWindow::PlaceChild(ControlId id) {
    const ControlDesign& design = Design(id);
    const ControlState& state = form_.Control(id);
    // For example, a check box at (10, 20) inside a frame at (100, 50) goes to (110, 70) form
    // pixels before scaling.
    Rect place = state.place;
    bool visible = state.visible;
    if (design.parent != ControlId::Form1) {
        const ControlState& frame = form_.Control(design.parent);
        place.left += frame.place.left;
        place.top += frame.place.top;
        visible = visible && frame.visible;
    }
    const RECT area = scale_.ToDevice(place);
    SetWindowPos(Child(id), nullptr, area.left, area.top, area.right - area.left,
                 area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // SW_SHOWNA shows the control without activating it, so placing a control never moves the
    // activation.
    ShowWindow(Child(id), visible ? SW_SHOWNA : SW_HIDE);
}

// --- Redrawing what the form model changed -----------------------------------------------------

void MainWindow::Redraw(ControlId id) {
    // Called through the model's onChanged for each control the model reports as changed.
    const ControlState& state = form_.Control(id);
    switch (Design(id).kind) {
        case ControlKind::Window:
            SetWindowTextW(window_, Wide(state.caption).c_str());
            if (!state.visible) ShowWindow(window_, SW_HIDE);
            return;
        case ControlKind::TextBox:
            // settingKeyword_ marks the text as the model's own, so the EN_CHANGE that
            // SetWindowTextW raises is not sent back to the model (see OnCommand).
            settingKeyword_ = true;
            SetWindowTextW(Child(id), Wide(state.caption).c_str());
            settingKeyword_ = false;
            PlaceChild(id);
            return;
        case ControlKind::ListBox:
            SyncList();
            PlaceChild(id);
            return;
        case ControlKind::CheckBox:
            SendMessageW(Child(id), BM_SETCHECK, CheckState(state.value), 0);
            PlaceChild(id);
            return;
        case ControlKind::Frame:
            PlaceChild(id);
            for (const ControlDesign& inner : FormLayout()) {
                if (inner.parent == id) PlaceChild(inner.id);
            }
            return;
        case ControlKind::PictureBox:
            PlaceChild(id);
            // Paints the bar now, rather than when the message loop next runs.
            UpdateWindow(Child(id));
            return;
        default:
            break;
    }
    // Controls without a window: those inside the progress bar repaint the bar, and any other
    // repaints the whole form.
    if (Design(id).parent == ControlId::PictureNBar0) {
        // The search runs on this thread: the fill is painted now, not when the scan ends.
        InvalidateRect(Child(ControlId::PictureNBar0), nullptr, TRUE);
        UpdateWindow(Child(ControlId::PictureNBar0));
        return;
    }
    // No erase is asked for, because WM_ERASEBKGND is ignored anyway and PaintForm covers the
    // whole client area.
    InvalidateRect(window_, nullptr, FALSE);
}

void MainWindow::SyncList() {
    HWND list = Child(ControlId::List1);
    // The count is sent only when it changed; the selection and a repaint follow on every call.
    if (form_.ResultCount() != listCount_) {
        listCount_ = form_.ResultCount();
        SendMessageW(list, LB_SETCOUNT, listCount_, 0);
    }
    // An index of -1 removes the list's selection.
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(form_.SelectedIndex()), 0);
    InvalidateRect(list, nullptr, TRUE);
}

// The outer size goes to the model in twips and the client size in form pixels. For example, at
// 120 dpi an outer width of 500 pixels is 6000 twips, and a client width of 480 is 384 form
// pixels.
void MainWindow::ForwardResize() {
    RECT outer, client;
    GetWindowRect(window_, &outer);
    GetClientRect(window_, &client);
    form_.Resize(scale_.ToTwips(outer.right - outer.left), scale_.ToTwips(outer.bottom - outer.top),
                 scale_.ToForm(client.right), scale_.ToForm(client.bottom));
}

// --- Events --------------------------------------------------------------------------------------

void MainWindow::AfterEvent() {
    // Posts the quit message only once, however many events arrive after the model has ended.
    if (!form_.Ended() || ending_) return;
    ending_ = true;
    PostQuitMessage(0);
}

void MainWindow::OnCommand(int id, int code, HWND control) {
    // settingKeyword_ keeps the model's own text updates from coming back as if the user had typed
    // them.
    if (control == Child(ControlId::Text1) && code == EN_CHANGE && !settingKeyword_) {
        const int length = GetWindowTextLengthW(control);
        // Leaves room for the terminating null, then cuts the string to the length actually
        // copied.
        std::wstring text(length + 1, L'\0');
        text.resize(GetWindowTextW(control, text.data(), length + 1));
        form_.ChangeKeywordText(FromWide(text));
    } else if (control == Child(ControlId::List1) && code == LBN_SELCHANGE) {
        // LB_GETCURSEL gives -1 when nothing is selected.
        form_.ChangeSelection(static_cast<int>(SendMessageW(control, LB_GETCURSEL, 0, 0)));
    } else if (code == BN_CLICKED) {
        // For any other button click, the child id gives the ControlId. It must lie in range and
        // belong to a check box before the model hears of it.
        const auto checkBox = static_cast<ControlId>(id - kFirstChildId);
        if (id < kFirstChildId || id >= kFirstChildId + kControlCount ||
            Design(checkBox).kind != ControlKind::CheckBox) {
            return;
        }
        form_.ClickCheckBox(checkBox);
    }
    // Lets the window quit if this event ended the model.
    AfterEvent();
}

void MainWindow::OnMouseMove(POINT point) {
    // Moving over a picture goes to the model as that picture; moving over the form or either
    // LabelVVer label counts as the background; anything else is ignored.
    const ControlId under = SurfaceControlAt(point, form_, scale_);
    const int image = ImageIndex(under);
    if (image >= 0) {
        form_.MouseMoveOverImage(image);
    } else if (under == ControlId::Form1 || under == ControlId::LabelVVer0 ||
               under == ControlId::LabelVVer1) {
        form_.MouseMoveOverBackground();
    }
    AfterEvent();
}

// A click is a press and a release on the same picture.
void MainWindow::OnClick(POINT point, bool down) {
    // A press on a picture captures the mouse, so the release comes back to the form even off the
    // window. On release, the click counts only on the picture that was pressed.
    const int image = ImageIndex(SurfaceControlAt(point, form_, scale_));
    if (down) {
        pressedImage_ = image;
        if (image >= 0) SetCapture(window_);
        return;
    }
    ReleaseCapture();
    const int pressed = pressedImage_;
    pressedImage_ = -1;
    // For example, a press on picture 1 and a release on picture 2 make no click.
    if (image >= 0 && image == pressed) form_.ClickImage(image);
    AfterEvent();
}

// Reads the sentence mode only to keep it, opens the input method, and replaces the conversion
// mode as a whole with native full-width.
void MainWindow::SwitchInputToHiragana() {
    HIMC context = ImmGetContext(Child(ControlId::Text1));
    if (context == nullptr) return;
    DWORD conversion = 0, sentence = 0;
    ImmGetConversionStatus(context, &conversion, &sentence);
    ImmSetOpenStatus(context, TRUE);
    ImmSetConversionStatus(context, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE, sentence);
    ImmReleaseContext(Child(ControlId::Text1), context);
}

// --- Painting ----------------------------------------------------------------------------------

HBRUSH MainWindow::BrushOf(std::int32_t rgb) {
    // One brush per colour, created on first use and deleted in the destructor.
    auto found = brushes_.find(rgb);
    if (found != brushes_.end()) return found->second;
    return brushes_[rgb] = CreateSolidBrush(ToColorRef(rgb));
}

// Sets the text colour from the design, or the system's window text when the design value is
// negative. The background is the design colour, or the button face when none is given. The
// returned brush is cached or a system brush, so it is still valid when the control paints with it
// after this returns.
LRESULT MainWindow::OnControlColour(HDC dc, HWND control) {
    const int id = GetDlgCtrlID(control) - kFirstChildId;
    if (id < 0 || id >= kControlCount) return 0;
    const ControlDesign& design = Design(static_cast<ControlId>(id));
    SetTextColor(
        dc, design.foreground >= 0 ? ToColorRef(design.foreground) : GetSysColor(COLOR_WINDOWTEXT));
    if (design.background < 0) {
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    SetBkColor(dc, ToColorRef(design.background));
    return reinterpret_cast<LRESULT>(BrushOf(design.background));
}

// The list's line height is the text height of the 12-point Gothic font, measured on the form's
// DC. A fixed-height owner-drawn list asks for it through WM_MEASUREITEM.
int MainWindow::ItemHeight() const {
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, fonts_.Of(FontRole::Gothic12pt));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    return metrics.tmHeight;
}

void MainWindow::DrawResultLine(const DRAWITEMSTRUCT& item) {
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const ControlDesign& design = Design(ControlId::List1);
    FillRect(item.hDC, &item.rcItem,
             selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : BrushOf(design.background));
    // itemID is -1 when the list draws only its focus; such a line, or an index at or past the
    // model's count, gets just the background.
    if (item.itemID != static_cast<UINT>(-1) && item.itemID < form_.ResultCount()) {
        const std::wstring line = Wide(form_.ResultLineAt(item.itemID));
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC,
                     selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ToColorRef(design.foreground));
        HGDIOBJ old = SelectObject(item.hDC, fonts_.Of(design.font));
        RECT text = item.rcItem;
        // Indents the text by 2 pixels from the left edge.
        text.left += 2;
        DrawTextW(item.hDC, line.c_str(), static_cast<int>(line.size()), &text,
                  DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
        SelectObject(item.hDC, old);
    }
    // The focus rectangle is drawn last, on top of the line.
    if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(item.hDC, &item.rcItem);
}

// Fills ShapeNBar1's place, taken as pixels of the bar's client area, with its design colour. The
// rest keeps the class background that the default erase gives it.
void MainWindow::PaintBar(HWND bar) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(bar, &paint);
    const ControlState& fill = form_.Control(ControlId::ShapeNBar1);
    // A zero width means there is no fill yet, so nothing is drawn.
    if (fill.visible && fill.place.width > 0) {
        HBRUSH blue = BrushOf(Design(ControlId::ShapeNBar1).background);
        const RECT area = scale_.ToDevice(fill.place);
        FillRect(dc, &area, blue);
    }
    EndPaint(bar, &paint);
}

// Painted off screen first, so that the layers do not flicker on every mouse move.
void MainWindow::PaintForm() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    RECT client;
    GetClientRect(window_, &client);
    // The whole client area is composed in a memory bitmap and copied to the screen in one BitBlt.
    HDC buffer = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ oldBitmap = SelectObject(buffer, bitmap);
    // The buffer starts with the UI default font selected.
    HGDIOBJ oldFont = SelectObject(buffer, fonts_.Of(FontRole::UiDefault));
    PaintSurface(buffer, client, {form_, fonts_, scale_, artwork_});
    BitBlt(dc, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
    // The old objects are put back first, so the bitmap and DC are deleted while nothing of theirs
    // is still selected.
    SelectObject(buffer, oldFont);
    SelectObject(buffer, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(buffer);
    EndPaint(window_, &paint);
}

// --- Window procedures -----------------------------------------------------------------------

LRESULT CALLBACK MainWindow::FormProcedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    // WM_NCCREATE is the first message that carries the create parameters. The pointer is kept in
    // the window's user data so that later messages find the object. Any message before it goes to
    // DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // Set here and not only from CreateWindowExW's return, so Handle can use window_ while the
        // window is still being created.
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_MEASUREITEM:
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = ItemHeight();
            return TRUE;
        case WM_DRAWITEM:
            DrawResultLine(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_MOUSEMOVE:
            OnMouseMove({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            OnClick({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))},
                    message == WM_LBUTTONDOWN);
            return 0;
        case WM_SIZE:
            // Minimised sizes are not forwarded, and neither are sizes during construction, before
            // onChanged is set.
            if (wParam != SIZE_MINIMIZED && form_.onChanged) ForwardResize();
            return 0;
        case WM_ERASEBKGND:
            // A nonzero return marks the background as erased; PaintForm paints every client pixel
            // itself.
            return 1;
        case WM_PAINT:
            PaintForm();
            return 0;
        case WM_CLOSE:
            // The model is closed before the window goes; DestroyWindow then leads to WM_DESTROY
            // and the quit message.
            form_.Close();
            DestroyWindow(window_);
            return 0;
        case WM_ENDSESSION:
            // A nonzero wParam means the session really ends, and the process may end after this
            // returns with no WM_CLOSE, so the model is closed here.
            if (wParam) form_.Close();
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
    }
}

LRESULT CALLBACK MainWindow::BarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The bar finds the MainWindow through its parent's user data, which the form stores at
    // WM_NCCREATE, before any bar exists.
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(GetParent(window), GWLP_USERDATA));
    if (message == WM_PAINT && self != nullptr) {
        self->PaintBar(window);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Enter searches (the box takes it from the dialog navigation), and the focus switches the input
// method to full-width hiragana.
LRESULT CALLBACK MainWindow::KeywordProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<MainWindow*>(data);
    switch (message) {
        // Adding DLGC_WANTMESSAGE for Return keeps IsDialogMessageW from using the key, so it
        // reaches the box as WM_CHAR.
        case WM_GETDLGCODE: {
            const auto* keyMessage = reinterpret_cast<const MSG*>(lParam);
            LRESULT code = DefSubclassProc(window, message, wParam, lParam);
            if (keyMessage != nullptr && keyMessage->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
            return code;
        }
        case WM_CHAR:
            // Enter becomes the model's Enter key press and is not passed on to the edit control.
            if (wParam == VK_RETURN) {
                self->form_.KeyPressInKeyword(kEnterKey);
                self->AfterEvent();
                return 0;
            }
            break;
        case WM_SETFOCUS: {
            // The default handling runs first, so the box already has the focus and its input
            // context when the mode is switched.
            const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
            self->SwitchInputToHiragana();
            return result;
        }
        default:
            break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK MainWindow::ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR, DWORD_PTR data) {
    const int scroll = LOWORD(wParam);
    if (message == WM_VSCROLL && (scroll == SB_THUMBTRACK || scroll == SB_THUMBPOSITION)) {
        // The message carries the thumb's line in 16 bits only; the scroll bar knows all of it.
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        if (GetScrollInfo(window, SB_VERT, &info)) {
            // Scrolls the list straight to the tracked line and does not pass the message on; if
            // GetScrollInfo fails, the default handling runs instead.
            SendMessageW(window, LB_SETTOPINDEX, static_cast<WPARAM>(info.nTrackPos), 0);
            return 0;
        }
    }
    if (message == WM_MOUSEMOVE) {
        auto* self = reinterpret_cast<MainWindow*>(data);
        // For the model, any move over the list is a move over the background; the list still
        // receives the message.
        self->form_.MouseMoveOverBackground();
        self->AfterEvent();
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace kelvora
