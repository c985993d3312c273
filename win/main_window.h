#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "win/application_window.h"
#include "win/main_layout.h"
#include "win/unique_handles.h"
#include "win/window_class.h"
#include "win/window_fonts.h"

namespace batchcalc::win {

// The main window: input box, output box, formula box, three buttons and the maker's labels.
// It owns its controls and fonts; closing it ends the message loop.
class TForm_main {
 public:
  // Opens a target the way OpenTarget does; tests put a recorder in its place.
  using Opener =
      std::function<bool(std::wstring_view target, std::wstring_view parameters, int show_command)>;

  // Builds the window and its controls, hidden, centred on the desktop. `application_title` names
  // the program in the error box.
  TForm_main(HINSTANCE instance, std::wstring application_title);
  TForm_main(const TForm_main&) = delete;
  TForm_main& operator=(const TForm_main&) = delete;

  // Null once the window has been closed.
  HWND Handle() const { return window_.get(); }
  HWND Control(ControlId id) const { return GetDlgItem(Handle(), id); }

  // Shows the window for the first time, honouring the program's start-up show command.
  void Show(int start_show_command);
  void SetOpener(Opener opener) { opener_ = std::move(opener); }

  void btn1Click();
  void btn2Click();
  void btn3Click();
  void lbl3Click();

 private:
  friend struct MessageRouter<TForm_main>;
  void Attach(HWND window) { window_.reset(window); }
  void Detach();
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);

  // The input box's own messages, before the box handles them.
  static LRESULT CALLBACK InputBoxProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam,
                                       UINT_PTR id, DWORD_PTR form);
  // Runs a handler of the user's action; an error that ends it is shown in the error box.
  void Guarded(const std::function<void()>& handler);

  void OnActivate(WPARAM wparam);
  void OnCommand(WPARAM wparam);
  LRESULT OnCtlColorStatic(HDC dc, HWND control);
  void OnNextDlgCtl(WPARAM wparam, LPARAM lparam);
  HWND NextFocus(WPARAM wparam, LPARAM lparam) const;
  bool OnSetCursor(HWND under_cursor);
  void OnSize(int width, int height);
  bool OnSysCommand(WPARAM wparam);

  void Close();
  // Reads the boxes into `input` and the formula, runs the batch and shows its lines in the
  // output box; returns the error that stopped the run, if one did.
  std::exception_ptr ComputeIntoOutputBox(std::string& input);
  // Replaces the output box's text and puts the caret after it, scrolled into view.
  void ShowOutput(std::wstring_view text);
  // Focuses the input box with the characters [start, end) selected and scrolled into view.
  void SelectInputRow(std::size_t start, std::size_t end);

  HINSTANCE instance_;
  std::wstring application_title_;
  // Owns the main window, so the task bar shows the application title rather than the caption.
  ApplicationWindow application_;
  Opener opener_;
  WindowFonts fonts_;
  // Declared after the fonts, so the controls are gone before their fonts are deleted.
  UniqueWindow window_;
  HWND last_focus_ = nullptr;
};

}  // namespace batchcalc::win
