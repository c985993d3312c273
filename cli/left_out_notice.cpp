#include "cli/left_out_notice.h"

#include <vector>

#include "calc/errors.h"
#include "calc/formula.h"
#include "calc/text.h"

namespace batchcalc::cli {

namespace {

// The formula in quotes, a long one by its start, cut before a character rather than in it.
std::string QuotedFormula(std::string_view formula) {
  constexpr std::size_t kQuoted = ConversionError::kQuotedBytes;
  if (formula.size() <= kQuoted) return "'" + std::string(formula) + "'";
  std::size_t cut = kQuoted;
  while (cut > 0 && IsUtf8Continuation(formula[cut])) --cut;
  return "'" + std::string(formula.substr(0, cut)) + "' (the first " + std::to_string(cut) +
         " of " + std::to_string(formula.size()) + " bytes)";
}

}  // namespace

std::string LeftOutNotice(std::string_view formula) {
  const std::vector<std::string> left_out = LeftOutCharacters(formula);
  if (left_out.empty()) return {};
  std::string notice = "formula " + QuotedFormula(formula) + " computed without";
  for (const std::string& character : left_out) notice += " '" + character + "'";
  notice += left_out.size() == 1 ? " (not a formula character)" : " (not formula characters)";
  return notice;
}

}  // namespace batchcalc::cli
