// Best time of 7 runs of EvaluateFormula, and of planning a formula for a run and evaluating one
// row with the plan, for formulas of 250,000 to 4,000,000 characters in
// several shapes, and the ratios time(1M) / time(250k) and time(4M) / time(1M): about 4 each when
// time is linear in length. Below about 1M characters a formula's working storage still fits in
// the processor's cache, so the first ratio also shows the step out of the cache.
// usage: formula_length_bench
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/compiled_formula.h"
#include "calc/errors.h"
#include "calc/formula.h"
#include "calc/number_text.h"

namespace {

constexpr std::size_t kLengths[] = {250'000, 500'000, 1'000'000, 2'000'000, 4'000'000};
constexpr int kRepeats = 7;

struct Shape {
  const char* name;
  std::string (*make)(std::size_t length);
};

// "1+1+...+1"
std::string LongSum(std::size_t length) {
  std::string text = "1";
  while (text.size() + 2 <= length) text += "+1";
  return text;
}

// "(1+(1+(...1)))": one bracket level per four characters.
std::string NestedSums(std::size_t length) {
  const std::size_t levels = length / 4;
  std::string text;
  for (std::size_t i = 0; i < levels; ++i) text += "(1+";
  text += '1';
  text.append(levels, ')');
  return text;
}

// "((((7))))": one bracket level per two characters.
std::string DeepBrackets(std::size_t length) {
  const std::size_t levels = (length - 1) / 2;
  return std::string(levels, '(') + "7" + std::string(levels, ')');
}

// "A+B*C-D/E+F+...": one letter per two characters, each replaced by its value.
std::string Letters(std::size_t length) {
  const char operators[] = {'+', '*', '-', '/'};
  std::string text = "A";
  for (std::size_t i = 1; text.size() + 2 <= length; ++i) {
    text += operators[i % 4];
    text += static_cast<char>('A' + i % 26);
  }
  return text;
}

// Every value of the row below has at most 15 significant digits.
constexpr std::uint32_t kAllShort = (1U << 26) - 1;

double AsText(const std::vector<double>& values, const std::string& formula) {
  return batchcalc::EvaluateFormula(values, formula);
}

double Planned(const std::vector<double>& values, const std::string& formula) {
  batchcalc::CompiledFormula compiled(formula);
  return compiled.Evaluate(values, kAllShort);
}

std::string Evaluate(double (*evaluate)(const std::vector<double>&, const std::string&),
                     const std::vector<double>& values, const std::string& formula,
                     double& seconds) {
  std::string outcome;
  seconds = 1e9;
  for (int r = 0; r < kRepeats; ++r) {
    const auto start = std::chrono::steady_clock::now();
    try {
      outcome = batchcalc::FormatNumber(evaluate(values, formula));
    } catch (const batchcalc::CalcError& error) {
      outcome = error.what();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    seconds = std::min(seconds, took.count());
  }
  return outcome.substr(0, 40);
}

}  // namespace

int main() {
  std::vector<double> values;
  for (int i = 1; i <= 26; ++i) values.push_back(i + 0.5);
  const Shape shapes[] = {{"long sum", LongSum},
                          {"nested sums", NestedSums},
                          {"deep brackets", DeepBrackets},
                          {"letters", Letters}};
  const struct {
    const char* name;
    double (*evaluate)(const std::vector<double>&, const std::string&);
  } ways[] = {{"as text", AsText}, {"planned", Planned}};
  std::printf("%-14s %-8s %10s %10s  %s\n", "shape", "way", "characters", "ms", "result");
  for (const auto& way : ways) {
    for (const Shape& shape : shapes) {
      double seconds_at[std::size(kLengths)] = {};
      for (std::size_t i = 0; i < std::size(kLengths); ++i) {
        const std::string formula = shape.make(kLengths[i]);
        const std::string outcome = Evaluate(way.evaluate, values, formula, seconds_at[i]);
        std::printf("%-14s %-8s %10zu %10.2f  %s\n", shape.name, way.name, formula.size(),
                    seconds_at[i] * 1e3, outcome.c_str());
      }
      std::printf("%-14s %-8s time(1M) / time(250k) = %.2f   time(4M) / time(1M) = %.2f\n",
                  shape.name, way.name, seconds_at[2] / seconds_at[0],
                  seconds_at[4] / seconds_at[2]);
    }
  }
  return 0;
}
