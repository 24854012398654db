#pragma once
// Form1 in plain Win32: the controls with a window of their own are child windows created from
// the layout table; the others are painted on the form's surface. Events go to the form model,
// which tells the window through onChanged what to redraw.
#include <windows.h>

#include <array>
#include <map>

#include "app/MainForm.h"
#include "ui/win32/AccessibleNames.h"
#include "ui/win32/Artwork.h"
#include "ui/win32/DeviceScale.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/WindowDesktop.h"

namespace kelvora {

class MainWindow {
public:
    MainWindow(HINSTANCE instance, WindowDesktop& desktop);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The start-up sequence, then, unless it ended the program, the window and its messages.
    int Run();

private:
    static LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK BarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK KeywordProcedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam, UINT_PTR, DWORD_PTR self);
    static LRESULT CALLBACK ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR self);

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void AddTooltips();
    HWND CreateChild(const ControlDesign& design);
    void Redraw(ControlId id);
    void PlaceChild(ControlId id);
    void SyncList();
    void ForwardResize();
    void OnCommand(int id, int code, HWND control);
    void OnMouseMove(POINT point);
    void OnClick(POINT point, bool down);
    LRESULT OnControlColour(HDC dc, HWND control);
    void DrawResultLine(const DRAWITEMSTRUCT& item);
    void PaintBar(HWND bar);
    void PaintForm();
    void SwitchInputToHiragana();
    // Ends the program at once once the form has ended; no close request follows.
    void AfterEvent();

    HWND Child(ControlId id) const { return children_[static_cast<int>(id)]; }
    HBRUSH BrushOf(std::int32_t rgb);
    int ItemHeight() const;

    HINSTANCE instance_;
    WindowDesktop& desktop_;
    MainForm form_;
    DeviceScale scale_;
    Fonts fonts_;
    AccessibleNames accessibleNames_;
    Artwork artwork_;
    HWND window_ = nullptr;
    std::array<HWND, kControlCount> children_{};
    std::map<std::int32_t, HBRUSH> brushes_;
    size_t listCount_ = 0;
    bool settingKeyword_ = false;
    bool ending_ = false;
    int pressedImage_ = -1;
};

}  // namespace kelvora
