#pragma once

#include <windows.h>

#include <array>

namespace batchcalc::win {

// The main window's class, by which other programs find the window.
inline constexpr wchar_t kMainWindowClass[] = L"TForm_main";

// Control identifiers start above IDOK and IDCANCEL, which the dialog keyboard sends for Enter
// and Esc: no control answers to those, so there is no default and no cancel button.
inline constexpr int kFirstControlId = 100;

// A control's place in the client area, in pixels.
struct Place {
  int left;
  int top;
  int width;
  int height;
};

// What a control is, with how it looks and behaves (res/main_window.txt says more).
enum class ControlKind {
  kLabel,    // a caption, as large as its text
  kFor,      // the caption of the control after it
  kLink,     // the maker's web address, underlined; a click runs lbl3Click
  kRows,     // the input box: lines never wrap, both scroll bars
  kLines,    // the output box: lines wrap, vertical scroll bar
  kFormula,  // the one-line formula box, which upper-cases letters
  kUsage,    // the read-only usage box with the usage text of the program's resources
  kButton,
};

enum class Anchor {
  kNone,    // stays where it is
  kBottom,  // keeps its height on the bottom edge, as wide as the client area
};

// The system's window-text colour, for a control of no colour of its own.
inline constexpr COLORREF kSystemTextColour = CLR_INVALID;

struct ControlLayout {
  int id;
  ControlKind kind;
  const wchar_t* text;
  // A label's size is that of its caption as it is meant to look: labels take the size of their
  // caption in their font.
  Place place;
  COLORREF colour;
  LONG weight;
  Anchor anchor;
};

// The layout of the control `id` among kControls; null for any other identifier.
const ControlLayout* FindLayout(int id);

}  // namespace batchcalc::win

// ControlId, the identifiers of the controls (kLabel1, kMmo1, ...); kClientSize; kControls, in the
// order of creation, which is the tab order of the controls that take the focus. Made from
// res/main_window.txt.
#include "main_window_controls.h"
