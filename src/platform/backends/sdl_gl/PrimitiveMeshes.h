#pragma once
// The primitive meshes a MeshRenderer names, generated low-poly and flat-shaded. Each fits the
// unit cube about the object's origin and is sized by the Transform's scale:
//   "box"       1 x 1 x 1
//   "sphere"    diameter 1
//   "cylinder"  diameter 1, height 1, along Y
//   "capsule"   diameter 0.5, height 1 (caps included), along Y
//   "plane"     1 x 1 in XZ at y = 0, facing +Y (seen from above only)
#include <optional>
#include <string>

#include "platform/backends/sdl_gl/MeshData.h"

namespace engine::sdl_gl {

class PrimitiveMeshes {
 public:
  // Empty for a name that is not a primitive.
  static std::optional<MeshData> Make(const std::string& name);

  static MeshData Box();
  static MeshData Plane();
  static MeshData Cylinder(int segments = 16);
  static MeshData Sphere(int segments = 16, int rings = 10);
  static MeshData Capsule(int segments = 14, int capRings = 4);
};

}  // namespace engine::sdl_gl
