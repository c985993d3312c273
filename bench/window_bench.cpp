// Measures the window with a large paste: the paste button with N rows of three numbers on the
// clipboard, then the batch button until the output box shows the result. Prints the figures.
// usage: window_bench [ROWS]   (default 1000000)
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>

#include "batch/box_batch.h"
#include "tests/win/window_test_support.h"
#include "wide/wide_text.h"
#include "win/app_title.h"
#include "win/main_layout.h"
#include "win/main_window.h"
#include "win/window_text.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::wstring Rows(long count) {
  std::wstring rows;
  for (long k = 0; k < count; ++k) {
    rows += std::to_wstring(k % 1000) + L"," + std::to_wstring(k % 97) + L".5," +
            std::to_wstring(-(k % 13)) + L"\r\n";
  }
  return rows;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace batchcalc::win;
  const long count = argc > 1 ? std::wcstol(argv[1], nullptr, 10) : 1000000;
  const std::wstring rows = Rows(count);
  testing::SetClipboard(rows);
  const auto form = testing::ShowMainWindow();
  SendMessageW(form->Control(kEdt1), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"A+2*(B+3*C)"));

  auto start = Clock::now();
  SendMessageW(form->Control(kBtn1), BM_CLICK, 0, 0);
  UpdateWindow(form->Handle());
  const double paste = SecondsSince(start);

  start = Clock::now();
  SendMessageW(form->Control(kBtn3), BM_CLICK, 0, 0);
  UpdateWindow(form->Handle());
  const double run = SecondsSince(start);

  // The same run without the window, to tell the core's share from the text box's.
  const std::string input = batchcalc::wide::ToUtf8(WindowText(form->Control(kMmo1)));
  std::string output;
  start = Clock::now();
  batchcalc::RunBatchOnBoxText(input, "A+2*(B+3*C)", output);
  const double core = SecondsSince(start);

  const auto lines = SendMessageW(form->Control(kMmo2), EM_GETLINECOUNT, 0, 0);
  std::printf("rows: %ld (%zu characters)\n", count, rows.size());
  std::printf("paste button, clipboard to input box: %.3f s\n", paste);
  std::printf("batch button, click to output shown: %.3f s (output box lines: %ld)\n", run,
              static_cast<long>(lines));
  std::printf("of which the batch run over the text alone: %.3f s\n", core);
  return 0;
}
