#include "platform/backends/sdl_gl/TiledMesh.h"

#include "platform/backends/sdl_gl/MeshData.h"

namespace engine::sdl_gl {
namespace {

// A box face: its outward axis n and the in-face axes u (right) and v (up) seen from outside,
// as PrimitiveMeshes::Box lays them out.
struct Face {
  glm::ivec3 n, u, v;
};
constexpr Face kFaces[] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                           {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};

int Axis(glm::ivec3 d) {
  return d.x ? 0 : d.y ? 1 : 2;
}
int Sign(glm::ivec3 d) {
  return d.x + d.y + d.z;
}

}  // namespace

TiledMesh::TiledMesh(bool plane, glm::ivec3 cells)
    : cells_(plane ? glm::ivec3(cells.x, 1, cells.z) : cells),
      half_(0.5f / glm::vec3(cells_) * glm::vec3(1, plane ? 0 : 1, 1)) {
  // The grid's corner k of n along one axis; the one expression every vertex goes through.
  auto grid = [](int k, int n) { return static_cast<float>(k) / static_cast<float>(n) - 0.5f; };
  MeshData data;
  for (int z = 0; z < cells_.z; ++z)
    for (int y = 0; y < cells_.y; ++y)
      for (int x = 0; x < cells_.x; ++x) {
        const glm::ivec3 lo(x, y, z), hi = lo + 1;
        Tile tile;
        tile.center = glm::vec3((grid(lo.x, cells_.x) + grid(hi.x, cells_.x)) * 0.5f,
                                plane ? 0.0f : (grid(lo.y, cells_.y) + grid(hi.y, cells_.y)) * 0.5f,
                                (grid(lo.z, cells_.z) + grid(hi.z, cells_.z)) * 0.5f);
        tile.firstIndex = static_cast<int>(data.indices.size());
        for (const Face& f : kFaces) {
          if (plane && f.n != glm::ivec3(0, 1, 0)) continue;
          const int a = Axis(f.n);
          const bool outer = Sign(f.n) > 0 ? hi[a] == cells_[a] : lo[a] == 0;
          if (!outer) continue;
          // The corner at the low (-1) or high (+1) end of u and v, on the face's side of n.
          auto corner = [&](int su, int sv) {
            glm::ivec3 k = Sign(f.n) > 0 ? hi : lo;
            const int au = Axis(f.u), av = Axis(f.v);
            k[au] = su * Sign(f.u) < 0 ? lo[au] : hi[au];
            k[av] = sv * Sign(f.v) < 0 ? lo[av] : hi[av];
            glm::vec3 p(grid(k.x, cells_.x), grid(k.y, cells_.y), grid(k.z, cells_.z));
            if (plane) p.y = 0;
            return p;
          };
          auto uv = [&](glm::vec3 p) {
            return glm::vec2(glm::dot(glm::vec3(f.u), p) + 0.5f,
                             glm::dot(glm::vec3(f.v), p) + 0.5f);
          };
          const glm::vec3 ll = corner(-1, -1), ul = corner(-1, 1), ur = corner(1, 1),
                          lr = corner(1, -1);
          data.AddFlatQuad(ll, ul, ur, lr, uv(ll), uv(ul), uv(ur), uv(lr));
        }
        tile.indexCount = static_cast<int>(data.indices.size()) - tile.firstIndex;
        if (tile.indexCount > 0) tiles_.push_back(tile);
      }
  mesh_ = std::make_unique<GpuMesh>(data);
}

}  // namespace engine::sdl_gl
