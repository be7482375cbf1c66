/*
 * Reads the number as a double and narrows it only after its range is checked.
 */
#include "platform/core/JsonFloat.h"

#include <cfloat>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/QuotedText.h"

namespace engine {

float JsonFloat(const nlohmann::json& j, const std::string& what) {
  if (!j.is_number()) throw std::runtime_error(what + " must be a number");
  const double d = j.get<double>();
  // Negated so that a NaN, which fails every comparison, is rejected too.
  if (!(std::abs(d) <= FLT_MAX))
    throw std::runtime_error(what + " " + MessageText(j.dump()) + " is out of range for a float");
  return static_cast<float>(d);
}

}  // namespace engine
