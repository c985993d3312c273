#pragma once

#include <windows.h>

namespace batchcalc::win {

// Registers `window_class` unless a class of its name is registered already, so that a window,
// or each of many tests, can be built again. Throws WindowsError when registering fails.
void RegisterWindowClassOnce(const WNDCLASSEXW& window_class);

// The window procedure of windows that each belong to one object. The object passes itself as
// CreateWindowExW's last argument; it is kept in GWLP_USERDATA, handed its window on WM_NCCREATE
// through Attach(HWND) and every message through HandleMessage(message, wparam, lparam). On
// WM_NCDESTROY, the window's last message, the object lets go of its window through Detach()
// and GWLP_USERDATA is cleared. No exception leaves it: one may not cross the system's frames.
template <class Owner>
struct MessageRouter {
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
      owner->Attach(window);
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (owner == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    if (message == WM_NCDESTROY) {
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      owner->Detach();
      return DefWindowProcW(window, message, wparam, lparam);
    }
    try {
      return owner->HandleMessage(message, wparam, lparam);
    } catch (...) {
      // What a handler could not even report, such as an error box without memory for its
      // text: the message ends here and the window goes on as it stands.
      MessageBeep(MB_ICONERROR);
      return 0;
    }
  }
};

}  // namespace batchcalc::win
