#include "win/box_paste.h"

#include <cwchar>

#include "batch/line_walker.h"
#include "win/windows_error.h"

namespace batchcalc::win {

namespace {

// Holds the clipboard open for the scope. Another program may hold it for a moment, as when it
// has just put text there: opening is tried again for a while before the paste gives up.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) {
    constexpr int kAttempts = 50;
    for (int attempt = 1; !OpenClipboard(owner); ++attempt) {
      if (attempt == kAttempts) ThrowLastError("OpenClipboard");
      Sleep(20);
    }
  }
  ~OpenedClipboard() { CloseClipboard(); }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
};

// Memory of the clipboard's, locked for the scope.
class LockedGlobal {
 public:
  explicit LockedGlobal(HGLOBAL memory)
      : memory_(memory), data_(memory != nullptr ? GlobalLock(memory) : nullptr) {}
  ~LockedGlobal() {
    if (data_ != nullptr) GlobalUnlock(memory_);
  }
  LockedGlobal(const LockedGlobal&) = delete;
  LockedGlobal& operator=(const LockedGlobal&) = delete;

  // The text in it up to its first NUL, or within its size when it has none; empty without one.
  std::wstring_view Text() const {
    if (data_ == nullptr) return {};
    const auto* text = static_cast<const wchar_t*>(data_);
    return {text, wcsnlen(text, GlobalSize(memory_) / sizeof(wchar_t))};
  }

 private:
  HGLOBAL memory_;
  void* data_;
};

// The clipboard's text with the box's line breaks, empty when it holds none.
std::wstring ClipboardRows(HWND owner) {
  const OpenedClipboard clipboard(owner);
  const LockedGlobal text(GetClipboardData(CF_UNICODETEXT));
  return WithBoxLineBreaks(text.Text());
}

}  // namespace

std::wstring WithBoxLineBreaks(std::wstring_view text) {
  std::wstring rows;
  // Breaks of one character grow by one each; a text that has none is copied with no regrowth.
  rows.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t next = 0;; start = next) {
    const std::size_t end = FindAnyBreak(text, start, next);
    if (end == std::wstring_view::npos) break;
    rows.append(text, start, end - start)
        .append(kBoxLineBreak.text.begin(), kBoxLineBreak.text.end());
  }
  rows.append(text, start);
  return rows;
}

void PasteRows(HWND box) {
  const std::wstring rows = ClipboardRows(box);
  SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(rows.c_str()));
}

}  // namespace batchcalc::win
