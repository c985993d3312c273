// The main window's handlers driven as the user drives them: button clicks, typing, the
// clipboard, the link label and the error box.
#include <gtest/gtest.h>
#include <windows.h>

// Needs the types of windows.h, so it stays in a group of its own after it.
#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/win/window_test_support.h"
#include "version.h"
#include "wide/wide_text.h"
#include "win/busy_work.h"
#include "win/main_layout.h"
#include "win/message_loop.h"
#include "win/window_text.h"

namespace batchcalc::win {
namespace {

using testing::ClipboardText;
using testing::ErrorBoxSeen;
using testing::ErrorBoxWatcher;
using testing::PressKey;
using testing::PumpMessages;
using testing::SetClipboard;
using testing::ShowMainWindow;

void Click(const TForm_main& form, ControlId button) {
  SendMessageW(form.Control(button), BM_CLICK, 0, 0);
  PumpMessages(form.Handle());
}

void TypeText(HWND control, std::wstring_view text) {
  for (const wchar_t c : text) SendMessageW(control, WM_CHAR, c, 1);
}

std::pair<std::size_t, std::size_t> Selection(HWND box) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

struct RunCase {
  const wchar_t* name;
  std::wstring input;
  std::wstring formula;
  std::wstring output;
};

TEST(MainWindowBatchRun, OutputLinesEndInCrLf) {
  const std::vector<RunCase> cases = {
      {L"blank lines give no output line", L"1,2\r\n\r\n   \r\n3,4", L"A+B", L"3\r\n7\r\n"},
      {L"a final line break starts no further row", L"1,2\r\n3,4\r\n", L"A*B", L"2\r\n12\r\n"},
      {L"a failed row gives the line error", L"1,0\r\n6,3", L"A/B", L"error\r\n2\r\n"},
      {L"the usage text's example", L"12,23,34\r\n1,2,3\r\n-3,4,5.5", L"A+2*(B+3*C)",
       L"262\r\n23\r\n38\r\n"},
      {L"an empty box gives an empty output box", L"", L"A", L""},
      {L"rows another program broke with LF or CR alone", L"1,2\n3,4\r5,6\n", L"A+B",
       L"3\r\n7\r\n11\r\n"},
  };
  const auto form = ShowMainWindow();
  for (const RunCase& c : cases) {
    SCOPED_TRACE(wide::ToUtf8(c.name));
    ReplaceWindowText(form->Control(kMmo2), L"from the run before");
    ReplaceWindowText(form->Control(kMmo1), c.input);
    ReplaceWindowText(form->Control(kEdt1), c.formula);
    Click(*form, kBtn3);
    EXPECT_EQ(WindowText(form->Control(kMmo2)), c.output);
    EXPECT_EQ(Selection(form->Control(kMmo2)), std::make_pair(c.output.size(), c.output.size()))
        << "the caret after the last line, as appending leaves it";
  }
}

TEST(MainWindowBatchRun, OutputBoxShowsItsLastLine) {
  const auto form = ShowMainWindow();
  std::wstring rows;
  for (int k = 1; k <= 200; ++k) rows += std::to_wstring(k) + L"\r\n";
  ReplaceWindowText(form->Control(kMmo1), rows);
  ReplaceWindowText(form->Control(kEdt1), L"A");
  Click(*form, kBtn3);
  const HWND output = form->Control(kMmo2);
  ASSERT_EQ(WindowText(output), rows);
  // The last result line starts where the box's last line break but one ends.
  const auto last_line = static_cast<WPARAM>(rows.size() - std::wstring_view(L"200\r\n").size());
  const LRESULT position = SendMessageW(output, EM_POSFROMCHAR, last_line, 0);
  RECT client;
  GetClientRect(output, &client);
  const int top = static_cast<short>(HIWORD(position));
  EXPECT_GT(SendMessageW(output, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "scrolled down";
  EXPECT_GE(top, 0);
  EXPECT_LT(top, client.bottom) << "the line \"200\" is in view";
}

TEST(MainWindowBatchRun, LongRowStaysOneRow) {
  const auto form = ShowMainWindow();
  std::wstring row;
  for (int k = 0; k < 2000; ++k) row += L"1,";
  row += L"5";  // 2001 fields, 4003 characters: wider than the box, and longer than any buffer
  row += L"\r\n" + row;
  ReplaceWindowText(form->Control(kMmo1), row);
  ReplaceWindowText(form->Control(kEdt1), L"A+Z");
  Click(*form, kBtn3);
  EXPECT_EQ(WindowText(form->Control(kMmo2)), L"2\r\n2\r\n");
  EXPECT_EQ(SendMessageW(form->Control(kMmo1), EM_GETLINECOUNT, 0, 0), 2) << "not wrapped";
}

TEST(MainWindowBatchRun, FieldErrorShowsTheErrorBoxAndKeepsEarlierLines) {
  const auto form = ShowMainWindow();
  ReplaceWindowText(form->Control(kMmo1), L"1,2\r\n3,4\r\nabc,5\r\n7,8");
  ReplaceWindowText(form->Control(kEdt1), L"A+B");
  ErrorBoxWatcher watcher;
  Click(*form, kBtn3);
  const ErrorBoxSeen box = watcher.Result();
  ASSERT_TRUE(box.shown);
  EXPECT_EQ(box.text, L"'abc' is not a valid floating point value.");
  EXPECT_EQ(box.title, L"Batchcalc");
  EXPECT_TRUE(box.has_icon);
  EXPECT_EQ(box.owner, form->Handle());
  EXPECT_FALSE(box.owner_enabled) << "the main window is disabled while the box is open";
  EXPECT_FALSE(box.entry_enabled) << "so is the task-bar entry";
  EXPECT_TRUE(box.owner_survived_close) << "a close request waits for OK";
  EXPECT_EQ(WindowText(form->Control(kMmo2)), L"3\r\n7\r\n");

  // After OK the window works as before.
  ASSERT_TRUE(IsWindow(form->Handle()));
  EXPECT_TRUE(IsWindowEnabled(form->Handle()));
  EXPECT_TRUE(IsWindowEnabled(GetWindow(form->Handle(), GW_OWNER)));
  ReplaceWindowText(form->Control(kMmo1), L"10,20");
  Click(*form, kBtn3);
  EXPECT_EQ(WindowText(form->Control(kMmo2)), L"30\r\n");
}

// Regression: with many rows, nothing showed which row the error box spoke of. After OK the input
// box has the focus, with the row that stopped the run selected and in view; the caret at the
// row's start. Its text, the lines written and the message stay as they were.
TEST(MainWindowBatchRun, FieldErrorSelectsItsRowInTheInputBox) {
  constexpr int kBadRow = 150;  // of 300, far from both ends of the box
  // Wider than the box: the caret at its start keeps its first fields in view.
  std::wstring bad_row = L"１２,数据";
  for (int k = 0; k < 200; ++k) bad_row += L",1";
  std::wstring rows;
  std::wstring output;
  std::size_t bad_row_start = 0;
  for (int k = 1; k <= 300; ++k) {
    if (k == kBadRow) {
      bad_row_start = rows.size();
      rows += bad_row + L"\r\n";
    } else {
      rows += std::to_wstring(k) + L",1\r\n";
      if (k < kBadRow) output += std::to_wstring(k + 1) + L"\r\n";
    }
  }
  const auto form = ShowMainWindow();
  const HWND input = form->Control(kMmo1);
  ReplaceWindowText(input, rows);
  ReplaceWindowText(form->Control(kEdt1), L"A+B");
  SetFocus(form->Control(kBtn3));
  ErrorBoxWatcher watcher;
  Click(*form, kBtn3);
  const ErrorBoxSeen box = watcher.Result();
  ASSERT_TRUE(box.shown);
  EXPECT_EQ(box.text, L"'１２' is not a valid floating point value.");
  EXPECT_EQ(WindowText(form->Control(kMmo2)), output);
  EXPECT_EQ(WindowText(input), rows);
  EXPECT_EQ(GetFocus(), input);
  EXPECT_EQ(Selection(input), std::make_pair(bad_row_start, bad_row_start + bad_row.size()));
  const auto first_visible = SendMessageW(input, EM_GETFIRSTVISIBLELINE, 0, 0);
  const LRESULT position = SendMessageW(input, EM_POSFROMCHAR, bad_row_start, 0);
  RECT client;
  GetClientRect(input, &client);
  const int top = static_cast<short>(HIWORD(position));
  EXPECT_GT(first_visible, 0) << "scrolled down from the top";
  EXPECT_GE(top, 0);
  EXPECT_LT(top, client.bottom) << "the row is in view";
  EXPECT_LE(static_cast<short>(LOWORD(position)), 4) << "its start is in view";
}

TEST(MainWindowBatchRun, ValueBeyondDoubleRangeIsAnOverflowOnFirstRow) {
  const auto form = ShowMainWindow();
  ReplaceWindowText(form->Control(kMmo2), L"old");
  ReplaceWindowText(form->Control(kMmo1), L"1e400,1");
  ReplaceWindowText(form->Control(kEdt1), L"A");
  ErrorBoxWatcher watcher;
  Click(*form, kBtn3);
  const ErrorBoxSeen box = watcher.Result();
  ASSERT_TRUE(box.shown);
  EXPECT_EQ(box.text, L"Floating point overflow.");
  EXPECT_EQ(WindowText(form->Control(kMmo2)), L"") << "the run began with the box emptied";
}

WNDPROC edit_procedure = nullptr;

// An output box that takes no text, as one does when it has no room left.
LRESULT CALLBACK RefusingBoxProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SETTEXT) return FALSE;
  return CallWindowProcW(edit_procedure, box, message, wparam, lparam);
}

TEST(MainWindowBatchRun, ErrorBoxShowsTheFirstError) {
  const std::vector<std::pair<std::wstring, std::wstring>> cases = {
      // The field's error, not the box's failure to take the lines before it.
      {L"1,2\r\nabc", L"'abc' is not a valid floating point value."},
      {L"1,2", L"文本太长，文本框无法全部容纳."},
  };
  const auto form = ShowMainWindow();
  const HWND output = form->Control(kMmo2);
  edit_procedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(output, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RefusingBoxProc)));
  ReplaceWindowText(form->Control(kEdt1), L"A+B");
  for (const auto& [input, text] : cases) {
    SCOPED_TRACE(wide::ToUtf8(input));
    ReplaceWindowText(form->Control(kMmo1), input);
    ErrorBoxWatcher watcher;
    Click(*form, kBtn3);
    const ErrorBoxSeen box = watcher.Result();
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.text, text);
  }
}

