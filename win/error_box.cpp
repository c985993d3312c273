#include "win/error_box.h"

#include <optional>

#include "batch/full_stop.h"
#include "wide/wide_text.h"

namespace batchcalc::win {

namespace {

// A message box breaks its lines at spaces only, so a run without one, such as a field of digits
// or a long formula, would make it wider than the screen: the run is broken after this many
// characters, which a line of the box shows even in Chinese.
constexpr std::size_t kLongestRun = 50;

std::wstring WithLongRunsBroken(std::wstring_view text) {
  std::wstring broken;
  broken.reserve(text.size());
  std::size_t run = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const wchar_t c = text[at];
    const bool space = c == L' ' || c == L'\n';
    // A surrogate pair is one character: no break between its halves.
    if (!space && run >= kLongestRun && !IS_LOW_SURROGATE(c)) {
      broken += L'\n';
      run = 0;
    }
    broken += c;
    run = space ? 0 : run + 1;
  }
  return broken;
}

}  // namespace

std::wstring ErrorBoxText(std::string_view message) {
  return WithLongRunsBroken(wide::ToWide(WithFullStop(message)));
}

namespace {

// Disables a window until the end of the scope.
class DisabledWindow {
 public:
  explicit DisabledWindow(HWND window)
      : window_(window), was_enabled_(!EnableWindow(window, FALSE)) {}
  ~DisabledWindow() {
    if (was_enabled_) EnableWindow(window_, TRUE);
  }
  DisabledWindow(const DisabledWindow&) = delete;
  DisabledWindow& operator=(const DisabledWindow&) = delete;

 private:
  HWND window_;
  bool was_enabled_;
};

}  // namespace

void ShowErrorBox(HWND owner, std::string_view message, const std::wstring& title) {
  const std::wstring text = ErrorBoxText(message);
  // The box disables its owner; the owner's own owner, the task-bar entry, is disabled too, so
  // the whole program waits for OK.
  const HWND entry = owner != nullptr ? GetWindow(owner, GW_OWNER) : nullptr;
  std::optional<DisabledWindow> disabled_entry;
  if (entry != nullptr) disabled_entry.emplace(entry);
  MessageBoxW(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace batchcalc::win
