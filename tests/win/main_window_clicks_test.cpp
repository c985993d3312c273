// The main window's handlers driven as the user drives them: button clicks, typing, the
// clipboard, the link label and the error box.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "win/main_layout.h"
#include "win/wide_text.h"
#include "win/window_text.h"
#include "tests/win/window_test_support.h"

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
  };
  const auto form = ShowMainWindow();
  for (const RunCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    ReplaceWindowText(form->Control(kMmo2), L"from the run before");
    ReplaceWindowText(form->Control(kMmo1), c.input);
    ReplaceWindowText(form->Control(kEdt1), c.formula);
    Click(*form, kBtn3);
    EXPECT_EQ(WindowText(form->Control(kMmo2)), c.output);
  }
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
  EXPECT_EQ(WindowText(form->Control(kMmo2)), L"3\r\n7\r\n");

  // After OK the window works as before.
  EXPECT_TRUE(IsWindowEnabled(form->Handle()));
  ReplaceWindowText(form->Control(kMmo1), L"10,20");
  Click(*form, kBtn3);
  EXPECT_EQ(WindowText(form->Control(kMmo2)), L"30\r\n");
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

TEST(MainWindowKeyboard, EnterAndEscTriggerNoButton) {
  const auto form = ShowMainWindow();
  ReplaceWindowText(form->Control(kMmo1), L"1,2");
  ReplaceWindowText(form->Control(kEdt1), L"A+B");
  SetClipboard(L"9,9");
  for (const ControlId focus : {kEdt1, kBtn1, kBtn2, kBtn3}) {
    for (const WORD key : {WORD{VK_RETURN}, WORD{VK_ESCAPE}}) {
      SCOPED_TRACE(std::to_string(focus) + " key " + std::to_string(key));
      SetFocus(form->Control(focus));
      PressKey(form->Handle(), form->Control(focus), key);
      EXPECT_EQ(WindowText(form->Control(kMmo2)), L"") << "no batch run";
      EXPECT_EQ(WindowText(form->Control(kMmo1)), L"1,2") << "no paste";
      EXPECT_TRUE(IsWindow(form->Handle()));
    }
  }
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
  EXPECT_EQ(calls[0].target, L"http://" + ToWide(BATCHCALC_MAKER_HOST));
  EXPECT_EQ(calls[0].parameters, L"");
  EXPECT_EQ(calls[0].show, SW_SHOWNORMAL);
}

}  // namespace
}  // namespace batchcalc::win
