/*
 * Lets a test work the main window from the window's own thread: it opens the form, sends it keys,
 * resizes it, and fills or reads the clipboard. Keys and queued messages go through
 * DispatchToForm, and PumpMessages empties the queue between steps. An error box holds up the
 * testing thread, so ErrorBoxWatcher, created before the action that raises the box, reads and
 * closes it from a second thread. FailingAllocation works through process-wide atomics that the
 * replaced operator new reads at each request, so only one should live at a time.
 */
#include "tests/win/window_test_support.h"

#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "win/app_title.h"
#include "win/message_loop.h"
#include "win/unique_handles.h"
#include "win/window_text.h"
#include "win/windows_error.h"

namespace batchcalc::win::testing {

namespace {

// How long a test waits for an error box, or for the clipboard, before it gives up: generous, as a
// loaded machine may be slow; a wait ends as soon as what it waits for is there.
constexpr auto kWaitLimit = std::chrono::seconds(120);

// The size from which FailingAllocation makes operator new fail; 0 when none is to fail.
std::atomic<std::size_t> failing_size{0};
// While set, a failure leaves failing_size armed, so further requests of that size fail as well.
std::atomic<bool> failing_every{false};
std::atomic<bool> allocation_failed{false};

// Holds the clipboard open for the scope; another process (Wine's own clipboard bridge) may
// have it for a while, so opening is tried until it succeeds or the wait limit has passed.
class ClipboardLock {
 public:
  // If this throws, the destructor does not run, so the clipboard is closed only by a lock that
  // opened it.
  ClipboardLock() {
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (!OpenClipboard(nullptr)) {
      if (std::chrono::steady_clock::now() >= deadline) ThrowLastError("OpenClipboard");
      Sleep(20);
    }
  }
  ~ClipboardLock() { CloseClipboard(); }
  ClipboardLock(const ClipboardLock&) = delete;
  ClipboardLock& operator=(const ClipboardLock&) = delete;
};

// The clipboard requires movable memory, which has an address only while locked; hence the lock
// around the copy.
UniqueGlobal GlobalCopy(const void* data, std::size_t size) {
  UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, size));
  if (!memory) ThrowLastError("GlobalAlloc");
  void* target = GlobalLock(memory.get());
  if (target == nullptr) ThrowLastError("GlobalLock");
  std::memcpy(target, data, size);
  GlobalUnlock(memory.get());
  return memory;
}

// Hands memory to the clipboard, which owns it from then on.
void PutOnClipboard(UINT format, UniqueGlobal memory) {
  // Ownership passes only on success, so the handle is released after the call; released earlier,
  // it would leak on failure.
  if (SetClipboardData(format, memory.get()) == nullptr) ThrowLastError("SetClipboardData");
  static_cast<void>(memory.release());
}

// A 1 x 1 device-independent bitmap: a picture, no text.
UniqueGlobal OnePixelPicture() {
  // The pixel must follow the header directly: at 32 bits with BI_RGB there is no colour table,
  // and one pixel fills the four bytes a row is padded to.
  struct {
    BITMAPINFOHEADER header;
    DWORD pixel;
  } picture{};
  picture.header.biSize = sizeof picture.header;
  picture.header.biWidth = 1;
  picture.header.biHeight = 1;
  picture.header.biPlanes = 1;
  picture.header.biBitCount = 32;
  picture.header.biCompression = BI_RGB;
  picture.pixel = 0x00FF8000;
  return GlobalCopy(&picture, sizeof picture);
}

std::wstring ClassName(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// Returns TRUE throughout so that the icon and the text, both Static controls, are each visited;
// the style tells them apart.
BOOL CALLBACK ReadBoxChild(HWND child, LPARAM seen_address) {
  auto& seen = *reinterpret_cast<ErrorBoxSeen*>(seen_address);
  if (lstrcmpiW(ClassName(child).c_str(), L"Static") != 0) return TRUE;
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
  if ((style & SS_TYPEMASK) == SS_ICON) {
    seen.has_icon = true;
  } else if (const std::wstring text = WindowText(child); !text.empty()) {
    seen.text = text;
  }
  return TRUE;
}

// #32770 is the system's class for dialogs, message boxes included. A box not yet visible is
// passed over and found on a later round; FALSE ends the search at the first match.
BOOL CALLBACK FindBox(HWND window, LPARAM box_address) {
  if (ClassName(window) != L"#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(box_address) = window;
  return FALSE;
}

}  // namespace

std::unique_ptr<TForm_main> ShowMainWindow() {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  auto form = std::make_unique<TForm_main>(GetModuleHandleW(nullptr), ApplicationTitle());
  form->Show(SW_SHOWNORMAL);
  SetForegroundWindow(form->Handle());
  PumpMessages(form->Handle());
  return form;
}

// PeekMessageW does not wait, so this returns once the queue is empty, after also handling
// messages posted meanwhile.
void PumpMessages(HWND form) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchToForm(form, message);
}

