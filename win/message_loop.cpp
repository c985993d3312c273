#include "win/message_loop.h"

#include "win/main_window.h"
#include "win/windows_error.h"

namespace batchcalc::win {

void DispatchToForm(HWND form, const MSG& message) {
  if (form != nullptr && IsDialogMessageW(form, const_cast<MSG*>(&message))) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

int RunMessageLoop(const TForm_main& form) {
  MSG message;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got == -1) ThrowLastError("GetMessageW");
    DispatchToForm(form.Handle(), message);
  }
}

}  // namespace batchcalc::win
