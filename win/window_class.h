#pragma once

#include <windows.h>

namespace batchcalc::win {

// Registers `window_class` unless a class of its name is registered already, so that a window,
// or each of many tests, can be built again. Throws WindowsError when registering fails.
void RegisterWindowClassOnce(const WNDCLASSEXW& window_class);

// The window procedure of windows that each belong to one object. The object passes itself as
// CreateWindowExW's last argument; it is kept in GWLP_USERDATA, handed its window on WM_NCCREATE
// through Attach(HWND) and every message through HandleMessage(message, wparam, lparam), which
// clears GWLP_USERDATA on WM_NCDESTROY.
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
    return owner->HandleMessage(message, wparam, lparam);
  }
};

}  // namespace batchcalc::win
