/*
 * Looks the class up by module and name before registering; one already there stays as it is, even
 * if other fields differ.
 */
#include "win/window_class.h"

#include "win/windows_error.h"

namespace batchcalc::win {

void RegisterWindowClassOnce(const WNDCLASSEXW& window_class) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(window_class.hInstance, window_class.lpszClassName, &existing)) return;
  if (RegisterClassExW(&window_class) == 0) ThrowLastError("RegisterClassExW");
}

}  // namespace batchcalc::win
