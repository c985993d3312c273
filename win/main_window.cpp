#include "win/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <exception>
#include <new>
#include <string>

#include "batch/batch_run.h"
#include "batch/box_batch.h"
#include "version.h"
#include "wide/wide_text.h"
#include "win/box_paste.h"
#include "win/busy_work.h"
#include "win/error_box.h"
#include "win/main_controls.h"
#include "win/main_texts.h"
#include "win/open_target.h"
#include "win/placement.h"
#include "win/program_icon.h"
#include "win/window_class.h"
#include "win/window_colours.h"
#include "win/window_text.h"
#include "win/windows_error.h"

namespace batchcalc::win {

namespace {

constexpr wchar_t kCaption[] = L"" BATCHCALC_TITLE;
constexpr DWORD kFrameStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kFrameExStyle = 0;

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  SetProgramIcons(window_class);
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  window_class.lpszClassName = kMainWindowClass;
  RegisterWindowClassOnce(window_class);
}

}  // namespace

TForm_main::TForm_main(HINSTANCE instance, std::wstring application_title)
    : instance_(instance),
      application_title_(std::move(application_title)),
      application_(instance, application_title_),
      opener_(OpenTarget) {
  RegisterWindowClass(instance_, MessageRouter<TForm_main>::WindowProc);
  RECT frame = {0, 0, kClientSize.cx, kClientSize.cy};
  if (!AdjustWindowRectEx(&frame, kFrameStyle, FALSE, kFrameExStyle)) {
    ThrowLastError("AdjustWindowRectEx");
  }
  const SIZE size = {frame.right - frame.left, frame.bottom - frame.top};
  const POINT origin = CentredOrigin(VirtualDesktop(), size);
  // WM_NCCREATE hands the new window to window_.
  if (CreateWindowExW(kFrameExStyle, kMainWindowClass, kCaption, kFrameStyle, origin.x, origin.y,
                      size.cx, size.cy, application_.Handle(), nullptr, instance_,
                      this) == nullptr) {
    ThrowLastError("CreateWindowExW");
  }
  application_.SetMainWindow(Handle());
  CreateMainControls(Handle(), instance_, fonts_);
  // Ctrl+V and the box's own paste come as WM_PASTE: they paste rows as 粘贴数据 does.
  if (!SetWindowSubclass(Control(kMmo1), InputBoxProc, 0, reinterpret_cast<DWORD_PTR>(this))) {
    ThrowLastError("SetWindowSubclass");
  }
}