// `first`, then `line` `times` over.
std::wstring Lines(std::wstring_view first, std::wstring_view line, std::size_t times) {
  std::wstring all(first);
  for (std::size_t i = 0; i < times; ++i) all += line;
  return all;
}

// Memory that runs out during a run is no row's error: the run stops, the error box says why, and
// the output box keeps whole lines of this run only.
TEST(MainWindowBatchRun, OutOfMemoryShowsTheErrorBoxAndKeepsWholeLines) {
  // The output's text grows by doubling from 15 bytes to 15360, then fails to grow. With a first
  // line of 21 bytes and then lines of 20, it is full just before a line break.
  constexpr std::wstring_view kFirstRow = L"1,70000\r\n";
  constexpr std::wstring_view kFirstLine = L"1.42857142857143E-5\r\n";
  constexpr std::wstring_view kRow = L"-1,3\r\n";
  constexpr std::wstring_view kLine = L"-0.333333333333333\r\n";
  // Allocations from this size on fail: the input's text takes less, all the output lines more.
  constexpr std::size_t kFailingSize = 16 * 1024;
  struct OutOfMemoryCase {
    const char* name;
    std::size_t rows;  // after the first
    bool lines_kept;
  };
  const std::vector<OutOfMemoryCase> cases = {
      // The output grows past the size while rows are computed.
      {"during the rows", 1000, true},
      // Every row is computed; the output's text for the box is what takes too much.
      {"showing the lines", 500, false},
  };
  const auto form = ShowMainWindow();
  ReplaceWindowText(form->Control(kEdt1), L"A/B");
  for (const OutOfMemoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReplaceWindowText(form->Control(kMmo1), Lines(kFirstRow, kRow, c.rows));
    ReplaceWindowText(form->Control(kMmo2), L"old");
    ErrorBoxSeen box;
    {
      const testing::FailingAllocation failing(kFailingSize);
      ErrorBoxWatcher watcher;
      Click(*form, kBtn3);
      box = watcher.Result();
      ASSERT_TRUE(failing.Failed()) << "memory did not run out";
    }
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.text, L"内存不足，批量计算已停止.");
    EXPECT_EQ(box.title, L"Batchcalc");
    const std::wstring output = WindowText(form->Control(kMmo2));
    if (c.lines_kept) {
      ASSERT_GE(output.size(), kFirstLine.size());
      const std::size_t lines = (output.size() - kFirstLine.size()) / kLine.size();
      EXPECT_EQ(output, Lines(kFirstLine, kLine, lines)) << "whole lines";
      EXPECT_LT(lines, c.rows);
    } else {
      EXPECT_EQ(output, L"") << "no line of the last run";
    }
  }
  // Memory is there again: the same rows run to their end.
  Click(*form, kBtn3);
  EXPECT_EQ(WindowText(form->Control(kMmo2)), Lines(kFirstLine, kLine, cases.back().rows));
}

