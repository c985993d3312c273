#pragma once

#include <windows.h>

namespace batchcalc::win {

// Work of the window's own thread over the user's rows, which handles no messages meanwhile: for
// the scope the pointer is the busy pointer, and the window is painted first, so that the button
// just clicked is seen released rather than stuck down while the work lasts.
class BusyWork {
 public:
  explicit BusyWork(HWND window);
  ~BusyWork();
  BusyWork(const BusyWork&) = delete;
  BusyWork& operator=(const BusyWork&) = delete;

 private:
  HCURSOR previous_;
};

}  // namespace batchcalc::win
