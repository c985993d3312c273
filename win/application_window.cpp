#include "win/application_window.h"

#include "win/program_icon.h"
#include "win/window_class.h"
#include "win/windows_error.h"

namespace batchcalc::win {

namespace {

constexpr wchar_t kWindowClass[] = L"TApplication";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;

}  // namespace

ApplicationWindow::ApplicationWindow(HINSTANCE instance, const std::wstring& title) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = MessageRouter<ApplicationWindow>::WindowProc;
  window_class.hInstance = instance;
  window_class.lpszClassName = kWindowClass;
  // The task bar and Alt+Tab show the icon of the window that stands for the program.
  SetProgramIcons(window_class);
  RegisterWindowClassOnce(window_class);
  if (CreateWindowExW(0, kWindowClass, title.c_str(), kStyle, GetSystemMetrics(SM_CXSCREEN) / 2,
                      GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr, instance,
                      this) == nullptr) {
    ThrowLastError("CreateWindowExW");
  }
}

void ApplicationWindow::Minimise(int show_command) const {
  // Hidden by hand: not every system hides owned windows with their minimised owner.
  if (main_window_ != nullptr) ShowWindow(main_window_, SW_HIDE);
  ShowWindow(Handle(), show_command);
}

LRESULT ApplicationWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND window = Handle();
  switch (message) {
    case WM_SETFOCUS:
      // Restored from the task bar: the user meant the main window.
      if (main_window_ != nullptr && IsWindowVisible(main_window_) &&
          IsWindowEnabled(main_window_)) {
        SetFocus(main_window_);
      }
      return 0;
    case WM_SYSCOMMAND:
      if (main_window_ == nullptr) break;
      // Closing the task-bar entry closes the program as the main window's close button does.
      if ((wparam & 0xFFF0) == SC_CLOSE) {
        PostMessageW(main_window_, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
      }
      if ((wparam & 0xFFF0) == SC_RESTORE) {
        DefWindowProcW(window, message, wparam, lparam);
        ShowWindow(main_window_, SW_SHOW);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace batchcalc::win
