#pragma once
// The game's own content files as JSON for content tests: a file below content/ read whole, and
// a JSON array of three numbers as a point.
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace testing_support {

// The repository's content folder.
std::string ContentDir();
// content/<relative> parsed; a missing file fails the test and reads as null.
nlohmann::json ReadContentJson(const std::string& relative);
glm::vec3 Vec3(const nlohmann::json& xyz);

}  // namespace testing_support
