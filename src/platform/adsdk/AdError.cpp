#include "platform/adsdk/AdError.h"

#include <nlohmann/json.hpp>

namespace engine::ads {

std::string AdError::ToString() const {
  // Built by hand so the keys keep this order; the texts are escaped as JSON strings.
  return "{\"code\":" + std::to_string(code) + ",\"domain\":" + nlohmann::json(domain).dump() +
         ",\"message\":" + nlohmann::json(message).dump() + "}";
}

}  // namespace engine::ads
