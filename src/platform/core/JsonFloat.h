#pragma once
// A JSON number read as a float, for the readers that take nlohmann documents (materials,
// animation states): a value that is no number, or too large for a float (1e300; converting it
// would be undefined), throws std::runtime_error naming it by `what`.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

float JsonFloat(const nlohmann::json& j, const std::string& what);

}  // namespace engine
