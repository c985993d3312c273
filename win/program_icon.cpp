/*
 * Loads one icon resource at two sizes into a window class whose hInstance must already be set.
 */
#include "win/program_icon.h"

#include "res/resource.h"

namespace batchcalc::win {

void SetProgramIcons(WNDCLASSEXW& window_class) {
  const HINSTANCE module = window_class.hInstance;
  // With LR_DEFAULTSIZE the zero sizes mean the system's large icon size, SM_CXICON by SM_CYICON.
  window_class.hIcon = static_cast<HICON>(
      LoadImageW(module, MAKEINTRESOURCEW(IDI_MAIN), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  window_class.hIconSm = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(IDI_MAIN),
                                                       IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                       GetSystemMetrics(SM_CYSMICON), 0));
}

}  // namespace batchcalc::win
