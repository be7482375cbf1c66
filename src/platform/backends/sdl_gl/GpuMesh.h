#pragma once
// A mesh on the GPU, drawn instanced: each instance brings its model matrix and colour from a
// buffer streamed every frame. Attribute locations: 0 position, 1 normal, 2 uv, 3-6 model
// matrix columns, 7 colour.
#include <vector>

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
  // Draws the mesh once per instance with the bound program.
  void Draw(const std::vector<MeshInstance>& instances);

 private:
  unsigned vao_ = 0, vertices_ = 0, indices_ = 0, instances_ = 0;
  int indexCount_ = 0;
  std::size_t instanceCapacity_ = 0;
  float boundingRadius_ = 0;
};

}  // namespace engine::sdl_gl
