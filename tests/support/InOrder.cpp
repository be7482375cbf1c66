/*
 * Walks the lines once, matching the expected ones greedily from the front, and wraps the outcome
 * as a gtest assertion.
 */
#include "support/InOrder.h"

namespace testing_support {

std::string FirstMissingInOrder(const std::vector<std::string>& lines,
                                const std::vector<std::string>& expected) {
  std::size_t at = 0;
  for (const std::string& want : expected) {
    while (at < lines.size() && lines[at] != want) ++at;
    if (at == lines.size()) return want;
    // Steps past the match, so a line expected twice must occur twice: {a, a} against {a, b}
    // returns "a".
    ++at;
  }
  return "";
}

testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                 const std::vector<std::string>& expected) {
  const std::string missing = FirstMissingInOrder(lines, expected);
  if (missing.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "missing \"" << missing << "\" in order in:\n"
                                     << testing::PrintToString(lines);
}

}  // namespace testing_support
