#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "win/main_window.h"

namespace batchcalc::win::testing {

// The real main window, shown and active, as the program builds it.
std::unique_ptr<TForm_main> ShowMainWindow();

// Handles every message waiting for this thread, through the program's own dispatch.
void PumpMessages(HWND form);

// Types one key with the given modifiers down, as the message loop would receive it.
void PressKey(HWND form, HWND target, WORD virtual_key, bool shift = false);

// Puts text on the clipboard, or empties it when `text` is nullopt; a picture is put there too
// when `with_picture` is set.
void SetClipboard(const std::optional<std::wstring>& text, bool with_picture = false);

// The clipboard's text, or nullopt when it holds none.
std::optional<std::wstring> ClipboardText();

// The client-area rectangle of a control: left, top, right, bottom.
RECT PlaceInParent(HWND control);

// Sizes the window so that its client area is `client`, as the user does by dragging its frame.
void ResizeClient(HWND window, SIZE client);

// While it lives, the first request to operator new for at least `size` bytes throws
// std::bad_alloc, as when memory runs out in the middle of a click; later ones succeed. With
// `every` set, every such request fails, as when memory stays short.
class FailingAllocation {
 public:
  explicit FailingAllocation(std::size_t size, bool every = false);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;

  // True once the allocation has failed.
  bool Failed() const;
};

// What an error box showed, read while it was open.
struct ErrorBoxSeen {
  bool shown = false;
  std::wstring title;
  std::wstring text;
  RECT place{};  // on the screen
  bool has_icon = false;
  HWND owner = nullptr;
  std::wstring owner_caption;
  bool owner_enabled = true;
  // The owner's own owner: the program's task-bar entry.
  bool entry_enabled = true;
  // The owner still stood after a close request, as the task-bar entry forwards one, was sent
  // to it while the box was open.
  bool owner_survived_close = false;
};

// Watches the calling thread for a message box and presses its OK button once it has read it.
class ErrorBoxWatcher {
 public:
  ErrorBoxWatcher();
  ~ErrorBoxWatcher();
  ErrorBoxWatcher(const ErrorBoxWatcher&) = delete;
  ErrorBoxWatcher& operator=(const ErrorBoxWatcher&) = delete;

  // Waits for the watch to end: the box was closed or none came within the time allowed.
  ErrorBoxSeen Result();

 private:
  DWORD thread_id_;
  ErrorBoxSeen seen_;
  std::thread watcher_;
};

}  // namespace batchcalc::win::testing