// Memory that stays short also for the error box's text: the click ends without the box, and
// the window goes on with the output box as it was.
TEST(MainWindowBatchRun, ErrorBoxWithoutMemoryLeavesTheWindowAsItWas) {
  const auto form = ShowMainWindow();
  ReplaceWindowText(form->Control(kMmo1), L"1,2\r\n3,4\r\n5,6\r\n7,8\r\n9,10");
  ReplaceWindowText(form->Control(kEdt1), L"A+B");
  ReplaceWindowText(form->Control(kMmo2), L"old");
  bool failed = false;
  {
    // The input's text and the error box's text, the out-of-memory message, both take more.
    const testing::FailingAllocation failing(32, true);
    Click(*form, kBtn3);
    failed = failing.Failed();
  }
  ASSERT_TRUE(failed) << "memory did not run out";
  EXPECT_EQ(WindowText(form->Control(kMmo2)), L"old");
  ASSERT_TRUE(IsWindow(form->Handle()));
  EXPECT_TRUE(IsWindowEnabled(form->Handle()));
  EXPECT_TRUE(IsWindowEnabled(GetWindow(form->Handle(), GW_OWNER)));
  Click(*form, kBtn3);
  EXPECT_EQ(WindowText(form->Control(kMmo2)), L"3\r\n7\r\n11\r\n15\r\n19\r\n");
}

