#include <windows.h>

// Needs the types of windows.h, so it stays in a group of its own after it.
#include <commctrl.h>

#include <exception>
#include <string>

#include "win/app_title.h"
#include "win/error_box.h"
#include "win/main_window.h"
#include "win/message_loop.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  using namespace batchcalc::win;
  std::wstring title;
  try {
    title = ApplicationTitle();
    // Loads the visual-style controls that the manifest asks for.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    TForm_main form(instance, title);
    form.Show(show_command);
    return RunMessageLoop(form);
  } catch (const std::exception& error) {
    ShowErrorBox(nullptr, error.what(), title);
    return 1;
  }
}
