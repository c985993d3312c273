/*
 * Pairs GetDC with ReleaseDC; a failed GetDC throws, so the destructor never sees a null context.
 */
#include "win/unique_handles.h"

#include "win/windows_error.h"

namespace batchcalc::win {

WindowDc::WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {
  if (dc_ == nullptr) throw WindowsError("GetDC", ERROR_DC_NOT_FOUND);
}

WindowDc::~WindowDc() { ReleaseDC(window_, dc_); }

}  // namespace batchcalc::win
