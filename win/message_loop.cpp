#include "win/message_loop.h"

#include "win/main_window.h"
#include "win/windows_error.h"

namespace batchcalc::win {

namespace {

bool KeyDown(int virtual_key) { return (GetKeyState(virtual_key) & 0x8000) != 0; }

bool IsTabFor(HWND form, const MSG& message) {
  return message.message == WM_KEYDOWN && message.wParam == VK_TAB && !KeyDown(VK_CONTROL) &&
         !KeyDown(VK_MENU) && (message.hwnd == form || IsChild(form, message.hwnd));
}

bool IsEnterOnButtonOf(HWND form, const MSG& message) {
  constexpr LRESULT kPushButton = DLGC_UNDEFPUSHBUTTON | DLGC_DEFPUSHBUTTON;
  return message.message == WM_KEYDOWN && message.wParam == VK_RETURN &&
         IsChild(form, message.hwnd) &&
         (SendMessageW(message.hwnd, WM_GETDLGCODE, 0, 0) & kPushButton) != 0;
}

}  // namespace

void DispatchToForm(HWND form, const MSG& message) {
  if (form != nullptr && IsTabFor(form, message)) {
    // The window moves the focus itself. The dialog keyboard would, in a window that is no
    // dialog, leave a push button reached by Tab the default one, which Enter in a box would
    // then press.
    SendMessageW(form, WM_NEXTDLGCTL, KeyDown(VK_SHIFT) ? TRUE : FALSE, 0);
    return;
  }
  if (form != nullptr && IsEnterOnButtonOf(form, message)) {
    // Enter presses the push button that has the focus, as in a dialog. There is no default
    // button, so Enter anywhere else presses none.
    const HWND button = message.hwnd;
    SendMessageW(form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    return;
  }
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
