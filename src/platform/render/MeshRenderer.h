#pragma once
// MeshRenderer: draws a mesh at its object with a shared material. mesh is a primitive
// ("box", "cylinder", "sphere", "plane", "capsule"; unit size, scaled by the Transform). No
// model files are loaded: any other name draws as the unit box (the game's content is built of
// primitives only, and a content test holds it to that). material names a MaterialLibrary
// entry; color tints this renderer only.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"

namespace engine {

class MeshRenderer : public Behaviour {
 public:
  MeshRenderer();
  ~MeshRenderer() override;

  std::string mesh = "box";
  std::string material;
  glm::vec4 color{1.0f};
  bool castShadows = true;

  Material& sharedMaterial() const;
  bool IsPrimitive() const;

  static const std::vector<MeshRenderer*>& All();

  static void Describe(TypeInfo<MeshRenderer>& t);
};

}  // namespace engine
