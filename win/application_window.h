#pragma once

#include <windows.h>

#include <string>

#include "win/unique_handles.h"
#include "win/window_class.h"

namespace batchcalc::win {

// The program's entry in the task bar: a window of no size, titled with the application title,
// that owns the main window. Minimising the program minimises it, which hides the main window;
// restoring it from the task bar brings the main window back.
class ApplicationWindow {
 public:
  ApplicationWindow(HINSTANCE instance, const std::wstring& title);
  ApplicationWindow(const ApplicationWindow&) = delete;
  ApplicationWindow& operator=(const ApplicationWindow&) = delete;

  HWND Handle() const { return window_.get(); }

  // The window that the task-bar entry stands for, once it exists.
  void SetMainWindow(HWND main_window) { main_window_ = main_window; }

  // Puts the entry in the task bar without taking the focus.
  void Show() const { ShowWindow(Handle(), SW_SHOWNOACTIVATE); }

  // Hides the main window and minimises the entry with `show_command`, SW_MINIMIZE or
  // SW_SHOWMINNOACTIVE. Restoring the entry shows the main window again.
  void Minimise(int show_command) const;

 private:
  friend struct MessageRouter<ApplicationWindow>;
  void Attach(HWND window) { window_.reset(window); }
  // The window is being destroyed by the system: it must not be destroyed again.
  void Detach() { static_cast<void>(window_.release()); }
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);

  HWND main_window_ = nullptr;
  UniqueWindow window_;
};

}  // namespace batchcalc::win
