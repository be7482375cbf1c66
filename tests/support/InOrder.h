#pragma once
// Ordered-subsequence checks for timelines and logs: the expected lines appear in this order,
// other lines may come between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

// The first of `expected` that `lines` do not hold in that order (after the ones before it),
// or "" when they hold them all in order.
std::string FirstMissingInOrder(const std::vector<std::string>& lines,
                                const std::vector<std::string>& expected);

// Every expected line appears in `lines`, in this order; a failure names the first one missing
// and prints the lines.
testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                 const std::vector<std::string>& expected);

}  // namespace testing_support
