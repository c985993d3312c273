/*
 * Builds the main window's child controls from the rows of kControls. TraitsOf turns a row's kind
 * into a window class and styles, and the control is created at the row's place. Its font must be
 * set before SizeToCaption runs, because that measures the caption in the font the control
 * reports. FindLayout goes the other way, from an identifier back to its row.
 */
#include "win/main_controls.h"

#include <algorithm>
#include <string>

#include "win/main_layout.h"
#include "win/main_texts.h"
#include "win/unique_handles.h"
#include "win/window_text.h"
#include "win/windows_error.h"

namespace batchcalc::win {

namespace {

struct KindTraits {
  const wchar_t* window_class;
  DWORD style;
  DWORD ex_style;
  // When set, the width and height in the table are provisional: SizeToCaption replaces them.
  bool sized_to_caption;
  bool text_box;
};

KindTraits TraitsOf(ControlKind kind) {
  constexpr DWORD kLabel = SS_LEFT | SS_NOPREFIX;
  constexpr DWORD kMultiLine = WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
  switch (kind) {
    case ControlKind::kLabel:
    case ControlKind::kFor:
      return {L"STATIC", kLabel, 0, true, false};
    case ControlKind::kLink:
      // Without SS_NOTIFY a static control sends its parent no clicks.
      return {L"STATIC", kLabel | SS_NOTIFY, 0, true, false};
    case ControlKind::kRows:
      return {L"EDIT", kMultiLine | WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
              false, true};
    // With no ES_AUTOHSCROLL a multi-line box wraps its lines at its own width.
    case ControlKind::kLines:
      return {L"EDIT", kMultiLine | WS_VSCROLL, WS_EX_CLIENTEDGE, false, true};
    case ControlKind::kFormula:
      return {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | ES_UPPERCASE, WS_EX_CLIENTEDGE, false, true};
    case ControlKind::kUsage:
      return {L"EDIT", kMultiLine | ES_READONLY, 0, false, true};
    case ControlKind::kButton:
      break;
  }
  return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, false, false};
}

void SizeToCaption(HWND label) {
  const std::wstring caption = WindowText(label);
  const WindowDc dc(label);
  const SelectedObject font(dc.Get(),
                            reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
  // DT_CALCRECT draws nothing and only grows this rectangle to the caption's size; DT_NOPREFIX
  // matches SS_NOPREFIX, so an "&" is measured as it is shown.
  RECT extent = {0, 0, 0, 0};
  DrawTextW(dc.Get(), caption.c_str(), static_cast<int>(caption.size()), &extent,
            DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  // A link's underline may fall below the caption's line: the label takes it in.
  const int height =
      std::max(static_cast<int>(extent.bottom - extent.top), UnderlineBottom(dc.Get()));
  // SWP_NOMOVE ignores the two zeros, so the label keeps its top left corner.
  SetWindowPos(label, nullptr, 0, 0, extent.right - extent.left, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

const ControlLayout* FindLayout(int id) {
  // The identifiers follow one another in the table's order.
  const auto index = static_cast<std::size_t>(id - kFirstControlId);
  // With the first identifier at 100, 103 gives index 3, while 99 is refused before its wrapped
  // index could be used.
  return id >= kFirstControlId && index < kControls.size() ? &kControls[index] : nullptr;
}

void CreateMainControls(HWND form, HINSTANCE instance, const WindowFonts& fonts) {
  // Both strings must outlive the loop, as `text` only borrows their buffers.
  const std::wstring host = MakerHost();
  const std::wstring usage = UsageText(instance);
  for (const ControlLayout& layout : kControls) {
    const KindTraits traits = TraitsOf(layout.kind);
    const wchar_t* text = layout.kind == ControlKind::kLink    ? host.c_str()
                          : layout.kind == ControlKind::kUsage ? usage.c_str()
                                                               : layout.text;
    const Place& place = layout.place;
    // A small window lays the usage box over the input box: each control paints only where no
    // control above it stands, so the one on top stays whole.
    const HWND control = CreateWindowExW(traits.ex_style, traits.window_class, text,
                                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | traits.style,
                                         place.left, place.top, place.width, place.height, form,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout.id)),
                                         instance, nullptr);
    // Controls made before a failure remain children of `form` and go when it is destroyed.
    if (control == nullptr) ThrowLastError("CreateWindowExW");
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.For(layout)), FALSE);
    if (traits.sized_to_caption) SizeToCaption(control);
    // The boxes take any amount of text: 0 lifts the limit.
    if (traits.text_box) SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
  }
}

}  // namespace batchcalc::win
