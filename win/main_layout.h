#pragma once

#include <windows.h>

#include <array>

namespace batchcalc::win {

// Control identifiers of the main window. They start above IDOK and IDCANCEL, which the dialog
// keyboard sends for Enter and Esc: no control answers to those, so there is no default and no
// cancel button.
enum ControlId : int {
  kLabel1 = 100,
  kLabel2,
  kMmo1,
  kMmo2,
  kLbl2,
  kLbl3,
  kLbl5,
  kLbl4,
  kBtn1,
  kBtn2,
  kLbl1,
  kEdt1,
  kMmo3,
  kBtn3,
};

// The main window's class, by which other programs find the window.
inline constexpr wchar_t kMainWindowClass[] = L"TForm_main";

inline constexpr SIZE kClientSize = {715, 450};
// The usage box spans the client area's width on its bottom edge.
inline constexpr int kMmo3Height = 68;

// A control's place in the client area, in pixels.
struct Place {
  int left;
  int top;
  int width;
  int height;
};

enum class ControlKind {
  kLabel,
  kMultiLineBox,
  kOneLineBox,
  kButton,
};

enum class TextSource {
  kOwn,        // the layout's `text`
  kMakerHost,  // the maker's web address, host name only
  kUsage,      // the usage text of the program's resources
};

struct ControlLayout {
  ControlId id;
  ControlKind kind;
  TextSource text_source;
  const wchar_t* text;  // with TextSource::kOwn only
  Place place;
  // Labels take the size of their caption in their font; `place` gives the size of the caption
  // as it is meant to look.
  bool size_to_caption;
  DWORD style;  // beyond what the kind brings
  DWORD ex_style;
};

// In the order of creation, which is the tab order of the controls that take the focus.
inline constexpr std::array<ControlLayout, 14> kControls = {{
    {.id = kLabel1,
     .kind = ControlKind::kLabel,
     .text_source = TextSource::kOwn,
     .text = L"变量值（多个变量以英文的逗号隔开）",
     .place = {8, 8, 272, 16},
     .size_to_caption = true,
     .style = 0,
     .ex_style = 0},
    {.id = kLabel2,
     .kind = ControlKind::kLabel,
     .text_source = TextSource::kOwn,
     .text = L"运算结果",
     .place = {544, 8, 64, 16},
     .size_to_caption = true,
     .style = 0,
     .ex_style = 0},
    {.id = kMmo1,
     .kind = ControlKind::kMultiLineBox,
     .text_source = TextSource::kOwn,
     .text = L"",
     .place = {8, 30, 272, 219},
     .size_to_caption = false,
     .style = WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL,
     .ex_style = WS_EX_CLIENTEDGE},
    {.id = kMmo2,
     .kind = ControlKind::kMultiLineBox,
     .text_source = TextSource::kOwn,
     .text = L"",
     .place = {435, 30, 272, 219},
     .size_to_caption = false,
     .style = WS_VSCROLL,
     .ex_style = WS_EX_CLIENTEDGE},
    {.id = kLbl2,
     .kind = ControlKind::kLabel,
     .text_source = TextSource::kOwn,
     .text = L"官方网址",
     .place = {312, 88, 68, 16},
     .size_to_caption = true,
     .style = 0,
     .ex_style = 0},
    {.id = kLbl3,
     .kind = ControlKind::kLabel,
     .text_source = TextSource::kMakerHost,
     .text = nullptr,
     .place = {286, 120, 126, 16},
     .size_to_caption = true,
     .style = SS_NOTIFY,  // a click runs lbl3Click
     .ex_style = 0},
    {.id = kLbl5,
     .kind = ControlKind::kLabel,
     .text_source = TextSource::kOwn,
     .text = L"Zarvik软件工作室",
     .place = {285, 152, 144, 16},
     .size_to_caption = true,
     .style = 0,
     .ex_style = 0},
    {.id = kLbl4,
     .kind = ControlKind::kLabel,
     .text_source = TextSource::kOwn,
     .text = L"专业定做各类软件",
     .place = {286, 184, 128, 16},
     .size_to_caption = true,
     .style = 0,
     .ex_style = 0},
    {.id = kBtn1,
     .kind = ControlKind::kButton,
     .text_source = TextSource::kOwn,
     .text = L"粘贴数据",
     .place = {96, 272, 97, 33},
     .size_to_caption = false,
     .style = 0,
     .ex_style = 0},
    {.id = kBtn2,
     .kind = ControlKind::kButton,
     .text_source = TextSource::kOwn,
     .text = L"复制结果",
     .place = {519, 272, 97, 33},
     .size_to_caption = false,
     .style = 0,
     .ex_style = 0},
    {.id = kLbl1,
     .kind = ControlKind::kLabel,
     .text_source = TextSource::kOwn,
     .text = L"公式",
     .place = {32, 314, 32, 16},
     .size_to_caption = true,
     .style = 0,
     .ex_style = 0},
    {.id = kEdt1,
     .kind = ControlKind::kOneLineBox,
     .text_source = TextSource::kOwn,
     .text = L"",
     .place = {96, 311, 593, 24},
     .size_to_caption = false,
     .style = ES_UPPERCASE,
     .ex_style = WS_EX_CLIENTEDGE},
    {.id = kMmo3,
     .kind = ControlKind::kMultiLineBox,
     .text_source = TextSource::kUsage,
     .text = nullptr,
     .place = {0, kClientSize.cy - kMmo3Height, kClientSize.cx, kMmo3Height},
     .size_to_caption = false,
     .style = ES_READONLY,
     .ex_style = 0},
    {.id = kBtn3,
     .kind = ControlKind::kButton,
     .text_source = TextSource::kOwn,
     .text = L"批量计算",
     .place = {288, 340, 113, 36},
     .size_to_caption = false,
     .style = 0,
     .ex_style = 0},
}};

}  // namespace batchcalc::win
