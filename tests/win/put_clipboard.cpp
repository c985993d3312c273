// Puts the exact text of a UTF-8 file on the clipboard as CF_UNICODETEXT, as a Windows program
// does, line breaks untouched: rows broken by LF or CR alone, which the X clipboard, turned into
// Windows text by Wine, would give with CR LF.
// usage: put_clipboard FILE
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "wide/wide_text.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: put_clipboard FILE\n", stderr);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fputs("put_clipboard: cannot open the file\n", stderr);
    return 1;
  }
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::wstring text = batchcalc::wide::ToWide(bytes);
  const std::size_t size = (text.size() + 1) * sizeof(wchar_t);
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (memory == nullptr) return 1;
  std::memcpy(GlobalLock(memory), text.c_str(), size);
  GlobalUnlock(memory);
  // Another program, Wine's clipboard bridge among them, may hold the clipboard for a moment.
  for (int attempt = 0; !OpenClipboard(nullptr); ++attempt) {
    if (attempt == 500) {
      std::fputs("put_clipboard: the clipboard stays busy\n", stderr);
      return 1;
    }
    Sleep(20);
  }
  EmptyClipboard();
  const bool put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  if (!put) {
    GlobalFree(memory);
    std::fputs("put_clipboard: SetClipboardData failed\n", stderr);
    return 1;
  }
  return 0;
}
