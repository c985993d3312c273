// Measures the real window at work on many rows: the paste button with N rows of three numbers
// on the clipboard, the batch button, the copy button and one key typed at the end of the input
// box, each until the window has painted. Then the paste's own work and the batch button's steps
// one by one, to tell the program's own conversions and copies from the text boxes' work. Prints
// one table line per size.
// With --failing, the batch button over ROWS rows with formulas that fail on every row beside one
// that computes, paired: every round clicks it once with each, in a rotating order, and times the
// batch run over the box's text alone as well. Prints the medians and the medians of the rounds'
// ratios to the computing formula.
// usage: window_bench [ROWS...]   (default 10000 100000 1000000)
//        window_bench --failing [ROWS [ROUNDS]]   (default 1000000 rows, 7 rounds)
#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "batch/box_batch.h"
#include "tests/win/window_test_support.h"
#include "wide/wide_text.h"
#include "win/box_paste.h"
#include "win/main_layout.h"
#include "win/main_window.h"
#include "win/window_text.h"

namespace {

using Clock = std::chrono::steady_clock;
using batchcalc::win::TForm_main;

constexpr char kFormula[] = "A+2*(B+3*C)";

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Rows as the input box holds them, each ending in CR LF.
std::wstring Rows(long count) {
  std::wstring rows;
  for (long k = 0; k < count; ++k) {
    rows += std::to_wstring(k % 1000) + L"," + std::to_wstring(k % 97) + L".5," +
            std::to_wstring(-(k % 13)) + L"\r\n";
  }
  return rows;
}

// The seconds a click on `button` takes until the window has painted what it changed.
double TimedClick(const TForm_main& form, batchcalc::win::ControlId button) {
  const auto start = Clock::now();
  SendMessageW(form.Control(button), BM_CLICK, 0, 0);
  batchcalc::win::testing::PumpMessages(form.Handle());
  UpdateWindow(form.Handle());
  return SecondsSince(start);
}

// The seconds one character typed at the end of the input box takes until it is painted.
double TimedKey(const TForm_main& form) {
  const HWND box = form.Control(batchcalc::win::kMmo1);
  SetFocus(box);
  SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(-1), -1);
  batchcalc::win::testing::PumpMessages(form.Handle());
  const auto start = Clock::now();
  batchcalc::win::testing::PressKey(form.Handle(), box, '7');
  batchcalc::win::testing::PumpMessages(form.Handle());
  UpdateWindow(form.Handle());
  return SecondsSince(start);
}

struct Steps {
  double paste_rows = 0;  // the paste's own work: the clipboard's rows written with CR LF
  double read_box = 0;    // the input box's text into the program (WM_GETTEXT)
  double to_utf8 = 0;
  double core = 0;  // the batch run over the text
  double to_utf16 = 0;
  double fill_box = 0;  // the output box takes the text (WM_SETTEXT)
};

// The batch button's steps one by one, as it takes them.
Steps TimedSteps(const TForm_main& form, const std::wstring& rows) {
  Steps steps;
  auto start = Clock::now();
  const std::wstring pasted = batchcalc::win::WithBoxLineBreaks(rows);
  steps.paste_rows = SecondsSince(start);
  start = Clock::now();
  const std::wstring box_text = batchcalc::win::WindowText(form.Control(batchcalc::win::kMmo1));
  steps.read_box = SecondsSince(start);
  start = Clock::now();
  const std::string input = batchcalc::wide::ToUtf8(box_text);
  steps.to_utf8 = SecondsSince(start);
  std::string output;
  start = Clock::now();
  batchcalc::RunBatchOnBoxText(input, kFormula, output);
  steps.core = SecondsSince(start);
  start = Clock::now();
  const std::wstring results = batchcalc::wide::ToWide(output);
  steps.to_utf16 = SecondsSince(start);
  start = Clock::now();
  batchcalc::win::ReplaceWindowText(form.Control(batchcalc::win::kMmo2), results);
  steps.fill_box = SecondsSince(start);
  return steps;
}

