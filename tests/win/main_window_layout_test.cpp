// The main window as the program builds it: texts, places, styles, fonts, colours, keyboard order
// and the resize rule.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/win/window_test_support.h"
#include "version.h"
#include "wide/wide_text.h"
#include "win/main_layout.h"
#include "win/main_texts.h"
#include "win/unique_handles.h"
#include "win/window_fonts.h"
#include "win/window_text.h"

namespace batchcalc::win {
namespace {

using testing::PlaceInParent;
using testing::PressKey;
using testing::ResizeClient;
using testing::ShowMainWindow;

LONG_PTR Style(HWND window) { return GetWindowLongPtrW(window, GWL_STYLE); }
LONG_PTR ExStyle(HWND window) { return GetWindowLongPtrW(window, GWL_EXSTYLE); }

LOGFONTW FontOf(HWND control) {
  LOGFONTW font{};
  const auto handle = reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0));
  EXPECT_NE(handle, nullptr);
  GetObjectW(handle, sizeof font, &font);
  return font;
}

// How far down from the top of its line `text` puts ink in the font selected into `dc`.
int InkBottom(HDC dc, const std::wstring& text) {
  constexpr int kWidth = 400;
  constexpr int kHeight = 40;
  const HDC memory = CreateCompatibleDC(dc);
  const HBITMAP bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
  const HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
  const HGDIOBJ old_font = SelectObject(memory, GetCurrentObject(dc, OBJ_FONT));
  RECT all = {0, 0, kWidth, kHeight};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(memory, RGB(0, 0, 0));
  SetBkMode(memory, TRANSPARENT);
  DrawTextW(memory, text.c_str(), -1, &all, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  int bottom = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (GetPixel(memory, x, y) != RGB(255, 255, 255)) bottom = y + 1;
    }
  }
  SelectObject(memory, old_font);
  SelectObject(memory, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return bottom;
}

bool IsLabel(const ControlLayout& layout) {
  return layout.kind == ControlKind::kLabel || layout.kind == ControlKind::kFor ||
         layout.kind == ControlKind::kLink;
}

const wchar_t* WindowClassOf(const ControlLayout& layout) {
  if (IsLabel(layout)) return L"Static";
  return layout.kind == ControlKind::kButton ? L"Button" : L"Edit";
}

// The controls that take the focus, in the table's order.
std::vector<ControlId> TabOrder() {
  std::vector<ControlId> order;
  for (const ControlLayout& layout : kControls) {
    if (!IsLabel(layout)) order.push_back(static_cast<ControlId>(layout.id));
  }
  return order;
}

TEST(MainWindowLayout, FrameCaptionAndClientArea) {
  const auto form = ShowMainWindow();
  const HWND window = form->Handle();
  EXPECT_EQ(WindowText(window), L"Zarvik批量公式计算器");
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 715);
  EXPECT_EQ(client.bottom, 450);

  const LONG_PTR style = Style(window);
  EXPECT_TRUE(style & WS_THICKFRAME) << "sizeable";
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_EQ(GetClassLongPtrW(window, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
  EXPECT_NE(GetClassLongPtrW(window, GCLP_HICON), 0) << "the program's icon";
}

// The task bar shows the application title: its entry is a window of that title owning the main
// window, and the program minimises and restores through it.
TEST(MainWindowTaskBar, ApplicationWindowOwnsTheMainWindow) {
  const auto form = ShowMainWindow();
  const HWND window = form->Handle();
  const HWND application = GetWindow(window, GW_OWNER);
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(WindowText(application), L"Batchcalc");
  // The task bar and Alt+Tab show the icon of the entry's window, in both sizes.
  for (const int icon : {GCLP_HICON, GCLP_HICONSM}) {
    EXPECT_NE(GetClassLongPtrW(application, icon), 0) << icon;
  }
  EXPECT_FALSE(ExStyle(window) & WS_EX_APPWINDOW);
  EXPECT_TRUE(IsWindowVisible(application));
  RECT place;
  GetWindowRect(application, &place);
  EXPECT_EQ(place.right - place.left, 0);

  SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(application));
  EXPECT_FALSE(IsWindowVisible(window)) << "hidden with its minimised owner";
  EXPECT_FALSE(IsIconic(window));

  SendMessageW(application, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(application));
  EXPECT_TRUE(IsWindowVisible(window));
}

TEST(MainWindowLayout, StartsCentredOnTheDesktop) {
  const auto form = ShowMainWindow();
  RECT frame;
  GetWindowRect(form->Handle(), &frame);
  const int desktop_left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int desktop_top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int desktop_width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int desktop_height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  EXPECT_EQ(frame.left, desktop_left + (desktop_width - (frame.right - frame.left)) / 2);
  EXPECT_EQ(frame.top, desktop_top + (desktop_height - (frame.bottom - frame.top)) / 2);
}