struct PasteCase {
  const char* name;
  std::optional<std::wstring> clipboard;
  bool picture;
  std::wstring expected;
};

TEST(MainWindowPaste, ReplacesTheInputBoxWithTheClipboardText) {
  const std::vector<PasteCase> cases = {
      {"two rows", L"1,2\r\n3,4", false, L"1,2\r\n3,4"},
      {"an empty clipboard", std::nullopt, false, L""},
      {"a picture and no text", std::nullopt, true, L""},
      {"a long text", std::wstring(100000, L'9'), false, std::wstring(100000, L'9')},
      // Rows from programs that break lines with LF or CR alone show one on each line.
      {"rows broken by LF", L"1,2\n3,4\n", false, L"1,2\r\n3,4\r\n"},
      {"rows broken by CR", L"1,2\r3,4", false, L"1,2\r\n3,4"},
      {"rows broken every way", L"1\r\n2\n\r3\r\r\n4", false, L"1\r\n2\r\n\r\n3\r\n\r\n4"},
  };
  const auto form = ShowMainWindow();
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReplaceWindowText(form->Control(kMmo1), L"old text\r\nold");
    SetClipboard(c.clipboard, c.picture);
    Click(*form, kBtn1);
    EXPECT_EQ(WindowText(form->Control(kMmo1)), c.expected);
  }
}

