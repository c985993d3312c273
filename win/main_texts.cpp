#include "win/main_texts.h"

#include <array>

#include "res/resource.h"
#include "version.h"
#include "wide/wide_text.h"
#include "win/windows_error.h"

namespace batchcalc::win {

namespace {

constexpr std::array<UINT, 3> kUsageLines = {IDS_USAGE_LINE1, IDS_USAGE_LINE2, IDS_USAGE_LINE3};

}  // namespace

std::wstring MakerHost() { return wide::ToWide(BATCHCALC_MAKER_HOST); }

std::wstring UsageText(HINSTANCE instance) {
  std::wstring text;
  for (const UINT id : kUsageLines) {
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
