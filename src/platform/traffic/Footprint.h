#pragma once
// Footprint: a box seen from above, as the traffic sees cars and bodies on the road.
#include <glm/glm.hpp>

namespace engine {

// Centre, forward and right (unit), half length and half width (m), on the ground (x, z).
struct Footprint {
  glm::vec2 centre{0.0f}, forward{0, 1}, right{1, 0};
  float halfLength = 2.1f, halfWidth = 0.9f;
};

}  // namespace engine