// Every control stands where the table puts it, inside the client area, with its text; a label
// is as large as its caption.
TEST(MainWindowLayout, EveryControlInsideTheClientAreaWithItsText) {
  const auto form = ShowMainWindow();
  RECT client;
  GetClientRect(form->Handle(), &client);
  const std::wstring usage = UsageText(GetModuleHandleW(nullptr));
  ASSERT_FALSE(usage.empty());
  for (const ControlLayout& layout : kControls) {
    SCOPED_TRACE(layout.id);
    const HWND control = form->Control(static_cast<ControlId>(layout.id));
    ASSERT_NE(control, nullptr);
    wchar_t window_class[32] = {};
    GetClassNameW(control, window_class, 32);
    EXPECT_EQ(lstrcmpiW(window_class, WindowClassOf(layout)), 0) << wide::ToUtf8(window_class);
    const RECT place = PlaceInParent(control);
    EXPECT_EQ(place.left, layout.place.left);
    EXPECT_EQ(place.top, layout.place.top);
    if (!IsLabel(layout)) {
      EXPECT_EQ(place.right - place.left, layout.place.width);
      EXPECT_EQ(place.bottom - place.top, layout.place.height);
    }
    RECT inside;
    EXPECT_TRUE(IntersectRect(&inside, &place, &client) && EqualRect(&inside, &place))
        << "outside the client area";
    const std::wstring text = layout.kind == ControlKind::kLink    ? MakerHost()
                              : layout.kind == ControlKind::kUsage ? usage
                                                                   : layout.text;
    EXPECT_EQ(WindowText(control), text);
  }
}

TEST(MainWindowLayout, LabelsFitTheirCaptionInTheirColourAndWeight) {
  const auto form = ShowMainWindow();
  const WindowDc dc(form->Handle());
  for (const ControlLayout& layout : kControls) {
    if (!IsLabel(layout)) continue;
    const HWND label = form->Control(static_cast<ControlId>(layout.id));
    ASSERT_NE(label, nullptr);
    const std::wstring text = WindowText(label);
    SCOPED_TRACE(wide::ToUtf8(text));
    EXPECT_FALSE(Style(label) & WS_TABSTOP) << "labels take no focus";

    const bool link = layout.kind == ControlKind::kLink;
    const LOGFONTW font = FontOf(label);
    EXPECT_EQ(font.lfWeight, layout.weight);
    EXPECT_EQ(font.lfUnderline != 0, link);

    // The label is as large as its caption drawn in its own font, underline included: nothing
    // clipped.
    const RECT place = PlaceInParent(label);
    {
      const SelectedObject selected(
          dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
      RECT extent = {0, 0, 0, 0};
      DrawTextW(dc.Get(), text.c_str(), -1, &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
      EXPECT_EQ(place.right - place.left, extent.right);
      EXPECT_EQ(place.bottom - place.top, std::max(extent.bottom, LONG{UnderlineBottom(dc.Get())}));
      // The underline, drawn where the label paints, is inside it.
      if (link) {
        EXPECT_LE(InkBottom(dc.Get(), text), place.bottom - place.top);
      }
    }

    // The colours the label is painted in.
    SetTextColor(dc.Get(), RGB(1, 2, 3));
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(form->Handle(), WM_CTLCOLORSTATIC,
                                                             reinterpret_cast<WPARAM>(dc.Get()),
                                                             reinterpret_cast<LPARAM>(label)));
    EXPECT_EQ(brush, GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(GetTextColor(dc.Get()),
              layout.colour == kSystemTextColour ? GetSysColor(COLOR_WINDOWTEXT) : layout.colour);
  }
}

TEST(MainWindowLayout, EveryControlUsesSongTi16Pixels) {
  const auto form = ShowMainWindow();
  for (int id = kLabel1; id <= kBtn3; ++id) {
    SCOPED_TRACE(id);
    const LOGFONTW font = FontOf(form->Control(static_cast<ControlId>(id)));
    EXPECT_STREQ(font.lfFaceName, L"宋体");
    EXPECT_EQ(font.lfHeight, -16) << "a character height of 16 pixels";
    EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
    EXPECT_FALSE(font.lfItalic);
  }
}

TEST(MainWindowLayout, BoxStyles) {
  struct StyleCase {
    ControlId id;
    LONG_PTR required;
    LONG_PTR absent;
    bool border;
  };
  const std::vector<StyleCase> cases = {
      // Input box: both scroll bars, long lines scroll sideways instead of wrapping, Enter is a
      // line break.
      {kMmo1, ES_MULTILINE | WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN, ES_READONLY,
       true},
      // Output box: vertical scroll bar only, lines wrap, editable.
      {kMmo2, ES_MULTILINE | WS_VSCROLL | ES_WANTRETURN, WS_HSCROLL | ES_AUTOHSCROLL | ES_READONLY,
       true},
      {kEdt1, ES_UPPERCASE | ES_AUTOHSCROLL, ES_MULTILINE | ES_READONLY, true},
      // Usage box: read-only, borderless, wrapping, no scroll bars.
      {kMmo3, ES_MULTILINE | ES_READONLY, WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL | WS_BORDER,
       false},
  };
  const auto form = ShowMainWindow();
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.id);
    const HWND box = form->Control(c.id);
    EXPECT_EQ(Style(box) & c.required, c.required);
    EXPECT_EQ(Style(box) & c.absent, 0);
    EXPECT_EQ((ExStyle(box) & WS_EX_CLIENTEDGE) != 0, c.border);
    EXPECT_TRUE(Style(box) & WS_TABSTOP);
  }
  for (const ControlId id : {kBtn1, kBtn2, kBtn3}) {
    SCOPED_TRACE(id);
    const LONG_PTR style = Style(form->Control(id));
    EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON) << "no default button";
    EXPECT_TRUE(style & WS_TABSTOP);
  }
}