void Measure(long rows) {
  using namespace batchcalc::win;
  const std::wstring text = Rows(rows);
  testing::SetClipboard(text);
  const auto form = testing::ShowMainWindow();
  SendMessageW(form->Control(kEdt1), WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>(batchcalc::wide::ToWide(kFormula).c_str()));
  const double paste = TimedClick(*form, kBtn1);
  const double run = TimedClick(*form, kBtn3);
  const double copy = TimedClick(*form, kBtn2);
  const double key = TimedKey(*form);
  const Steps steps = TimedSteps(*form, text);
  std::printf("%8ld %8.3f %8.3f %8.3f %8.3f | %9.3f | %9.3f %8.3f %8.3f %8.3f %8.3f\n", rows, paste,
              run, copy, key, steps.paste_rows, steps.read_box, steps.to_utf8, steps.core,
              steps.to_utf16, steps.fill_box);
  std::fflush(stdout);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void MeasureFailing(long rows, int rounds) {
  using namespace batchcalc::win;
  constexpr std::array<std::string_view, 4> kFormulas = {"A+B*C", "A+B+", "A/(B-B)", "A+Z"};
  const std::wstring text = Rows(rows);
  testing::SetClipboard(text);
  const auto form = testing::ShowMainWindow();
  TimedClick(*form, kBtn1);
  const std::string input =
      batchcalc::wide::ToUtf8(batchcalc::win::WindowText(form->Control(kMmo1)));
  std::array<std::vector<double>, kFormulas.size()> clicks;
  std::array<std::vector<double>, kFormulas.size()> cores;
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t k = 0; k < kFormulas.size(); ++k) {
      const std::size_t f = (k + static_cast<std::size_t>(round)) % kFormulas.size();
      const std::wstring formula = batchcalc::wide::ToWide(kFormulas[f]);
      SendMessageW(form->Control(kEdt1), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(formula.c_str()));
      // An output box given the text it holds already does less: each click starts from empty.
      ReplaceWindowText(form->Control(kMmo2), L"");
      clicks[f].push_back(TimedClick(*form, kBtn3));
      std::string output;
      const auto start = Clock::now();
      batchcalc::RunBatchOnBoxText(input, kFormulas[f], output);
      cores[f].push_back(SecondsSince(start));
    }
  }
  std::printf("%ld rows, %d paired rounds: medians in seconds, and of the ratios to %s\n", rows,
              rounds, kFormulas[0].data());
  std::printf("%-10s %8s %8s | %8s %8s\n", "formula", "click", "ratio", "core", "ratio");
  for (std::size_t f = 0; f < kFormulas.size(); ++f) {
    std::vector<double> click_ratios;
    std::vector<double> core_ratios;
    for (int round = 0; round < rounds; ++round) {
      click_ratios.push_back(clicks[f][round] / clicks[0][round]);
      core_ratios.push_back(cores[f][round] / cores[0][round]);
    }
    std::printf("%-10s %8.3f %8.2f | %8.3f %8.2f\n", kFormulas[f].data(), Median(clicks[f]),
                Median(click_ratios), Median(cores[f]), Median(core_ratios));
  }
  std::fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc > 1 && std::wstring_view(argv[1]) == L"--failing") {
    const long rows = argc > 2 ? std::wcstol(argv[2], nullptr, 10) : 1000000;
    const int rounds = argc > 3 ? static_cast<int>(std::wcstol(argv[3], nullptr, 10)) : 7;
    MeasureFailing(rows, rounds);
    return 0;
  }
  std::vector<long> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::wcstol(argv[i], nullptr, 10));
  if (sizes.empty()) sizes = {10000, 100000, 1000000};
  std::printf("seconds per step; the paste's own work, then the batch button's steps\n");
  std::printf("%8s %8s %8s %8s %8s | %9s | %9s %8s %8s %8s %8s\n", "rows", "paste", "run", "copy",
              "key", "to CR LF", "read box", "to UTF-8", "core", "to UTF16", "fill box");
  for (const long rows : sizes) Measure(rows);
  return 0;
}
