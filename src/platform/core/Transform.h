#pragma once
// The pose of an Object: local position, rotation and scale relative to its parent. World
// getters and setters go through the parent chain.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  // Euler angles in degrees (x, then y, then z as a Y-X-Z rotation like most editors show).
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);

  // Rotates about an axis given in local space.
  void Rotate(const glm::vec3& axis, float degrees);
  // Turns the forward axis (+Z) toward a world point, keeping `up` as close to up as it can.
  void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

  glm::vec3 forward() const;  // world +Z
  glm::vec3 right() const;    // world +X
  glm::vec3 up() const;       // world +Y

  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

  Object& object() const { return owner_; }

 private:
  Object& owner_;
};

// Editor-style Euler angles (degrees) <-> quaternion: yaw about Y, pitch about X, roll about Z.
glm::quat EulerDegrees(const glm::vec3& degrees);
glm::vec3 ToEulerDegrees(const glm::quat& q);

}  // namespace engine