TEST(MainWindowLayout, TextBoxesHaveNoLengthLimit) {
  const auto form = ShowMainWindow();
  for (const ControlId id : {kMmo1, kMmo2}) {
    const auto limit =
        static_cast<std::size_t>(SendMessageW(form->Control(id), EM_GETLIMITTEXT, 0, 0));
    EXPECT_GE(limit, std::size_t{0x7FFFFFFE}) << id;
  }
}

TEST(MainWindowLayout, LinkLabelShowsTheHandPointer) {
  const auto form = ShowMainWindow();
  const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  SendMessageW(form->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(form->Control(kLbl3)),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), hand);
  SendMessageW(form->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(form->Control(kLbl2)),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_NE(GetCursor(), hand) << "only the link label has the hand";
}

TEST(MainWindowKeyboard, FirstActivationFocusesTheInputBox) {
  const auto form = ShowMainWindow();
  EXPECT_EQ(GetFocus(), form->Control(kMmo1));
}

const std::vector<ControlId> kTabOrder = TabOrder();

TEST(MainWindowKeyboard, TabMovesThroughTheControlsInOrder) {
  const auto form = ShowMainWindow();
  SetFocus(form->Control(kMmo1));
  for (std::size_t k = 1; k <= kTabOrder.size(); ++k) {
    PressKey(form->Handle(), GetFocus(), VK_TAB);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kTabOrder[k % kTabOrder.size()]) << "Tab number " << k;
    for (const ControlId button : {kBtn1, kBtn2, kBtn3}) {
      EXPECT_EQ(Style(form->Control(button)) & BS_TYPEMASK, BS_PUSHBUTTON)
          << "Tab number " << k << " made button " << button << " the default one";
    }
  }
}

TEST(MainWindowKeyboard, ShiftTabMovesBackwards) {
  const auto form = ShowMainWindow();
  SetFocus(form->Control(kMmo1));
  for (std::size_t k = 1; k <= kTabOrder.size(); ++k) {
    PressKey(form->Handle(), GetFocus(), VK_TAB, true);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kTabOrder[(kTabOrder.size() - k) % kTabOrder.size()])
        << "Shift+Tab number " << k;
  }
}

struct ArrowCase {
  ControlId from;
  WORD key;
  ControlId to;
};

// Over a button the dialog keyboard moves the focus with the arrow keys to the next control in
// creation order, which may be a label: labels take no focus, so it goes on along the tab order.
TEST(MainWindowKeyboard, ArrowKeysOnButtonsFollowTheTabOrder) {
  const std::vector<ArrowCase> cases = {
      {kBtn1, VK_DOWN, kBtn2}, {kBtn1, VK_RIGHT, kBtn2}, {kBtn1, VK_UP, kMmo2},
      {kBtn1, VK_LEFT, kMmo2}, {kBtn2, VK_DOWN, kEdt1},  {kBtn2, VK_RIGHT, kEdt1},
      {kBtn2, VK_UP, kBtn1},   {kBtn3, VK_DOWN, kMmo1},  {kBtn3, VK_UP, kMmo3},
      {kBtn3, VK_LEFT, kMmo3},
  };
  const auto form = ShowMainWindow();
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
    SetFocus(form->Control(c.from));
    PressKey(form->Handle(), GetFocus(), c.key);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.to);
  }
}

