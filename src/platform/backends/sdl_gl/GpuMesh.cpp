/*
 * Uploads a mesh once into static buffers under one vertex array, then draws instanced runs from a
 * buffer the caller passes in. The constructor records the layout of the mesh's own attributes;
 * the instance attributes get only their per-instance step there, and Draw supplies their pointers
 * before its first draw call. All of it, destructor included, needs the GL context current.
 */
#include "platform/backends/sdl_gl/GpuMesh.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/backends/sdl_gl/GlApi.h"

namespace engine::sdl_gl {

GpuMesh::GpuMesh(const MeshData& data)
    : indexCount_(static_cast<int>(data.indices.size())),
      boundingRadius_(data.boundingRadius),
      boundsMin_(data.boundsMin),
      boundsMax_(data.boundsMax) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vertices_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glGenBuffers(1, &indices_);
  // This binding is stored in the vertex array, so binding vao_ alone brings the indices back in
  // Draw; it must happen while vao_ is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);

  // A divisor of 1 moves these attributes on once per instance instead of once per vertex.
  for (int a = 3; a <= 7; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  glDeleteBuffers(1, &indices_);
  glDeleteBuffers(1, &vertices_);
  glDeleteVertexArrays(1, &vao_);
}

bool GpuMesh::BaseInstance() {
  // Asked once and kept for the whole run, so the first call needs a current context. Core
  // profiles list extensions only one by one, through glGetStringi.
  static const bool supported = [] {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i)
      if (std::string_view(reinterpret_cast<const char*>(
              glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)))) == "GL_ARB_base_instance")
        return true;
    return false;
  }();
  return supported;
}

void GpuMesh::PointInstances(unsigned instanceBuffer, std::size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
  // Byte offsets: an instance is 80 bytes (64 of matrix, 16 of colour), so first = 3 gives base
  // 240, matrix column 2 at 272 and the colour at 304.
  const std::size_t base = first * sizeof(MeshInstance);
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, model) +
                                                  sizeof(glm::vec4) * static_cast<std::size_t>(c)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
}

void GpuMesh::Draw(unsigned instanceBuffer, std::size_t first, int count, int firstIndex,
                   int indexCount) {
  if (count <= 0) return;
  glBindVertexArray(vao_);
  // A negative indexCount means the whole mesh, so a firstIndex above 0 needs its own count to
  // stay within the indices. firstIndex 6 becomes byte offset 24.
  const int n = indexCount < 0 ? indexCount_ : indexCount;
  auto* indices =
      reinterpret_cast<void*>(static_cast<std::size_t>(firstIndex) * sizeof(std::uint32_t));
  if (BaseInstance()) {
    // The vertex array remembers buffer and offsets, so only a different buffer name needs new
    // pointers.
    if (pointedAt_ != instanceBuffer) {
      PointInstances(instanceBuffer, 0);
      pointedAt_ = instanceBuffer;
    }
    glDrawElementsInstancedBaseInstance(GL_TRIANGLES, n, GL_UNSIGNED_INT, indices, count,
                                        static_cast<GLuint>(first));
  } else {
    PointInstances(instanceBuffer, first);
    glDrawElementsInstanced(GL_TRIANGLES, n, GL_UNSIGNED_INT, indices, count);
  }
  glBindVertexArray(0);
}

}  // namespace engine::sdl_gl