// Regression: 粘贴数据 emptied the box and then pasted, so the box's undo gave an empty box. Ctrl+V
// and the box's own paste come to the box as WM_PASTE: rows go in at the caret, each on a line of
// its own. Either way the box's undo brings back exactly the rows it held.
TEST(MainWindowPaste, TheBoxsUndoBringsBackTheRowsItHeld) {
  struct UndoCase {
    const char* name;
    bool by_button;  // 粘贴数据, else Ctrl+V with the caret after the rows
    std::optional<std::wstring> clipboard;
    std::wstring pasted;
  };
  const std::vector<UndoCase> cases = {
      {"粘贴数据 with rows", true, L"7,8\n9,10", L"7,8\r\n9,10"},
      {"粘贴数据 with an empty clipboard", true, std::nullopt, L""},
      {"Ctrl+V", false, L"5,6\n7,8\r9,10", L"1,2\r\n3,4\r\n5,6\r\n7,8\r\n9,10"},
  };
  const auto form = ShowMainWindow();
  const HWND input = form->Control(kMmo1);
  for (const UndoCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring rows = L"1,2\r\n3,4\r\n";
    ReplaceWindowText(input, rows);
    SetClipboard(c.clipboard);
    if (c.by_button) {
      Click(*form, kBtn1);
    } else {
      SendMessageW(input, EM_SETSEL, rows.size(), rows.size());
      SendMessageW(input, WM_PASTE, 0, 0);
    }
    EXPECT_EQ(WindowText(input), c.pasted);
    SendMessageW(input, WM_UNDO, 0, 0);
    EXPECT_EQ(WindowText(input), rows);
  }
}

