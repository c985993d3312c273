#include "win/error_box.h"

#include <optional>

#include "batch/full_stop.h"
#include "wide/wide_text.h"

namespace batchcalc::win {

std::wstring ErrorBoxText(std::string_view message) { return wide::ToWide(WithFullStop(message)); }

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
