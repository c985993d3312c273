// The resources every program showing the window carries: version record, icon, manifest and
// usage text. The tests' own file links the same resource script as the program.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "version.h"
#include "wide/wide_text.h"

namespace batchcalc::win {
namespace {

// A failed call leaves the zeroed buffer as it was, so the result is then an empty path.
std::wstring ThisProgram() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

// Empty both when the program has no version record and when reading it fails, so the caller needs
// one check only.
std::vector<BYTE> VersionRecord() {
  const std::wstring path = ThisProgram();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  std::vector<BYTE> record(size);
  if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, record.data())) record.clear();
  return record;
}

TEST(Resources, VersionRecordIsTheProjectVersionChinesePrc936WithTitleAndHolder) {
  std::vector<BYTE> record = VersionRecord();
  ASSERT_FALSE(record.empty());
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // VerQueryValueW hands out pointers into `record` and copies nothing, so the vector must stay
  // alive and unchanged as long as they are read.
  ASSERT_TRUE(VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  const DWORD high = MAKELONG(BATCHCALC_VERSION_MINOR, BATCHCALC_VERSION_MAJOR);
  const DWORD low = MAKELONG(BATCHCALC_VERSION_BUILD, BATCHCALC_VERSION_PATCH);
  EXPECT_EQ(fixed->dwFileVersionMS, high);
  EXPECT_EQ(fixed->dwFileVersionLS, low);
  EXPECT_EQ(fixed->dwProductVersionMS, high);
  EXPECT_EQ(fixed->dwProductVersionLS, low);

  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &length));
  // The length is in bytes: four make exactly one pair of language and code page, so both reads
  // below stay inside it.
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0804);
  EXPECT_EQ(translation[1], 936);

  struct Value {
    const wchar_t* name;
    const char* text;
  };
  const std::vector<Value> values = {
      {L"FileVersion", BATCHCALC_VERSION_TEXT},
      {L"ProductName", "Zarvik批量公式计算器"},
      {L"LegalCopyright", "Copyright (c) The BatchCalc authors"},
  };
  for (const Value& value : values) {
    wchar_t* text = nullptr;
    // The block is named by that pair in hexadecimal, 0x0804 and then 936 = 0x03A8; strings filed
    // under another pair are not found.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\080403A8\\") + value.name;
    ASSERT_TRUE(
        VerQueryValueW(record.data(), path.c_str(), reinterpret_cast<void**>(&text), &length))
        << wide::ToUtf8(value.name);
    EXPECT_EQ(wide::ToUtf8(text), value.text);
  }
}

#pragma pack(push, 2)
// Packed to two bytes to match the resource: an entry takes 14 bytes, where default alignment
// would pad it to 16 and misplace the entries after the first.
struct IconGroupEntry {
  BYTE width;
  BYTE height;
  BYTE colours;
  BYTE reserved;
  WORD planes;
  WORD bits;
  DWORD bytes;
  WORD id;
};
// Six bytes of header, then `count` entries in a row; the bound of 1 only marks where they begin.
struct IconGroup {
  WORD reserved;
  WORD type;
  WORD count;
  IconGroupEntry entries[1];
};
#pragma pack(pop)

TEST(Resources, IconInEightSizesWith32BitColour) {
  const HMODULE program = GetModuleHandleW(nullptr);
  const HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(IDI_MAIN), RT_GROUP_ICON);
  ASSERT_NE(found, nullptr);
  const auto* group = static_cast<const IconGroup*>(LockResource(LoadResource(program, found)));
  ASSERT_NE(group, nullptr);
  const std::vector<int> sizes = {16, 24, 32, 40, 48, 64, 96, 128};
  // Ends the test on any other count, so the loop cannot run past the entries the resource holds.
  ASSERT_EQ(group->count, sizes.size());
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    const IconGroupEntry& entry = group->entries[k];
    EXPECT_EQ(entry.width, sizes[k]);
    EXPECT_EQ(entry.height, sizes[k]);
    EXPECT_EQ(entry.bits, 32);
  }
}

TEST(Resources, ManifestNamesTheProjectVersionAndAsksForCommonControls6AndNoDpiAwareness) {
  const HMODULE program = GetModuleHandleW(nullptr);
  const HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  ASSERT_NE(found, nullptr);
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(program, found)));
  // Resource data need not end in a zero, so the length is taken from the resource.
  const std::string manifest(bytes, SizeofResource(program, found));
  // The version macro must be a string literal, as it is joined to its neighbours at compile time.
  // The search is literal too: reordered attributes or other spacing in the manifest fail it.
  EXPECT_NE(manifest.find("name=\"Zarvik.BatchCalc\" version=\"" BATCHCALC_VERSION_TEXT "\""),
            std::string::npos);
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
  EXPECT_EQ(manifest.find("<dpiAware"), std::string::npos);
  EXPECT_EQ(manifest.find("<dpiAwareness"), std::string::npos);
}

TEST(Resources, UsageTextHasThreeLines) {
  const std::vector<std::wstring> lines = {
      L"使用说明：公式可以以A至Z这26个字母为变量，如A+2*（B+3*C），变量的值从左到右依次为A，B，C",
      L"的值，如变量值为“12,23,34”，则意思为A=12,B=23,C=34，软件将这些变量值代入公式进行批量计",
      L"算。公式只能计算加，减，乘，除。",
  };
  // The string ids must follow IDS_USAGE_FIRST without a gap, one for each line: k = 2 loads the
  // third.
  ASSERT_EQ(USAGE_LINE_COUNT, lines.size());
  for (UINT k = 0; k < lines.size(); ++k) {
    wchar_t buffer[256] = {};
    const int length = LoadStringW(GetModuleHandleW(nullptr), IDS_USAGE_FIRST + k, buffer, 256);
    EXPECT_EQ(std::wstring(buffer, static_cast<std::size_t>(length)), lines[k]) << k;
  }
}

}  // namespace
}  // namespace batchcalc::win