// Regression: a field of 100,000 digits gave an error box wider than the screen, its OK button out
// of sight. The box quotes the field's first 200 characters and says how long it is.
TEST(MainWindowBatchRun, LongFieldIsQuotedShortInABoxThatFitsTheScreen) {
  const auto form = ShowMainWindow();
  ReplaceWindowText(form->Control(kMmo1), L"1,2\r\n" + std::wstring(100000, L'9') + L"x");
  ReplaceWindowText(form->Control(kEdt1), L"A+B");
  ErrorBoxWatcher watcher;
  Click(*form, kBtn3);
  const ErrorBoxSeen box = watcher.Result();
  ASSERT_TRUE(box.shown);
  // The quote of 202 characters, quotes included, in lines of 50.
  const std::wstring fifty(50, L'9');
  EXPECT_EQ(box.text, L"'" + std::wstring(49, L'9') + L"\n" + fifty + L"\n" + fifty + L"\n" +
                          fifty +
                          L"\n9' (the first 200 of 100001 characters) is not a valid floating "
                          L"point value.");
  EXPECT_LE(box.place.right - box.place.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_LE(box.place.bottom - box.place.top, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(WindowText(form->Control(kMmo2)), L"3\r\n");
}

// The row that stopped a run is selected also when LF alone ended the rows before it.
TEST(MainWindowBatchRun, FieldErrorSelectsItsRowAfterLfBreaks) {
  const auto form = ShowMainWindow();
  const HWND input = form->Control(kMmo1);
  ReplaceWindowText(input, L"1,2\n3,4\nabc,5\n7,8");
  ReplaceWindowText(form->Control(kEdt1), L"A+B");
  ErrorBoxWatcher watcher;
  Click(*form, kBtn3);
  const ErrorBoxSeen box = watcher.Result();
  ASSERT_TRUE(box.shown);
  EXPECT_EQ(box.text, L"'abc' is not a valid floating point value.");
  EXPECT_EQ(box.owner_caption, L"" BATCHCALC_TITLE) << "the work is over while the box is open";
  EXPECT_EQ(WindowText(form->Control(kMmo2)), L"3\r\n7\r\n");
  EXPECT_EQ(Selection(input), std::make_pair(std::size_t{8}, std::size_t{13}));
}

// What the user sees at the moment a box takes the rows or gives them: the busy pointer, the
// caption saying so, and the window painted, so that the button just clicked shows released.
struct BusySeen {
  bool seen = false;
  bool busy_pointer = false;
  std::wstring caption;
  bool window_painted = false;
};

LRESULT CALLBACK RecordBusy(HWND box, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                            DWORD_PTR seen_data) {
  if (message == EM_REPLACESEL || message == WM_SETTEXT || message == WM_COPY) {
    auto& seen = *reinterpret_cast<BusySeen*>(seen_data);
    const HWND form = GetParent(box);
    seen.seen = true;
    seen.busy_pointer = GetCursor() == LoadCursorW(nullptr, IDC_WAIT);
    seen.caption = WindowText(form);
    seen.window_painted = !GetUpdateRect(form, nullptr, FALSE);
    for (HWND child = GetWindow(form, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      // The box itself may be waiting to show the selection its work has just made.
      if (child != box && GetUpdateRect(child, nullptr, FALSE)) seen.window_painted = false;
    }
  }
  return DefSubclassProc(box, message, wparam, lparam);
}

TEST(MainWindowBusy, ThePointerIsBusyAndTheWindowPaintedWhileABoxWorks) {
  struct BusyCase {
    const char* name;
    ControlId button;
    ControlId box;
  };
  const std::vector<BusyCase> cases = {
      {"粘贴数据", kBtn1, kMmo1},
      {"批量计算", kBtn3, kMmo2},
      {"复制结果", kBtn2, kMmo2},
  };
  const auto form = ShowMainWindow();
  SetClipboard(L"1,2\r\n3,4");
  ReplaceWindowText(form->Control(kEdt1), L"A+B");
  const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  for (const BusyCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetCursor(arrow);
    BusySeen seen;
    const HWND box = form->Control(c.box);
    ASSERT_TRUE(SetWindowSubclass(box, RecordBusy, 1, reinterpret_cast<DWORD_PTR>(&seen)));
    // A click leaves the button to be painted released: the work comes before that paint.
    InvalidateRect(form->Control(c.button), nullptr, TRUE);
    SendMessageW(form->Control(c.button), BM_CLICK, 0, 0);
    RemoveWindowSubclass(box, RecordBusy, 1);
    EXPECT_TRUE(seen.seen);
    EXPECT_TRUE(seen.busy_pointer);
    EXPECT_EQ(seen.caption, std::wstring(L"" BATCHCALC_TITLE) + BusyWork::kCaptionSuffix);
    EXPECT_TRUE(seen.window_painted);
    EXPECT_EQ(GetCursor(), arrow) << "the pointer as before, after the work";
    EXPECT_EQ(WindowText(form->Handle()), L"" BATCHCALC_TITLE) << "the caption as before";
    PumpMessages(form->Handle());
  }
}

TEST(MainWindowCopy, CopiesTheWholeOutputBox) {
  const auto form = ShowMainWindow();
  ReplaceWindowText(form->Control(kMmo1), L"1,2\r\n3,4");
  ReplaceWindowText(form->Control(kEdt1), L"A+B");
  Click(*form, kBtn3);
  SetClipboard(L"before");
  Click(*form, kBtn2);
  EXPECT_EQ(ClipboardText(), std::optional<std::wstring>(L"3\r\n7\r\n"));
  DWORD start = 1;
  DWORD end = 0;
  SendMessageW(form->Control(kMmo2), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 6u) << "the selection stays";
}

TEST(MainWindowCopy, EmptyOutputBoxLeavesTheClipboardAlone) {
  const auto form = ShowMainWindow();
  SetClipboard(L"kept");
  Click(*form, kBtn2);
  EXPECT_EQ(ClipboardText(), std::optional<std::wstring>(L"kept"));
}

TEST(MainWindowFormula, TypedAndPastedLettersBecomeCapitals) {
  const auto form = ShowMainWindow();
  const HWND formula = form->Control(kEdt1);
  TypeText(formula, L"a+b");
  EXPECT_EQ(WindowText(formula), L"A+B");
  SetClipboard(L"*(c-z)/x");
  SendMessageW(formula, WM_PASTE, 0, 0);
  EXPECT_EQ(WindowText(formula), L"A+B*(C-Z)/X");
}

TEST(MainWindowKeyboard, EnterInTheInputBoxStartsANewLine) {
  const auto form = ShowMainWindow();
  const HWND input = form->Control(kMmo1);
  SetFocus(input);
  TypeText(input, L"1,2");
  PressKey(form->Handle(), input, VK_RETURN);
  TypeText(input, L"3,4");
  EXPECT_EQ(WindowText(input), L"1,2\r\n3,4");
}

struct KeyCase {
  ControlId focus;
  WORD key;
  // The input box, the output box and the clipboard afterwards; they start as "1,2", "7" and
  // "9,9", the caret at the end of each box, the formula "A+B".
  std::wstring input;
  std::wstring output;
  std::wstring clipboard;
};

// Esc presses no button and closes nothing, not even from a multi-line box, which asks its parent
// to close on Esc. Enter is a line break in the input and output boxes, presses the button that
// has the focus, and does nothing elsewhere: there is no default button.
TEST(MainWindowKeyboard, EnterPressesOnlyTheFocusedButtonAndEscNothing) {
  const std::vector<KeyCase> cases = {
      {kMmo1, VK_ESCAPE, L"1,2", L"7", L"9,9"},
      {kMmo2, VK_ESCAPE, L"1,2", L"7", L"9,9"},
      {kMmo3, VK_ESCAPE, L"1,2", L"7", L"9,9"},
      {kEdt1, VK_ESCAPE, L"1,2", L"7", L"9,9"},
      {kBtn1, VK_ESCAPE, L"1,2", L"7", L"9,9"},
      {kBtn2, VK_ESCAPE, L"1,2", L"7", L"9,9"},
      {kBtn3, VK_ESCAPE, L"1,2", L"7", L"9,9"},
      {kMmo1, VK_RETURN, L"1,2\r\n", L"7", L"9,9"},
      {kMmo2, VK_RETURN, L"1,2", L"7\r\n", L"9,9"},
      {kMmo3, VK_RETURN, L"1,2", L"7", L"9,9"},
      {kEdt1, VK_RETURN, L"1,2", L"7", L"9,9"},
      {kBtn1, VK_RETURN, L"9,9", L"7", L"9,9"},      // 粘贴数据
      {kBtn2, VK_RETURN, L"1,2", L"7", L"7"},        // 复制结果
      {kBtn3, VK_RETURN, L"1,2", L"3\r\n", L"9,9"},  // 批量计算
  };
  const auto form = ShowMainWindow();
  ReplaceWindowText(form->Control(kEdt1), L"A+B");
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.focus) + " key " + std::to_string(c.key));
    ReplaceWindowText(form->Control(kMmo1), L"1,2");
    ReplaceWindowText(form->Control(kMmo2), L"7");
    SetClipboard(L"9,9");
    // Reached by Tab, as the user reaches it.
    const HWND focus = form->Control(c.focus);
    SetFocus(form->Control(kMmo1));
    for (int tabs = 0; GetFocus() != focus && tabs < 7; ++tabs) {
      PressKey(form->Handle(), GetFocus(), VK_TAB);
    }
    ASSERT_EQ(GetFocus(), focus);
    SendMessageW(focus, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
    PressKey(form->Handle(), focus, c.key);
    ASSERT_TRUE(IsWindow(form->Handle())) << "the window was closed";
    EXPECT_EQ(WindowText(form->Control(kMmo1)), c.input);
    EXPECT_EQ(WindowText(form->Control(kMmo2)), c.output);
    EXPECT_EQ(ClipboardText(), c.clipboard);
    EXPECT_EQ(WindowText(form->Control(kEdt1)), L"A+B");
    EXPECT_EQ(GetFocus(), focus);
  }
}

TEST(MainWindowKeyboard, CloseCommandClosesTheWindow) {
  const auto form = ShowMainWindow();
  const HWND window = form->Handle();
  // A bare WM_CLOSE is what a box posts on Esc: it is no close request of the user.
  PostMessageW(window, WM_CLOSE, 0, 0);
  PumpMessages(window);
  ASSERT_TRUE(IsWindow(window));
  // The task-bar entry's close, as the close button, the system menu and Alt+F4.
  SendMessageW(GetWindow(window, GW_OWNER), WM_SYSCOMMAND, SC_CLOSE, 0);
  bool quit = false;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quit = true;
    } else {
      DispatchToForm(window, message);
    }
  }
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(quit) << "the message loop ends";
}

TEST(MainWindowLink, ClickOpensTheMakersAddress) {
  const auto form = ShowMainWindow();
  struct Call {
    std::wstring target;
    std::wstring parameters;
    int show;
  };
  std::vector<Call> calls;
  form->SetOpener([&calls](std::wstring_view target, std::wstring_view parameters, int show) {
    calls.push_back({std::wstring(target), std::wstring(parameters), show});
    return false;
  });
  const HWND link = form->Control(kLbl3);
  SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  PumpMessages(form->Handle());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].target, L"http://" + wide::ToWide(BATCHCALC_MAKER_HOST));
  EXPECT_EQ(calls[0].parameters, L"");
  EXPECT_EQ(calls[0].show, SW_SHOWNORMAL);
}

}  // namespace
}  // namespace batchcalc::win