LRESULT CALLBACK TForm_main::InputBoxProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam,
                                          UINT_PTR, DWORD_PTR form) {
  if (message == WM_PASTE) {
    reinterpret_cast<TForm_main*>(form)->Guarded([box] {
      const BusyWork busy(GetParent(box));
      PasteRows(box);
    });
    return 0;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(box, InputBoxProc, 0);
  return DefSubclassProc(box, message, wparam, lparam);
}

void TForm_main::Show(int start_show_command) {
  application_.Show();
  const int show_command = FirstShowCommand(start_show_command);
  if (show_command == SW_SHOWMINNOACTIVE) {
    // Started minimised: only the task-bar entry, until the user restores it.
    application_.Minimise(SW_SHOWMINNOACTIVE);
  } else {
    ShowWindow(Handle(), show_command);
  }
  UpdateWindow(Handle());
}

void TForm_main::btn1Click() {
  const BusyWork busy(Handle());
  const HWND box = Control(kMmo1);
  // Replacing the whole text as a selection lets the box's undo bring back the rows it held.
  SendMessageW(box, EM_SETSEL, 0, -1);
  PasteRows(box);
}

void TForm_main::btn2Click() {
  const BusyWork busy(Handle());
  const HWND box = Control(kMmo2);
  SendMessageW(box, EM_SETSEL, 0, -1);
  SendMessageW(box, WM_COPY, 0, 0);
}

void TForm_main::btn3Click() {
  std::string input;
  const std::exception_ptr failure = ComputeIntoOutputBox(input);
  if (!failure) return;
  try {
    std::rethrow_exception(failure);
  } catch (const UnreadableRow& row) {
    // Among many rows the field alone does not tell where to look: once the box is closed, the
    // row that stopped the run is shown in the input box.
    ShowErrorBox(Handle(), row.box_message, application_title_);
    const std::string_view text = input;
    const std::size_t start = wide::ToWide(text.substr(0, row.line_offset)).size();
    SelectInputRow(start,
                   start + wide::ToWide(text.substr(row.line_offset, row.line_length)).size());
  }
}

// The window is busy while it computes, not while the user reads the error box that follows.
std::exception_ptr TForm_main::ComputeIntoOutputBox(std::string& input) {
  const BusyWork busy(Handle());
  input = wide::ToUtf8(WindowText(Control(kMmo1)));
  const std::string formula = wide::ToUtf8(WindowText(Control(kEdt1)));
  std::string output;
  std::exception_ptr failure;
  try {
    RunBatchOnBoxText(input, formula, output);
  } catch (...) {
    failure = std::current_exception();
  }
  // The rows computed before a failing one stay in the output box. The user is told of the
  // first error: a row's error outranks a box that could not take the lines before it.
  try {
    ShowOutput(wide::ToWide(output));
  } catch (...) {
    // The box may still hold the last run's lines, or part of this run's: none of them stay.
    SetWindowTextW(Control(kMmo2), L"");
    if (!failure) throw;
  }
  return failure;
}

void TForm_main::SelectInputRow(std::size_t start, std::size_t end) {
  const HWND box = Control(kMmo1);
  // Also where a later activation of the window puts the focus back.
  last_focus_ = box;
  SetFocus(box);
  // The caret at the row's start, so that a row wider than the box shows its first fields.
  SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(end), static_cast<LPARAM>(start));
  SendMessageW(box, EM_SCROLLCARET, 0, 0);
}

void TForm_main::ShowOutput(std::wstring_view text) {
  const HWND box = Control(kMmo2);
  ReplaceWindowText(box, text);
  // One WM_SETTEXT for speed, then the caret and the view where appending line by line leaves
  // them: after the last line.
  const auto end = static_cast<WPARAM>(text.size());
  SendMessageW(box, EM_SETSEL, end, static_cast<LPARAM>(end));
  SendMessageW(box, EM_SCROLLCARET, 0, 0);
}

void TForm_main::lbl3Click() { opener_(L"http://" + MakerHost(), L"", SW_SHOWNORMAL); }