TEST(MainWindowKeyboard, NoKeyPutsTheFocusOnALabel) {
  const auto form = ShowMainWindow();
  const std::vector<WORD> keys = {VK_TAB, VK_LEFT,  VK_RIGHT, VK_UP,    VK_DOWN,   VK_HOME,
                                  VK_END, VK_PRIOR, VK_NEXT,  VK_SPACE, VK_ESCAPE, VK_RETURN};
  for (const ControlId from : kTabOrder) {
    for (const WORD key : keys) {
      for (const bool shift : {false, true}) {
        SCOPED_TRACE(std::to_string(from) + " key " + std::to_string(key) + " shift " +
                     std::to_string(shift));
        SetFocus(form->Control(from));
        PressKey(form->Handle(), GetFocus(), key, shift);
        const HWND focus = GetFocus();
        ASSERT_TRUE(IsChild(form->Handle(), focus));
        EXPECT_TRUE(GetWindowLongPtrW(focus, GWL_STYLE) & WS_TABSTOP)
            << "control " << GetDlgCtrlID(focus) << " took the focus";
      }
    }
  }
}

TEST(MainWindowResize, OnlyTheAnchoredUsageBoxFollowsTheBottomEdge) {
  const auto form = ShowMainWindow();
  std::vector<RECT> before;
  for (const ControlLayout& layout : kControls) {
    before.push_back(PlaceInParent(form->Control(static_cast<ControlId>(layout.id))));
  }
  EXPECT_EQ(FindLayout(kMmo3)->anchor, Anchor::kBottom);
  for (const SIZE client : {SIZE{900, 600}, SIZE{500, 300}, kClientSize}) {
    SCOPED_TRACE(client.cx);
    ResizeClient(form->Handle(), client);
    for (std::size_t k = 0; k < kControls.size(); ++k) {
      const ControlLayout& layout = kControls[k];
      const RECT now = PlaceInParent(form->Control(static_cast<ControlId>(layout.id)));
      if (layout.anchor == Anchor::kBottom) {
        const RECT expected = {0, client.cy - layout.place.height, client.cx, client.cy};
        EXPECT_TRUE(EqualRect(&now, &expected)) << "control " << layout.id;
      } else {
        EXPECT_TRUE(EqualRect(&now, &before[k])) << "control " << layout.id << " moved";
      }
    }
  }
}

// The pixels of a rectangle of the window's client area as they are shown, controls included,
// that are not `colour`.
int PixelsOtherThan(HWND form, const RECT& area, COLORREF colour) {
  // Without DCX_USESTYLE the window's WS_CLIPCHILDREN does not clip: the controls' paint shows.
  const HDC dc = GetDCEx(form, nullptr, DCX_CACHE);
  int other = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) other += GetPixel(dc, x, y) != colour;
  }
  ReleaseDC(form, dc);
  return other;
}

// Made small, the window lays the usage box over the lower part of the input box, which stands
// above it. However the two repaint, the input box stays whole: none of the usage box's paint
// shows through it.
TEST(MainWindowPaint, ControlOnTopStaysWholeWhereControlsOverlap) {
  const auto form = ShowMainWindow();
  ResizeClient(form->Handle(), {500, 230});
  const HWND input = form->Control(kMmo1);
  const HWND usage = form->Control(kMmo3);
  RECT inside;
  GetClientRect(input, &inside);
  MapWindowPoints(input, form->Handle(), reinterpret_cast<POINT*>(&inside), 2);
  const RECT usage_place = PlaceInParent(usage);
  RECT overlap;
  ASSERT_TRUE(IntersectRect(&overlap, &inside, &usage_place)) << "the boxes do not overlap";
  const COLORREF background = GetSysColor(COLOR_WINDOW);

  // Rows typed into the input box repaint it; the usage box repaints after it, as on a resize.
  SetFocus(input);
  for (const wchar_t c : std::wstring(L"1,2\r3,4")) SendMessageW(input, WM_CHAR, c, 1);
  UpdateWindow(input);
  RedrawWindow(usage, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_EQ(PixelsOtherThan(form->Handle(), overlap, background), 0);

  // The usage box shows its text where nothing stands above it.
  const RECT beside = {inside.right + 20, usage_place.top, usage_place.right, usage_place.bottom};
  EXPECT_GT(PixelsOtherThan(form->Handle(), beside, GetSysColor(COLOR_BTNFACE)), 0);
}

}  // namespace
}  // namespace batchcalc::win
