// Tables of cases: each row an input and what it must give. A failing check names the row
// it failed on, by its number and its input as GoogleTest prints it, so that a table needs
// no message of its own after every expectation.
//
//   const std::vector<TestCase<std::string_view, std::int32_t>> cases = {
//       {"12abc", 12}, {"abc", 0},
//   };
//   ForEachCase(cases, [](std::string_view text, std::int32_t value) {
//     EXPECT_EQ(Val(text), value);
//   });
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace booktune::testing {

template <typename In, typename Out>
struct TestCase {
  In in;
  Out out;
};

template <typename In, typename Out, typename Check>
void ForEachCase(const std::vector<TestCase<In, Out>>& cases, Check&& check) {
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "case " << i + 1 << ", input "
                                      << ::testing::PrintToString(cases[i].in));
    check(cases[i].in, cases[i].out);
  }
}

}  // namespace booktune::testing
