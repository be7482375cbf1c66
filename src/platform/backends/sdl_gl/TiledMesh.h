#pragma once
// A box or plane primitive cut into a grid of tiles (nx x ny x nz cells of the unit cube; a
// plane has ny = 1), so that a local light lights only the tiles it reaches instead of the whole
// of a large mesh (the town's ground, long roads, tall walls). Only the outer surface is kept:
// each tile holds the parts of the box's faces that bound its cell, as one run of indices, and
// tiles follow each other x fastest, then y, then z, so neighbouring tiles that share their
// lights draw as one run. Every vertex sits on the grid's corners, computed by one expression,
// so neighbouring tiles meet exactly (no cracks) and the whole looks as the untiled primitive,
// texture coordinates included.
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backends/sdl_gl/GpuMesh.h"

namespace engine::sdl_gl {

class TiledMesh {
 public:
  struct Tile {
    glm::vec3 center;  // of its cell, in the unit cube
    int firstIndex = 0, indexCount = 0;
  };

  // plane: the "plane" primitive (the face at y = 0 seen from above), else the "box".
  TiledMesh(bool plane, glm::ivec3 cells);

  GpuMesh& mesh() { return *mesh_; }
  glm::ivec3 cells() const { return cells_; }
  // The box in the unit cube that holds tile's surface (flat for a plane).
  glm::vec3 TileMin(const Tile& tile) const { return tile.center - half_; }
  glm::vec3 TileMax(const Tile& tile) const { return tile.center + half_; }
  // Tiles with some surface, in drawing order.
  const std::vector<Tile>& tiles() const { return tiles_; }

 private:
  glm::ivec3 cells_;
  glm::vec3 half_;  // of a cell
  std::vector<Tile> tiles_;
  std::unique_ptr<GpuMesh> mesh_;
};

}  // namespace engine::sdl_gl