LRESULT TForm_main::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND window = Handle();
  switch (message) {
    case WM_ACTIVATE:
      OnActivate(wparam);
      return 0;
    case WM_CLOSE:
      // Only the user's close command closes the window (see OnSysCommand). A multi-line box
      // posts WM_CLOSE to its parent on Esc once the dialog keyboard has seen it, and that
      // must not throw away the user's rows.
      return 0;
    case WM_COMMAND:
      OnCommand(wparam);
      return 0;
    case WM_CTLCOLORSTATIC:
      return OnCtlColorStatic(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case WM_NEXTDLGCTL:
      OnNextDlgCtl(wparam, lparam);
      return 0;
    case WM_SETCURSOR:
      if (OnSetCursor(reinterpret_cast<HWND>(wparam))) return TRUE;
      break;
    case WM_SYSCOMMAND:
      if (OnSysCommand(wparam)) return 0;
      break;
    case WM_SIZE:
      OnSize(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void TForm_main::OnActivate(WPARAM wparam) {
  if (LOWORD(wparam) == WA_INACTIVE) {
    const HWND focus = GetFocus();
    if (focus != nullptr && IsChild(Handle(), focus)) last_focus_ = focus;
    return;
  }
  // The first activation puts the focus on the first box of the tab order; later ones give it
  // back where the user left it.
  SetFocus(last_focus_ != nullptr ? last_focus_ : Control(kMmo1));
}

bool TForm_main::OnSysCommand(WPARAM wparam) {
  switch (wparam & 0xFFF0) {
    case SC_MINIMIZE:
      // The program minimises as a whole, through its task-bar entry, which owns this window.
      application_.Minimise(SW_MINIMIZE);
      return true;
    case SC_CLOSE:
      // The close button, the system menu, Alt+F4 and the task-bar entry. While the error box
      // is open this window is disabled and the request waits for OK.
      if (IsWindowEnabled(Handle())) Close();
      return true;
    default:
      return false;
  }
}

void TForm_main::Close() {
  DestroyWindow(Handle());
  PostQuitMessage(0);
}

void TForm_main::OnCommand(WPARAM wparam) {
  // Buttons and the link label send their clicks with the same code.
  static_assert(BN_CLICKED == STN_CLICKED);
  if (HIWORD(wparam) != BN_CLICKED) return;
  Guarded([this, id = LOWORD(wparam)] {
    switch (id) {
      case kBtn1:
        btn1Click();
        break;
      case kBtn2:
        btn2Click();
        break;
      case kBtn3:
        btn3Click();
        break;
      case kLbl3:
        lbl3Click();
        break;
      default:
        break;
    }
  });
}

void TForm_main::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::bad_alloc&) {
    ShowErrorBox(Handle(), kOutOfMemoryMessage, application_title_);
  } catch (const std::exception& error) {
    ShowErrorBox(Handle(), error.what(), application_title_);
  }
}

LRESULT TForm_main::OnCtlColorStatic(HDC dc, HWND control) {
  return reinterpret_cast<LRESULT>(ColourStatic(dc, GetDlgCtrlID(control)));
}

void TForm_main::Detach() {
  // Destroyed by the system with its controls: neither may be destroyed or focused again.
  static_cast<void>(window_.release());
  last_focus_ = nullptr;
}

void TForm_main::OnNextDlgCtl(WPARAM wparam, LPARAM lparam) {
  // Tab, Shift+Tab and the arrow keys over a button come here; a plain window does not move the
  // focus by itself as a dialog does.
  const HWND next = NextFocus(wparam, lparam);
  if (next == nullptr) return;
  // As in a dialog, a text box entered by the keyboard has its text selected.
  if ((SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
    SendMessageW(next, EM_SETSEL, 0, -1);
  }
  SetFocus(next);
}

HWND TForm_main::NextFocus(WPARAM wparam, LPARAM lparam) const {
  const HWND focus = GetFocus();
  if (LOWORD(lparam) == 0) return GetNextDlgTabItem(Handle(), focus, wparam != 0 ? TRUE : FALSE);
  const auto target = reinterpret_cast<HWND>(wparam);
  if ((GetWindowLongPtrW(target, GWL_STYLE) & WS_TABSTOP) != 0) return target;
  // An arrow key names the neighbour in creation order, which may be a label: labels take no
  // focus, so the key moves on to the next control of the tab order in that direction.
  const bool backwards = GetNextDlgGroupItem(Handle(), focus, TRUE) == target;
  return GetNextDlgTabItem(Handle(), focus, backwards ? TRUE : FALSE);
}

bool TForm_main::OnSetCursor(HWND under_cursor) {
  if (under_cursor != Control(kLbl3)) return false;
  SetCursor(LoadCursorW(nullptr, IDC_HAND));
  return true;
}

void TForm_main::OnSize(int width, int height) {
  for (const ControlLayout& layout : kControls) {
    const HWND control = Control(static_cast<ControlId>(layout.id));
    if (layout.anchor != Anchor::kBottom || control == nullptr) continue;
    MoveWindow(control, 0, height - layout.place.height, width, layout.place.height, TRUE);
  }
}

}  // namespace batchcalc::win
