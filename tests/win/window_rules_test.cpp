// The rules of the window that need no window: title, error text, link folder, placement.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/expect_error.h"
#include "wide/wide_text.h"
#include "win/app_title.h"
#include "win/error_box.h"
#include "win/open_target.h"
#include "win/placement.h"
#include "win/window_text.h"

namespace batchcalc::win {
namespace {

// The name starts after the last backslash, slash or colon, so the dot in the folder x.y does not
// count: BATCH.CALC.EXE is cut to BATCH and becomes Batch. The first character keeps its case, as
// batchCALC shows, and a name that starts with a dot leaves an empty title.
TEST(ApplicationTitle, NameUpToFirstDotRestLowerCase) {
  const std::vector<std::pair<std::wstring, std::wstring>> cases = {
      {L"C:\\Program Files\\BatchCalc\\BatchCalc.exe", L"Batchcalc"},
      {L"C:\\tools\\batchCALC.EXE", L"batchcalc"},
      {L"D:\\x.y\\BATCH.CALC.EXE", L"Batch"},
      {L"\\\\server\\share\\BatchCalc.window_tests.exe", L"Batchcalc"},
      {L"Z:/home/user/BatchCalc.exe", L"Batchcalc"},
      {L"C:BatchCalc", L"Batchcalc"},
      {L"BatchCalc", L"Batchcalc"},
      {L"C:\\x\\Ä.exe", L"Ä"},
      {L"C:\\x\\ÄÖÜ.exe", L"Äöü"},
      {L"C:\\x\\批量Calc.exe", L"批量calc"},
      {L"C:\\x\\.exe", L""},
  };
  for (const auto& [path, title] : cases) {
    EXPECT_EQ(ApplicationTitleOf(path), title) << wide::ToUtf8(path);
  }
}

TEST(ApplicationTitle, OfThisProgram) {
  // The tests' file is named so that it goes by the program's own title.
  EXPECT_EQ(ApplicationTitle(), L"Batchcalc");
}

// Only the last character decides: '!', ')', an apostrophe, a space, '-' and '.' itself lie at or
// below U+002E and get no stop, while '/', digits, letters and Chinese characters lie above it and
// do. An empty message stays empty.
TEST(ErrorBoxText, FullStopAfterACodeAboveU002E) {
  const std::vector<std::pair<std::string, std::wstring>> cases = {
      {"'abc' is not a valid floating point value", L"'abc' is not a valid floating point value."},
      {"Floating point overflow", L"Floating point overflow."},
      {"", L""},
      {"ends.", L"ends."},
      {"ends!", L"ends!"},
      {"ends)", L"ends)"},
      {"ends'", L"ends'"},
      {"ends ", L"ends "},
      {"ends-", L"ends-"},   // U+002D
      {"ends/", L"ends/."},  // U+002F
      {"ends0", L"ends0."},
      {"被0除错误", L"被0除错误."},
      {"表达式含有未知参数Q", L"表达式含有未知参数Q."},
  };
  for (const auto& [message, text] : cases) {
    EXPECT_EQ(ErrorBoxText(message), text) << message;
  }
}

// A message box breaks its lines at spaces only: a longer run is broken every 50 characters, a
// character beyond 16 bits kept whole.
TEST(ErrorBoxText, RunsOfMoreThan50CharactersAreBrokenIntoLines) {
  const std::wstring fifty(50, L'9');
  std::string chinese;
  std::wstring chinese_wide;
  for (int k = 0; k < 60; ++k) {
    chinese += "数";
    chinese_wide += L"数";
  }
  // The full stop is added before the run is measured: 49 nines and the stop make 50 and stay on
  // one line, 50 nines push the stop onto a line of its own. A space starts the count afresh, so
  // "a " does not shorten the run after it. The 60 Chinese characters, 180 bytes in UTF-8, break
  // after 50 characters, not bytes. In the last case the 50th character is a surrogate pair, so
  // its line holds 51 wchar_t units.
  const std::vector<std::pair<std::string, std::wstring>> cases = {
      {std::string(49, '9'), std::wstring(49, L'9') + L"."},
      {std::string(50, '9'), fifty + L"\n."},
      {std::string(120, '9') + " x",
       fifty + L"\n" + fifty + L"\n" + std::wstring(20, L'9') + L" x."},
      {"a " + std::string(49, '9') + " b", L"a " + std::wstring(49, L'9') + L" b."},
      {chinese, chinese_wide.substr(0, 50) + L"\n" + chinese_wide.substr(50) + L"."},
      {std::string(49, '9') + "\xF0\x9D\x9F\x8F" + "x", std::wstring(49, L'9') + L"\U0001D7CF\nx."},
  };
  for (const auto& [message, text] : cases) {
    EXPECT_EQ(ErrorBoxText(message), text) << message;
  }
}

// The later of the two separators wins, so C:\dir\x:y is cut after its second colon. A forward
// slash does not separate: the web address keeps only "http:", and a/b/c.txt, like a bare name,
// gives an empty directory.
TEST(TargetDirectory, UpToAndIncludingTheLastBackslashOrColon) {
  const std::vector<std::pair<std::wstring, std::wstring>> cases = {
      {L"http://www.example.com", L"http:"},
      {L"C:\\Tools\\calc.exe", L"C:\\Tools\\"},
      {L"C:calc.exe", L"C:"},
      {L"\\\\server\\share\\a.txt", L"\\\\server\\share\\"},
      {L"readme.txt", L""},
      {L"", L""},
      {L"a/b/c.txt", L""},
      {L"C:\\dir\\x:y", L"C:\\dir\\x:"},
  };
  for (const auto& [target, directory] : cases) {
    EXPECT_EQ(TargetDirectory(target), directory) << wide::ToUtf8(target);
  }
}

// Half the spare room is added to the desktop's left or top edge, fractions dropped: (1280 - 731)
// / 2 gives 274. The halving must come before the edge is added: across two monitors 2469 / 2
// gives 1234, and -1920 + 1234 = -686, whereas halving the sum would give -685. Each axis is held
// to its edge by itself, so the 640 x 1024 desktop gives x = 0 but still centres y at 267.
TEST(Placement, CentredAndKeptOnTheDesktop) {
  struct Case {
    RECT desktop;
    SIZE window;
    POINT origin;
  };
  const std::vector<Case> cases = {
      {{0, 0, 1280, 1024}, {731, 489}, {274, 267}},
      {{0, 0, 1920, 1080}, {731, 489}, {594, 295}},
      // Two monitors, the second left of the first.
      {{-1920, 0, 1280, 1024}, {731, 489}, {-686, 267}},
      {{0, -200, 1280, 1024}, {731, 489}, {274, 167}},
      // A desktop smaller than the window: the left and top edges stay on it.
      {{0, 0, 640, 480}, {731, 489}, {0, 0}},
      {{-100, -50, 540, 430}, {731, 489}, {-100, -50}},
      {{0, 0, 640, 1024}, {731, 489}, {0, 267}},
  };
  for (const Case& c : cases) {
    const POINT origin = CentredOrigin(c.desktop, c.window);
    EXPECT_EQ(origin.x, c.origin.x) << c.desktop.left << "," << c.desktop.right;
    EXPECT_EQ(origin.y, c.origin.y) << c.desktop.top << "," << c.desktop.bottom;
  }
}

// Of these commands only maximized and minimized-without-activation are kept; the others, even
// SW_HIDE and SW_SHOWMINIMIZED, open the window at normal size.
TEST(Placement, ShowCommandAtStart) {
  const std::vector<std::pair<int, int>> cases = {
      {SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED},
      {SW_SHOWMINNOACTIVE, SW_SHOWMINNOACTIVE},
      {SW_SHOWNORMAL, SW_SHOWNORMAL},
      {SW_SHOWDEFAULT, SW_SHOWNORMAL},
      {SW_SHOWMINIMIZED, SW_SHOWNORMAL},
      {SW_HIDE, SW_SHOWNORMAL},
      {SW_SHOW, SW_SHOWNORMAL},
  };
  for (const auto& [start, shown] : cases) EXPECT_EQ(FirstShowCommand(start), shown) << start;
}

TEST(WideText, RoundTripsTheWindowsTexts) {
  const std::vector<std::string> texts = {
      "", "A+2*(B+3*C)", "变量值（多个变量以英文的逗号隔开）", "“12,23,34”", "\r\n", "😀"};
  for (const std::string& text : texts) EXPECT_EQ(wide::ToUtf8(wide::ToWide(text)), text);
  EXPECT_EQ(wide::ToWide("运算结果"), L"运算结果");
  // A round trip cannot reveal two conversions that are wrong in matching ways, so one result is
  // also checked against its known surrogate pair.
  EXPECT_EQ(wide::ToWide("\xF0\x9F\x98\x80"), L"\xD83D\xDE00");
}

// A control that takes no text, as a box does when it has no room left.
LRESULT CALLBACK RefusingWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // FALSE is how a window reports that it did not take the text. Everything else must reach
  // DefWindowProcW, or creating the window would fail.
  if (message == WM_SETTEXT) return FALSE;
  return DefWindowProcW(window, message, wparam, lparam);
}

TEST(ReplaceWindowText, ControlWithoutRoomIsAnErrorNotATruncation) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = RefusingWindowProc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"RefusingBox";
  ASSERT_NE(RegisterClassW(&window_class), 0);
  const HWND refusing = CreateWindowExW(0, L"RefusingBox", L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                        nullptr, window_class.hInstance, nullptr);
  ASSERT_NE(refusing, nullptr);
  // The refusal has to surface as an exception with this very message, since a caller that ignored
  // it would leave old or partial text in the box.
  EXPECT_TRUE(testing::ThrowsError<std::runtime_error>(
      [&] { ReplaceWindowText(refusing, L"3\r\n7\r\n"); }, kTextTooLongMessage));
  DestroyWindow(refusing);

  const HWND box = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_MULTILINE, 0, 0, 10, 10, nullptr,
                                   nullptr, window_class.hInstance, nullptr);
  ASSERT_NE(box, nullptr);
  // The same text in a real edit box is the counter-check: it must be accepted and come back with
  // its CR LF breaks intact.
  ReplaceWindowText(box, L"3\r\n7\r\n");
  EXPECT_EQ(WindowText(box), L"3\r\n7\r\n");
  DestroyWindow(box);
}

}  // namespace
}  // namespace batchcalc::win
