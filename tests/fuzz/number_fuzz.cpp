// Number reading on arbitrary bytes, and the text form of Doubles read back.
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "calc/number_reading.h"
#include "calc/number_text.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tests/support/reference_number_text.h"

namespace batchcalc::fuzz {
namespace {

// Strips the spaces that reading allows around a number, for a second opinion from strtod.
std::string WithoutOuterSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// A value that reading returns agrees with the C library's correctly rounded reading, except
// where the C library goes on past the range that reading accepts.
void RequireSameAsStrtod(std::string_view text, double value) {
  const std::string stripped = WithoutOuterSpaces(text);
  char* end = nullptr;
  const double expected = std::strtod(stripped.c_str(), &end);
  if (end != stripped.c_str() + stripped.size()) return;  // "." and "5e" are numbers only here
  Require(std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(value),
          "reading agrees with strtod", text);
}

// Reading either gives a finite Double or raises one of its two errors with its exact message.
bool TryRead(std::string_view text, double& value) {
  try {
    value = ReadNumber(text);
  } catch (const OverflowError& error) {
    Require(std::string_view(error.what()) == kOverflowMessage, "overflow message", text);
    return false;
  } catch (const ConversionError& error) {
    Require(error.what() == ConversionMessage(text), "conversion message", text);
    return false;
  }
  Require(std::isfinite(value), "reading gives a finite value", text);
  return true;
}

// The text form has the digits of the library's printing cut by hand; text form -> read -> text
// form gives the same text; the positional form reads as the same value.
void RequireStableTextForm(double value) {
  const std::string text = FormatNumber(value);
  // Room of exactly the size promised, so that the sanitizer sees a byte written past it.
  const auto room = std::make_unique<char[]>(kNumberTextRoom);
  Require(std::string_view(room.get(), WriteNumber(value, room.get())) == text,
          "text written at a pointer is the text form", text);
  if (value != 0) {
    const std::string magnitude = text.substr(text.front() == '-' ? 1 : 0);
    Require(testing::DigitsOf(magnitude) == testing::ReferenceDigits(std::fabs(value)),
            "text form has the library's digits", text);
  }
  double again = 0;
  try {
    again = ReadNumber(text);
  } catch (const OverflowError&) {
    // 15 digits of a value next to the largest Double may round above it.
    Require(std::fabs(value) > 1.797693134862315e308, "only the top values overflow", text);
    return;
  }
  Require(FormatNumber(again) == text, "text form is stable", text);
  std::string positional;
  AppendNumberPositional(value, positional);
  Require(
      std::bit_cast<std::uint64_t>(ReadNumber(positional)) == std::bit_cast<std::uint64_t>(again),
      "positional form reads as the text form", positional);
}

}  // namespace
}  // namespace batchcalc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace batchcalc::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  double value = 0;
  if (TryRead(text, value)) {
    RequireSameAsStrtod(text, value);
    RequireStableTextForm(value);
  }
  if (size >= sizeof(double)) {
    double bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    if (std::isfinite(bits)) RequireStableTextForm(bits);
  }
  return 0;
}
