#include "calc/formula_scanner.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/reduction.h"

namespace batchcalc {
namespace {

// What ScanFormula reports, with each letter shown as "[A]".
std::string Scanned(std::string_view formula) {
  std::string seen;
  ScanFormula(
      formula, [&seen](char c) { seen += c; },
      [&seen](std::size_t variable) {
        seen += '[';
        seen += static_cast<char>('A' + variable);
        seen += ']';
      });
  return seen;
}

TEST(ScanFormula, KeptCharactersLettersAndTheFactorBeforeALetter) {
  const struct {
    const char* formula;
    const char* seen;
  } cases[] = {
      {"A+2*(B+3*C)", "[A]+2*([B]+3*[C])"},
      {"2a", "2*[A]"},
      {"2 A", "2[A]"},
      {"2?A", "2[A]"},
      {"1A2", "1*[A]2"},
      {"AB", "[A][B]"},
      {".A", ".[A]"},
      {"２Ａ（ｂ）", "2*[A]([B])"},
      {"a，b", "[A][B]"},
      {"1e5", "1*[E]5"},
      {"x=y?", "[X][Y]"},
      {"=?!", ""},
      // The signs a Chinese keyboard gives for the operators; ^ and square brackets still go.
      {"A×B", "[A]*[B]"},
      {"a÷b", "[A]/[B]"},
      {"A−B", "[A]-[B]"},
      {"2×A−(−B)÷C", "2*[A]-(-[B])/[C]"},
      {"[A]^2", "[A]2"},
      // A sign cut off at the end of the text is dropped like any other stray byte.
      {"A\xC3", "[A]"},
      {"A\xE2\x88", "[A]"},
  };
  for (const auto& c : cases) EXPECT_EQ(Scanned(c.formula), c.seen) << c.formula;
}

TEST(CleanExpression, UnaryMinusGetsAZeroAndOtherCharactersGo) {
  const struct {
    const char* text;
    const char* cleaned;
  } cases[] = {
      {"-5+2", "0-5+2"},  {"-(-3)", "0-(0-3)"},      {"2*(-3)", "2*(0-3)"}, {"2*-3", "2*-3"},
      {"(1)-2", "(1)-2"}, {" 1 000 + 2 ", "1000+2"}, {"x-1", "0-1"},        {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanExpression(c.text), c.cleaned) << c.text;
}

TEST(ScanArithmetic, NumberRunsAndSingleSymbols) {
  std::string pieces;
  ScanArithmetic("(12.5+.3)*1..2-0", [&pieces](const ArithmeticToken& token) {
    pieces += token.IsNumber() ? "n" : "s";
    pieces += std::to_string(token.at) + ":" + std::string(token.text) + " ";
  });
  EXPECT_EQ(pieces, "s0:( n1:12.5 s5:+ n6:.3 s8:) s9:* n10:1..2 s14:- n15:0 ");
}

}  // namespace
}  // namespace batchcalc
