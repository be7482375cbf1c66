#pragma once
// Where on the screen each of the frame's local lights can reach, so that a mesh large on the
// screen is drawn in scissored pieces, each lit only by the lights that reach into it: a street
// lamp at one end of a long wall costs the pixels near it, not the whole wall's. A light's reach
// is conservative: the box round its range (for a spot light, narrowed to the box round the
// pyramid that holds its cone), cut to the mesh's own box (for a box or plane, to the faces of it
// turned to the eye), on the screen; outside it the light adds exactly nothing, so the pieces
// together show what one draw with all the lights shows.
#include <vector>

#include <glm/glm.hpp>

namespace engine::sdl_gl {

class LightRegions {
 public:
  // Rects run along blocks of this many pixels square (the software renderer's unit of shading).
  static constexpr int kBlock = 4;
  // Pixels [x0, x1) x [y0, y1) of the target, y up (GL's window coordinates).
  struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
  };
  struct Piece {
    Rect rect;
    unsigned lights = 0;  // bit i: light i reaches into the piece
  };

  // A new frame seen from eye: no lights yet.
  void Begin(const glm::mat4& viewProjection, glm::ivec2 size, glm::vec3 eye);
  // The next light (bit i for the i-th added): a point light's range, or a spot light's cone
  // (cosHalfAngle: cos of half its angle) within its range.
  void AddPoint(glm::vec3 position, float range);
  void AddSpot(glm::vec3 position, glm::vec3 axis, float range, float cosHalfAngle);

  // The screen bounds of the box at model * [boundsMin, boundsMax] (the whole screen when part
  // of it lies behind the eye), a pixel wider each side for rounding and out to whole blocks.
  Rect Bounds(const glm::mat4& model, glm::vec3 boundsMin, glm::vec3 boundsMax) const;
  // The screen bounds of that box cut into as few pieces as the reaches of mask's lights into
  // the box allow, each with the lights that reach into it; together the pieces cover the
  // bounds once. One piece when every light of mask that reaches the box reaches all of it.
  // surface: the mesh is the box's faces (a box or plane primitive, tiles of one), so only the
  // faces turned to the eye can show a light.
  const std::vector<Piece>& Split(const glm::mat4& model, glm::vec3 boundsMin, glm::vec3 boundsMax,
                                  unsigned mask, bool surface);

 private:
  struct Reach {
    glm::vec4 sphere;  // xyz: where the light is, w: its range
    bool spot;
    glm::vec3 lo, hi;  // the world box the light can reach
    Rect rect;         // on the screen
  };
  Rect BoundsOf(const glm::vec3* points, int count) const;

  glm::mat4 viewProjection_{1};
  glm::ivec2 size_{0};
  glm::vec3 eye_{0};
  std::vector<Reach> lights_;
  std::vector<Rect> reach_;           // Split's: each light's reach into the box on the screen
  std::vector<Piece> pieces_, open_;  // Split's answer, and the pieces still growing upward
  std::vector<int> xs_, ys_;          // Split's cuts
};

}  // namespace engine::sdl_gl