void PressKey(HWND form, HWND target, WORD virtual_key, bool shift) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  // Posted or dispatched key messages do not change the thread's key state, so Shift has to be set
  // there for code that asks for it.
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(keys);
  const UINT scan = MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC);
  // Repeat count 1 sits in the low word and the scan code from bit 16: scan code 0x0F gives
  // 0x000F0001. Key-up adds bits 30 and 31, previously down and now released: 0xC00F0001.
  const auto down = static_cast<LPARAM>(1 | (scan << 16));
  const LPARAM up = down | static_cast<LPARAM>(0xC0000000u);
  DispatchToForm(form, MSG{target, WM_KEYDOWN, virtual_key, down, 0, {}});
  // Whatever the key-down queued is handled here, while Shift still stands and before the key-up.
  PumpMessages(form);
  DispatchToForm(form, MSG{target, WM_KEYUP, virtual_key, up, 0, {}});
  PumpMessages(form);
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
}

void SetClipboard(const std::optional<std::wstring>& text, bool with_picture) {
  const ClipboardLock lock;
  if (!EmptyClipboard()) ThrowLastError("EmptyClipboard");
  // An empty string still puts text there, a lone terminator, unlike nullopt, which leaves the
  // clipboard without text.
  if (text) {
    PutOnClipboard(CF_UNICODETEXT, GlobalCopy(text->c_str(), (text->size() + 1) * sizeof(wchar_t)));
  }
  if (with_picture) PutOnClipboard(CF_DIB, OnePixelPicture());
}

std::optional<std::wstring> ClipboardText() {
  const ClipboardLock lock;
  const HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (data == nullptr) return std::nullopt;
  const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
  if (text == nullptr) ThrowLastError("GlobalLock");
  // The clipboard keeps ownership of the data, so the text is copied while it is locked and the
  // handle is not freed.
  std::wstring copy(text);
  GlobalUnlock(data);
  return copy;
}

RECT PlaceInParent(HWND control) {
  RECT place;
  GetWindowRect(control, &place);
  // The rectangle is converted as two points, left-top and right-bottom: screen (110, 220) becomes
  // (10, 20) when the parent's client area starts at (100, 200).
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

void ResizeClient(HWND window, SIZE client) {
  RECT frame = {0, 0, client.cx, client.cy};
  // The frame grows outwards from the client area, so left and top turn negative and the full size
  // is a difference of edges. FALSE means no menu bar is allowed for.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER);
}

FailingAllocation::FailingAllocation(std::size_t size, bool every) {
  allocation_failed = false;
  failing_every = every;
  // Stored last, because a nonzero size arms operator new: by then the flag and the mode are
  // already those of this object.
  failing_size = size;
}

FailingAllocation::~FailingAllocation() { failing_size = 0; }

bool FailingAllocation::Failed() const { return allocation_failed; }

// The id is taken here, on the thread that will show the box; inside the lambda it would be the
// watcher's own.
ErrorBoxWatcher::ErrorBoxWatcher() : thread_id_(GetCurrentThreadId()) {
  watcher_ = std::thread([this] {
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (std::chrono::steady_clock::now() < deadline) {
      HWND box = nullptr;
      EnumThreadWindows(thread_id_, FindBox, reinterpret_cast<LPARAM>(&box));
      if (box != nullptr) {
        seen_.shown = true;
        seen_.title = WindowText(box);
        GetWindowRect(box, &seen_.place);
        EnumChildWindows(box, ReadBoxChild, reinterpret_cast<LPARAM>(&seen_));
        seen_.owner = GetWindow(box, GW_OWNER);
        seen_.owner_enabled = seen_.owner != nullptr && IsWindowEnabled(seen_.owner);
        // Read without a message to the owner's thread, which is busy showing the box.
        wchar_t caption[256] = {};
        InternalGetWindowText(seen_.owner, caption, 256);
        seen_.owner_caption = caption;
        const HWND entry = GetWindow(seen_.owner, GW_OWNER);
        seen_.entry_enabled = entry != nullptr && IsWindowEnabled(entry);
        if (seen_.owner != nullptr) {
          // SendMessageW returns only after the owner has handled the request, so the check below
          // sees its outcome.
          SendMessageW(seen_.owner, WM_SYSCOMMAND, SC_CLOSE, 0);
          seen_.owner_survived_close = IsWindow(seen_.owner) != FALSE;
        }
        // Comes last, as it closes the window being read; posted, so the watcher does not wait for
        // the box to go.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return;
      }
      Sleep(20);
    }
  });
}

// Destroying a std::thread that is still joinable ends the process, so a test that never calls
// Result waits here, up to kWaitLimit if no box comes.
ErrorBoxWatcher::~ErrorBoxWatcher() {
  if (watcher_.joinable()) watcher_.join();
}

ErrorBoxSeen ErrorBoxWatcher::Result() {
  // Joining first makes seen_ complete and free of races; if no box came, `shown` is still false.
  if (watcher_.joinable()) watcher_.join();
  return seen_;
}

}  // namespace batchcalc::win::testing

// Every allocation of the tests' process comes here; the default operator delete frees with free.
void* operator new(std::size_t size) {
  using batchcalc::win::testing::allocation_failed;
  using batchcalc::win::testing::failing_every;
  using batchcalc::win::testing::failing_size;
  std::size_t from = failing_size;
  // For a size of 1000, a request for 999 passes and the first for 1000 throws. The exchange sets
  // the size to 0 before the throw and lets just one of several competing threads fail; with
  // failing_every it is skipped, so the size stays armed.
  if (from != 0 && size >= from &&
      (failing_every || failing_size.compare_exchange_strong(from, 0))) {
    allocation_failed = true;
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would pass for exhausted memory, so at least one byte is
  // requested.
  if (void* block = std::malloc(size != 0 ? size : 1)) return block;
  throw std::bad_alloc();
}
