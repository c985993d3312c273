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
  bool text_box;
};

KindTraits TraitsOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::kLabel:
      return {L"STATIC", SS_LEFT | SS_NOPREFIX, false};
    case ControlKind::kMultiLineBox:
      return {L"EDIT", WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, true};
    case ControlKind::kOneLineBox:
      return {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, true};
    case ControlKind::kButton:
      break;
  }
  return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, false};
}

void SizeToCaption(HWND label) {
  const std::wstring caption = WindowText(label);
  const WindowDc dc(label);
  const SelectedObject font(dc.Get(),
                            reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
  RECT extent = {0, 0, 0, 0};
  DrawTextW(dc.Get(), caption.c_str(), static_cast<int>(caption.size()), &extent,
            DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  // A link's underline may fall below the caption's line: the label takes it in.
  const int height =
      std::max(static_cast<int>(extent.bottom - extent.top), UnderlineBottom(dc.Get()));
  SetWindowPos(label, nullptr, 0, 0, extent.right - extent.left, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void CreateMainControls(HWND form, HINSTANCE instance, const WindowFonts& fonts) {
  const std::wstring host = MakerHost();
  const std::wstring usage = UsageText(instance);
  for (const ControlLayout& layout : kControls) {
    const KindTraits traits = TraitsOf(layout.kind);
    const wchar_t* text = layout.text_source == TextSource::kMakerHost ? host.c_str()
                          : layout.text_source == TextSource::kUsage   ? usage.c_str()
                                                                       : layout.text;
    const Place& place = layout.place;
    // A small window lays the usage box over the input box: each control paints only where no
    // control above it stands, so the one on top stays whole.
    const HWND control = CreateWindowExW(
        layout.ex_style, traits.window_class, text,
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | traits.style | layout.style, place.left,
        place.top, place.width, place.height, form,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout.id)), instance, nullptr);
    if (control == nullptr) ThrowLastError("CreateWindowExW");
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.For(layout.id)), FALSE);
    if (layout.size_to_caption) SizeToCaption(control);
    // The boxes take any amount of text: 0 lifts the limit.
    if (traits.text_box) SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
  }
}

}  // namespace batchcalc::win
