/*
 * Gives the program a zero-size popup window that stands for it on the task bar and hands focus,
 * closing and restoring on to main_window_. WindowProc ties the handle to its object during
 * WM_NCCREATE, HandleMessage then answers the messages, and WM_NCDESTROY undoes the tie. While
 * main_window_ is null, system commands get default handling.
 */
#include "app/application_window.h"

#include "app/windows_error.h"

namespace batchcalc::win {

namespace {

constexpr wchar_t kWindowClass[] = L"TApplication";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // Registering the same class name twice in one module fails, so a later window reuses the class.
  if (GetClassInfoExW(instance, kWindowClass, &existing)) return;
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = kWindowClass;
  if (RegisterClassExW(&window_class) == 0) ThrowLastError("RegisterClassExW");
}

}  // namespace

ApplicationWindow::ApplicationWindow(HINSTANCE instance, const std::wstring& title) {
  RegisterWindowClass(instance, WindowProc);
  // Size 0 by 0 with its corner at mid-screen, (960, 540) on a 1920x1080 screen. Passing `this`
  // lets WindowProc find the object before this call returns.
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

LRESULT CALLBACK ApplicationWindow::WindowProc(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<ApplicationWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    // Stored before the first HandleMessage call, which works on Handle() while CreateWindowExW is
    // still running.
    self->window_.reset(window);
  }
  auto* self = reinterpret_cast<ApplicationWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages can arrive before WM_NCCREATE has stored the pointer, or after WM_NCDESTROY has
  // cleared it.
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  return self->HandleMessage(message, wparam, lparam);
}

LRESULT ApplicationWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  // Copied up front because WM_NCDESTROY releases window_ while the default procedure still needs
  // the handle.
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
        // Posted, not sent, so this handler returns before the main window starts to close.
        PostMessageW(main_window_, WM_CLOSE, 0, 0);
        return 0;
      }
      if ((wparam & 0xFFF0) == SC_RESTORE) {
        // Restores this window first, then shows the main window that Minimise hid. Returning here
        // keeps the default procedure from running twice.
        DefWindowProcW(window, message, wparam, lparam);
        ShowWindow(main_window_, SW_SHOW);
        return 0;
      }
      break;
    case WM_NCDESTROY:
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      // The system is already destroying the window, so ownership is given up without destroying
      // it again.
      window_.release();
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace batchcalc::win
