#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <string_view>

namespace batchcalc::testing {

// Whether `action` throws an `Error` whose message is exactly `message`; any other outcome (no
// error, another type, another message) fails with what happened instead.
//   EXPECT_TRUE(ThrowsError<OverflowError>([] { ReadNumber("1e400"); }, kOverflowMessage));
template <typename Error, typename Action>
::testing::AssertionResult ThrowsError(Action&& action, std::string_view message) {
  try {
    action();
  } catch (const Error& error) {
    if (error.what() == message) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "threw \"" << error.what() << "\" instead of \"" << message << "\"";
  } catch (const std::exception& error) {
    return ::testing::AssertionFailure()
           << "threw an error of another type: \"" << error.what() << "\"";
  }
  return ::testing::AssertionFailure() << "threw nothing instead of \"" << message << "\"";
}

}  // namespace batchcalc::testing
