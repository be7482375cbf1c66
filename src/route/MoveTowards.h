#pragma once
// The walking step of the route's characters: from `from` toward `to` by at most `maxStep`,
// landing exactly on `to` when it is that close.
#include <glm/glm.hpp>

inline glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
  const glm::vec3 d = to - from;
  const float dist = glm::length(d);
  if (dist <= maxStep || dist == 0.0f) return to;
  return from + d / dist * maxStep;
}
