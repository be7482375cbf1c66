#pragma once
// A mesh on the GPU, drawn instanced: each instance brings its model matrix and colour from a
// run of MeshInstances in an instance buffer that the caller fills once per frame (refilling one
// buffer between draws would make the driver wait for the earlier draws). Attribute locations:
// 0 position, 1 normal, 2 uv, 3-6 model matrix columns, 7 colour. Where the driver draws from a
// base instance (GL_ARB_base_instance), the instance attributes point at the buffer once and
// each draw names its first instance; else each draw points them at its run.
#include <cstddef>

#include <glm/glm.hpp>

#include "platform/backends/sdl_gl/MeshData.h"

namespace engine::sdl_gl {

struct MeshInstance {
  glm::mat4 model;
  glm::vec4 color;
};

class GpuMesh {
 public:
  explicit GpuMesh(const MeshData& data);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  float boundingRadius() const { return boundingRadius_; }
  // The box about the origin that holds every vertex (MeshData::boundsMin, boundsMax).
  glm::vec3 boundsMin() const { return boundsMin_; }
  glm::vec3 boundsMax() const { return boundsMax_; }
  int indexCount() const { return indexCount_; }
  // Draws the mesh once per instance, for count instances from first in instanceBuffer, with
  // the bound program; only the triangles of indexCount indices from firstIndex when given.
  void Draw(unsigned instanceBuffer, std::size_t first, int count, int firstIndex = 0,
            int indexCount = -1);

 private:
  static bool BaseInstance();
  void PointInstances(unsigned instanceBuffer, std::size_t first);

  unsigned vao_ = 0, vertices_ = 0, indices_ = 0;
  unsigned pointedAt_ = 0;  // the instance buffer the instance attributes point into
  int indexCount_ = 0;
  float boundingRadius_ = 0;
  glm::vec3 boundsMin_, boundsMax_;
};

}  // namespace engine::sdl_gl
