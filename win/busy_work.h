#pragma once

#include <windows.h>

#include <string>

namespace batchcalc::win {

// Work of the window's own thread over the user's rows, which handles no messages meanwhile: for
// the scope the pointer is the busy pointer and the caption says that the window is at work, and
// the window is painted first, so that the button just clicked is seen released rather than stuck
// down while the work lasts.
class BusyWork {
 public:
  explicit BusyWork(HWND window);
  ~BusyWork();
  BusyWork(const BusyWork&) = delete;
  BusyWork& operator=(const BusyWork&) = delete;

  // What the caption gains while the work lasts.
  static constexpr wchar_t kCaptionSuffix[] = L" - 正在处理…";

 private:
  HWND window_;
  std::wstring caption_;
  HCURSOR previous_;
};

}  // namespace batchcalc::win
