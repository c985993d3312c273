#include "win/main_texts.h"

#include "res/resource.h"
#include "version.h"
#include "wide/wide_text.h"
#include "win/windows_error.h"

namespace batchcalc::win {

std::wstring MakerHost() { return wide::ToWide(BATCHCALC_MAKER_HOST); }

std::wstring UsageText(HINSTANCE instance) {
  std::wstring text;
  for (UINT id = IDS_USAGE_FIRST; id < IDS_USAGE_FIRST + USAGE_LINE_COUNT; ++id) {
    const wchar_t* line = nullptr;
    // With a zero buffer size the string comes back as a pointer into the resource.
    const int length = LoadStringW(instance, id, reinterpret_cast<wchar_t*>(&line), 0);
    if (length <= 0) ThrowLastError("LoadStringW");
    if (!text.empty()) text += L"\r\n";
    text.append(line, static_cast<std::size_t>(length));
  }
  return text;
}

}  // namespace batchcalc::win
