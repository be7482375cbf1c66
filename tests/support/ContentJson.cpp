/*
 * Reads JSON from the content folder below the compiled-in source directory, so the tests' working
 * directory does not matter.
 */
#include "support/ContentJson.h"

#include <fstream>

#include <gtest/gtest.h>

namespace testing_support {

std::string ContentDir() {
  return std::string(BUSGAME_SOURCE_DIR) + "/content";
}

nlohmann::json ReadContentJson(const std::string& relative) {
  std::ifstream in(ContentDir() + "/" + relative);
  EXPECT_TRUE(in) << relative;
  if (!in) return nullptr;
  // Malformed text throws nlohmann's parse_error here.
  return nlohmann::json::parse(in);
}

glm::vec3 Vec3(const nlohmann::json& xyz) {
  return {xyz[0].get<float>(), xyz[1].get<float>(), xyz[2].get<float>()};
}

}  // namespace testing_support
