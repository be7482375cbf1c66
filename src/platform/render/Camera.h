#pragma once
// Camera: a view of the 3D scene. The screen shows the active camera: among the enabled cameras
// on active objects, the one with the highest depth; on equal depth, the one enabled last. So
// disabling the driving camera lets a boarding or cut-scene camera show, and enabling it again
// (with the higher depth, or simply as the latest) brings the driving view back.
// The view looks down the object's +Z with +Y up (left-handed, like the Transform).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"

namespace engine {

class Camera : public Behaviour {
 public:
  Camera();
  ~Camera() override;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  // "Skybox" (RenderSettings::skybox, else backgroundColor), "SolidColor", "DepthOnly".
  std::string clearFlags = "Skybox";
  glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

  // The camera the screen shows, or nullptr.
  static Camera* Active();
  static const std::vector<Camera*>& All();

  glm::mat4 ViewMatrix() const;
  // OpenGL clip space (z in -1..1), for width / height = aspect.
  glm::mat4 ProjectionMatrix(float aspect) const;

  void OnEnable() override;

  static void Describe(TypeInfo<Camera>& t);

 private:
  std::uint64_t enabledOrder_ = 0;
};

}  // namespace engine
